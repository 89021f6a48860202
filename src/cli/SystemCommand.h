#pragma once
// --system FILE: a typed system's table without windows, and with --study its convergence
// study, on a text stream.
#include <cstdio>
#include <optional>
#include <string>

struct SystemOptions {
    std::string File;  // the bytes of the name; "-" for standard input
    // As typed; each replaces the file's setting (a number with "." or ",").
    std::optional<std::string> EpsText, HMinText, MethodText;
    bool Errors = false;  // the estimated error and the correct digits of every value
    bool Stats = false;   // passes, rejected passes, smallest and largest step per interval
    bool Proven = false;  // a box proven to hold the true solution, and the digits it proves
    bool Study = false;   // the convergence study instead of the table
};

// Prints the header and one row per output point, each as soon as it is known. An error in the
// text is printed as "FILE:LINE:COLUMN: message" and gives 1 before any row; an error of the
// run ends the table, its message after the rows already written, and gives 1; otherwise 0.
int RunSystemCommand(const SystemOptions& Options, std::FILE* Out, std::FILE* Errors);
