#pragma once
// Conversions of the software extended real that round exactly once: decimal text to the
// nearest extended value, an extended value to its 18 nearest significant decimal digits, and
// e^x to the nearest extended value. Exact integer arithmetic throughout, so no detour through
// the host's own long double (which may have more bits and would round twice). None of them
// touches the fault flags.
#include <string>

#include "SoftExtended.h"

// The extended real nearest to (-1)^Negative x Digits x 10^Exponent10, ties to even; Digits
// holds decimal digits only (possibly none, or with leading zeros). An infinity when the value
// lies beyond the extended range, a denormal or zero below it.
SoftExtended DecimalToExtended(bool Negative, const std::string& Digits, long Exponent10);

// A finite nonzero magnitude rounded once to 18 significant digits, ties to even:
// 0.d1...d18 x 10^N.
void ExtendedTo18Digits(SoftExtended Magnitude, char Digits[18], int& N);

// e^X rounded to nearest (the error of the series lies far below the last place): overflow
// gives an infinity and raises the overflow flag as the arithmetic does.
SoftExtended ExactExp(SoftExtended X);
