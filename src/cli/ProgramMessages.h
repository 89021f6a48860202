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

// While the toolkit connects to the window system (the application object's construction), its
// messages are held back. When it cannot connect (a display that is named but out of reach), it
// would end the program with an abort after several lines about plugins; instead its first
// message, the cause, is written as one line and the program ends with status 1. Once the
// toolkit is up, what was held is written as usual.
class ToolkitStartWatch {
public:
    ToolkitStartWatch();
    ~ToolkitStartWatch();
    ToolkitStartWatch(const ToolkitStartWatch&) = delete;
    ToolkitStartWatch& operator=(const ToolkitStartWatch&) = delete;
};
