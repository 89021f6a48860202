#pragma once
// --eval EXPR: the value of an expression of the system language, as "TEXT<TAB>BITS": the
// program's number text (the locale's separator) and the 20 hexadecimal digits of the 80-bit
// pattern (sign and exponent, then the significand). With "-" one expression a line is read
// from the standard input and each is answered on its line, as soon as it is read: a line that
// is no expression by its message "-:LINE:COLUMN: message" on Out in the value's place (no
// tab in it, where a value line has one), so that line K of the output answers line K of the
// input.
#include <cstdio>
#include <optional>
#include <string>

struct EvalOptions {
    std::string Expression;            // "-": the lines of In
    std::optional<std::string> XText;  // --x: the value of x (default 0)
};

// 0 when every expression gave a value; 1 when any failed (the message of EXPR on Errors, of a
// line of In on Out; the other lines still answered) or the output could not be written (the
// cause on Errors).
int RunEvalCommand(const EvalOptions& Options, std::FILE* In, std::FILE* Out, std::FILE* Errors);
