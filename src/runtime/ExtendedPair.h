#pragma once
// Error-free transformations in the extended format, for the fast evaluations of the
// correctly rounded functions: sums and products as a rounded value and its exact rest. Exact
// while nothing overflows or underflows, as every operation rounds once to nearest at 64 bits
// (the unit at 64-bit precision control, or the software type).
#include <cstdint>
#include <cstring>

#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct ExtendedPair {
    Extended High, Low;  // the value High + Low, |Low| <= half a unit in High's last place
};

// A + B for |A| >= |B| (or A = 0).
inline ExtendedPair FastTwoSum(Extended A, Extended B) {
    const Extended S = A + B;
    return {S, B - (S - A)};
}

inline ExtendedPair TwoSum(Extended A, Extended B) {
    const Extended S = A + B;
    const Extended AA = S - B;
    const Extended BB = S - AA;
    return {S, (A - AA) + (B - BB)};
}

// Dekker's product: each factor split into two halves of 32 bits, whose products are exact.
inline ExtendedPair TwoProduct(Extended A, Extended B) {
    const Extended Splitter = 4294967297.0L;  // 2^32 + 1
    const Extended P = A * B;
    const Extended TA = Splitter * A, TB = Splitter * B;
    const Extended AH = TA - (TA - A), AL = A - AH;
    const Extended BH = TB - (TB - B), BL = B - BH;
    return {P, ((AH * BH - P) + AH * BL + AL * BH) + AL * BL};
}

// The rounding test of Ziv's strategy: the true value lies within Err of High + Low, with
// High = Low rounded; it rounds to High when both High + (Low - 2 Err) and High + (Low + 2 Err)
// do (doubling Err covers the rounding of Low +- Err itself). A tie at either end rounds to
// High only when High is even, which is then the right answer too.
inline bool RoundsToHigh(const ExtendedPair& V, Extended Err) {
    const Extended Twice = Err + Err;
    return V.High + (V.Low + Twice) == V.High && V.High + (V.Low - Twice) == V.High;
}

// The integer an extended value holds, |V| < 2^63.
inline std::int64_t IntegerOf(Extended V) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    return static_cast<std::int64_t>(V);
#else
    return V.RoundToNearestInteger();
#endif
}

// 2^N for a normal power, N within [-16382, 16383].
inline Extended PowerOfTwo(int N) {
    const std::uint16_t SignExponent = static_cast<std::uint16_t>(N + 16383);
    const std::uint64_t Significand = std::uint64_t{1} << 63;
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    Extended V;
    std::memcpy(&V, Bytes, sizeof V);
    return V;
#else
    return SoftExtended::FromBits(SignExponent, Significand);
#endif
}

QUORVANE_EXTENDED_NAMESPACE_END
