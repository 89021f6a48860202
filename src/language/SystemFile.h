#pragma once
// A system file's text, read whole but never beyond MaxTextBytes, so that a device or a pipe
// that never ends cannot hold the program up or fill its memory.
#include <string>

// Raises ELanguageError (line 0) when the file cannot be read or is too large; "-" is the
// standard input.
std::string ReadSystemFile(const std::string& Path);
