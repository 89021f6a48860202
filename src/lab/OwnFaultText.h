#pragma once
// The text of the error that ended a run of a typed system, the same on the command line, in
// the window and on the page: a fault at run time placed at its equation,
//   "sys.txt:1:6: деление на ноль при x = 0,5 (уравнение для y)"
// (without "sys.txt:1:6: " when Source is empty), anything else as ShownErrorText gives it.
#include <exception>
#include <string>

#include "SystemText.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string OwnRunErrorText(const std::exception& E, const TypedSystem& System,
                            const std::string& Source);

QUORVANE_EXTENDED_NAMESPACE_END
