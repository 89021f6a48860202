#pragma once
// The number text shown to the user: general format with at most 15 significant digits.
// An 18-digit decimal rounding first, then a 15-digit cut that looks at the 16th digit only;
// "0" for zero and denormals, "INF", "-INF", "NAN"; fixed form for -3 <= N <= 15, else
// scientific form with "E" and no plus sign.
#include <string>
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string RealToText(Extended Value, char Separator);
std::string RealToText(Extended Value);  // with DecimalSeparator()

QUORVANE_EXTENDED_NAMESPACE_END
