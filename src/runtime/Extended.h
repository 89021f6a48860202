#pragma once
// The extended real: the x87 80-bit format, 64-bit significand with explicit leading bit.
// Every digit the program shows depends on this format, so a platform without it must not build.
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format (64 significand bits)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
