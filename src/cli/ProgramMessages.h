#pragma once
// What the program writes on standard error: every message starts with the program's name, as
// a message of a command-line tool does, so that it can be told from the output of others.
#include <cstdio>
#include <string>

inline constexpr const char* MessagePrefix = "quorvane: ";

// Writes "quorvane: Text" and a line break to Stream.
void PrintMessage(std::FILE* Stream, const std::string& Text);

// Writes Text to standard output; when it cannot be written (a full disk, a closed output),
// reports "Cannot write What: cause" on standard error and returns false.
bool PrintOutput(const std::string& Text, const char* What);

// The toolkit's own messages (its warnings) get the same start.
void PrefixToolkitMessages();
