#pragma once
// Powers of ten that the extended real holds exactly.
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// 10^Exponent, exact for 0 <= Exponent <= 27 (5^27 still fits the 64-bit significand).
inline constexpr int ExactPowersOfTen = 27;
inline Extended PowerOfTen(int Exponent) {
    Extended P = 1;
    for (int I = 0; I < Exponent; ++I) P = P * Extended(10);
    return P;
}

QUORVANE_EXTENDED_NAMESPACE_END
