#pragma once
// The Go! run without windows, as a table on a text stream.
#include <cstdio>
#include <string>

// Prints the header "x;y;z;w" and one row per interval, "n;y;z;w" in the number text, each row
// flushed as soon as it is computed. An error ends the table: its message goes to Errors after
// the rows already written and the result is 1; otherwise 0. Progress goes to Errors only when
// it is a terminal.
int RunTable(const std::string& EpsText, const std::string& HMinText, std::FILE* Out,
             std::FILE* Errors);
