#pragma once
// The text of the error that ended a run of a typed system, the same on the command line, in
// the window and on the page: a fault at run time placed at the operation that made it (for
// y' = 1/(x - 0.5) its "/"), or at its equation's right-hand side where it arose in the
// integrator's own sums,
//   "sys.txt:1:7: деление на ноль при x = 0,5 (уравнение для y)"
// (without "sys.txt:1:7: " when Source is empty), anything else as ShownErrorText gives it.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "SystemText.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string OwnRunErrorText(const std::exception& E, const TypedSystem& System,
                            const std::string& Source);

// Where in the text a fault at run time arose: the line and column OwnRunErrorText names, for a
// front end to mark in its editor; none for any other error.
std::optional<std::pair<int, int>> OwnRunErrorPlace(const std::exception& E,
                                                    const TypedSystem& System);

// The warning after a run with an interval that ended stuck at the minimum step while the
// values grew (IntervalStats::EndedStuckAtMinimumStep), X that interval's end: the rows are
// kept and shown, and every front end says this of the first such interval (the command line
// then ends with status 1, as a run that a runaway ended does).
//   "на отрезке до x = 1 заданная точность не достигнута: ..."
std::string OwnStuckText(Extended X);

QUORVANE_EXTENDED_NAMESPACE_END
