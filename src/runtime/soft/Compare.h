/*
 * Orders two values as -1, 0 or 1, with 2 for an unordered pair. Two normal operands are settled
 * by one branch-free comparison; any other pair goes through CompareSpecial, which deals with
 * NaNs, zeros and signs before magnitudes count.
 */
#pragma once
// Comparison (part of SoftExtended.h).
#include "../SoftExtended.h"

constexpr int SoftExtended::Compare(SoftExtended A, SoftExtended B, bool Signalling) {
    if (IsNormal(A) && IsNormal(B)) {
        // Without branches on the data: the integrator's tests are coin tosses.
        const U128 KA = (U128(A.Biased()) << 64) | A.Significand;
        const U128 KB = (U128(B.Biased()) << 64) | B.Significand;
        const int Magnitude = static_cast<int>(KA > KB) - static_cast<int>(KA < KB);
        const int SA = A.Negative(), Differ = SA ^ static_cast<int>(B.Negative());
        const int Same = (Magnitude ^ -SA) + SA;  // negated for negative operands
        // With unlike signs the mask replaces Same by 1 - 2 * SA, so A's sign alone decides: for
        // -2 and 3, Magnitude is -1 and Same is 1, but the result is -1.
        return Same ^ ((Same ^ (1 - 2 * SA)) & -Differ);
    }
    return CompareSpecial(A, B, Signalling);
}

constexpr int SoftExtended::CompareSpecial(SoftExtended A, SoftExtended B, bool Signalling) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN) {
        if (Signalling || KA >= Kind::SNaN || KB >= Kind::SNaN) Raise(SoftInvalid);
        return 2;
    }
    if (KA == Kind::Zero && KB == Kind::Zero) return 0;
    const bool SA = A.Negative(), SB = B.Negative();
    if (KA == Kind::Zero) return SB ? 1 : -1;
    if (KB == Kind::Zero) return SA ? -1 : 1;
    if (SA != SB) return SA ? -1 : 1;
    const int M = CompareMagnitude(A, B);
    return SA ? -M : M;
}

// Magnitudes of two finite nonzero values: -1, 0, 1.
constexpr int SoftExtended::CompareMagnitude(SoftExtended A, SoftExtended B) {
    // Biased exponents 0 and 1 carry the same weight, so a denormal and a smallest normal are told
    // apart by significand.
    const unsigned EA = A.Biased() == 0 ? 1 : A.Biased();
    const unsigned EB = B.Biased() == 0 ? 1 : B.Biased();
    if (EA != EB) return EA < EB ? -1 : 1;
    if (A.Significand != B.Significand) return A.Significand < B.Significand ? -1 : 1;
    return 0;
}
