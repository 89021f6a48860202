#pragma once
// Writing a whole file so that a reader sees either the old contents or the new, never a part.
#include <cstddef>
#include <string>

// Writes Size bytes of Data to the file named by the bytes of Path. A regular file (or a new
// one) is written into a temporary file in the same folder and renamed over Path only once every
// byte is on disk; on any failure Path is left as it was and the temporary file is removed. A
// replaced file keeps its mode (and, where allowed, its owner); a new one gets the mode the
// umask gives. A symbolic link is followed, so the file it names is replaced. Anything else (a
// device such as /dev/stdout, a pipe) is written in place. Returns 0, or the errno value of the
// failure.
int WriteWholeFile(const std::string& Path, const void* Data, std::size_t Size);
