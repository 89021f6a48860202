#pragma once
// The table of a typed system's run, as the command line prints it and the windows save it:
// fields separated by ";", numbers in the program's number text with the current decimal
// separator. The header "x;y;z;w", then one row per output point, optionally with each value's
// estimated error and correct digits, and what the interval took.
#include <string>
#include <vector>

#include "Extended.h"
#include "SystemSolve.h"

// The accuracy of one printed value, as the reference judged it.
struct ShownAccuracy {
    bool Reliable = false;
    Extended Error = 0;
    int Digits = 0;
};

struct SystemTableColumns {
    bool Errors = false;  // err_NAME ... then digits_NAME ...
    bool Stats = false;   // passes;rejected;hmin;hmax
};

std::string SystemTableHeader(const std::vector<std::string>& Names, SystemTableColumns Columns);

// Accuracy: one for each value when Columns.Errors, else ignored.
std::string SystemTableRow(Extended X, const Extended* Values, std::size_t N,
                           SystemTableColumns Columns, const ShownAccuracy* Accuracy,
                           const IntervalStats& Stats);

// An error in 3 significant digits in the scientific form, "1,23E-7" ("0" for none); "?" for
// an unreliable one.
std::string ErrorFigureText(const ShownAccuracy& Accuracy);
// "0" ... "15", or "?".
std::string DigitsText(const ShownAccuracy& Accuracy);
