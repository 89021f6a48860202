#pragma once
// The table of a typed system's run, as the command line prints it and the windows save it:
// fields separated by ";", numbers in the program's number text with the current decimal
// separator. The header "x;y;z;w", the row of x0, then one row per output point, optionally with each value's
// estimated error and correct digits, and what the interval took.
#include <string>
#include <vector>

#include "Accuracy.h"
#include "Extended.h"
#include "SystemSolve.h"

struct SystemTableColumns {
    bool Errors = false;  // err_NAME ... then digits_NAME ...
    // passes;rejected;at_hmin;hmin;hmax;hlast: the passes of the interval, those rejected,
    // those accepted only because the step had come down to the minimum step (the accuracy
    // asked for was not reached there), the smallest and largest step but the closing pass's,
    // and the closing pass's step, which may be shorter than the minimum step (it is cut to
    // what is left of the interval).
    bool Stats = false;
};

// The exact solution's cells of a row, for the variables that have an exact line: exact_NAME
// (its value at x) then true_err_NAME (|value - exact|, in ErrorFigureText's form), after the
// errors and digits and before the interval's statistics. Count 0: none.
struct ExactCells {
    std::size_t Count = 0;
    const Extended* Exact = nullptr;
    const Extended* TrueError = nullptr;
};

// ExactNames: the variables with an exact solution, in their order (none: no such columns).
std::string SystemTableHeader(const std::vector<std::string>& Names, SystemTableColumns Columns,
                              const std::vector<std::string>& ExactNames = {});

// Accuracy: one for each value when Columns.Errors, else ignored.
std::string SystemTableRow(Extended X, const Extended* Values, std::size_t N,
                           SystemTableColumns Columns, const ValueAccuracy* Accuracy,
                           const IntervalStats& Stats, ExactCells Exact = {});

// The first row, at x0: the initial values; with Columns.Stats no passes and no steps
// ("0;0;0;;;"), as no interval led to it.
std::string SystemTableStartRow(Extended X0, const Extended* Values, std::size_t N,
                                SystemTableColumns Columns, const ValueAccuracy* Accuracy,
                                ExactCells Exact = {});

// |Value - Exact|, rounded once, in the error's form (3 significant digits).
std::string TrueErrorText(Extended TrueError);

// An error in 3 significant digits in the scientific form, "1,23E-7" ("0" for none, and for a
// denormal one, as the number text shows it); "?" for an unreliable one.
std::string ErrorFigureText(const ValueAccuracy& Accuracy);
// "0" ... "15", or "?".
std::string DigitsText(const ValueAccuracy& Accuracy);
