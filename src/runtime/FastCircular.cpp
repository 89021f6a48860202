#include <cstdint>
#include <cstring>

#include "FastElementary.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::Hex128;
using fixed_point::InverseFactorial;
using fixed_point::MulHigh;
using fixed_point::RoundFixed;
using fixed_point::U128;

constexpr int Terms = 14;

struct Coefficients {
    U128 Sine[Terms + 1], Cosine[Terms + 1];  // 1/(2k+1)! and 1/(2k)!, k = 1 ... Terms
};

constexpr Coefficients MakeCoefficients() {
    Coefficients C{};
    for (int K = 1; K <= Terms; ++K) {
        C.Sine[K] = InverseFactorial(2 * K + 1);
        C.Cosine[K] = InverseFactorial(2 * K);
    }
    return C;
}

constexpr Coefficients Series = MakeCoefficients();

// sum_(k>=1) (-1)^(k-1) c_k Z^(k-1) by Horner, each step positive (c_k > Z c_(k+1) as
// c_k / c_(k+1) >= 12 and Z < 0.62). Each step's error: the coefficient's unit, MulHigh's
// two, and 0.62 of the step before: below 3 / 0.38 < 8 units.
U128 Horner(const U128* C, U128 Z) {
    U128 A = C[Terms];
    for (int K = Terms - 1; K >= 1; --K) A = C[K] - MulHigh(Z, A);
    return A;
}

// The circular functions for 2^-30 <= |X| < 2^30, in 128-bit fixed point.
//
// Reduction: |X| 2/pi = 4j + q + F, by the product of X's 64-bit significand with 2/pi's
// first 192 bits (T, one unit short; the product's error below X 2^-192 < 2^-162), F's first
// 128 bits (one unit more) taken to [-1/2, 1/2] with q; r = |F| pi/2 by MulHigh with pi/2's
// first 128 bits (Q1.127): r within 12 units of 2^-128 (2 for F, 2 x 2 for MulHigh, 2 for pi/2,
// doubled by the shift), |r| <= pi/4.
// sin r = r - r Z A (Z = r^2, A the sine's Horner sum), cos r = 1 - Z A' (the cosine's);
// the error: Z's 2 + 2 x 12, A's 8 (A's slope in Z is below 1/120 and 1/24 of Z's 26); the
// products 2 each; r's 12 carried at slope 1: below 40 units; the series cut after k = 14:
// below r^30/31! and r^30/30! < 2^-110 = 2^18 units. CircularError = 2^18 + 64 bounds them all.
struct Reduced {
    U128 R, Z;       // |r| and r^2 in Q0.128
    unsigned Q;      // the quadrant of |X|
    bool RNegative;  // r < 0
    bool Negative;   // X < 0
};

bool Reduce(Extended X, Reduced& A) {
    std::uint64_t Significand;
    int Biased;
    fixed_point::Unpack(X, Significand, Biased, A.Negative);
    if (Biased < 16383 - 30 || Biased >= 16383 + 30 || (Significand >> 63) == 0) return false;

    // X = Significand 2^e, e = Biased - 16383 - 63 in [-93, -34]; y = Significand T 2^(e-192):
    // its fraction starts at bit S = 192 - e of the product, in [226, 285].
    constexpr std::uint64_t T2 = 0xA2F9836E4E441529u, T1 = 0xFC2757D1F534DDC0u,
                            T0 = 0xDB6295993C439041u;
    using soft_extended_detail::MulWide;
    const U128 P0 = MulWide(Significand, T0), P1 = MulWide(Significand, T1),
               P2 = MulWide(Significand, T2);
    std::uint64_t Limb[6] = {};
    Limb[0] = static_cast<std::uint64_t>(P0);
    U128 Carry = (P0 >> 64) + static_cast<std::uint64_t>(P1);
    Limb[1] = static_cast<std::uint64_t>(Carry);
    Carry = (Carry >> 64) + (P1 >> 64) + static_cast<std::uint64_t>(P2);
    Limb[2] = static_cast<std::uint64_t>(Carry);
    Carry = (Carry >> 64) + (P2 >> 64);
    Limb[3] = static_cast<std::uint64_t>(Carry);
    const int S = 192 - (Biased - 16383 - 63);
    // 128 bits from bit S - 128, and the two bits of q from bit S.
    auto Bits64 = [&](int From) {
        const int I = From / 64, O = From % 64;
        return O == 0 ? Limb[I] : (Limb[I] >> O) | (Limb[I + 1] << (64 - O));
    };
    U128 F = Hex128(Bits64(S - 64), Bits64(S - 128));
    A.Q = static_cast<unsigned>(Bits64(S)) & 3;
    A.RNegative = false;
    if ((F >> 127) != 0) {  // F - 1 in the next quadrant
        F = 0 - F;
        A.RNegative = true;
        ++A.Q;
    }
    A.Q &= 3;
    constexpr U128 HalfPi = Hex128(0xC90FDAA22168C234u, 0xC4C6628B80DC1CD1u);  // Q1.127
    A.R = MulHigh(F, HalfPi) << 1;
    A.Z = MulHigh(A.R, A.R);
    return true;
}

U128 SineOf(const Reduced& A) {
    return A.R - MulHigh(A.R, MulHigh(A.Z, Horner(Series.Sine, A.Z)));
}

// 0 for r = 0, where 1 does not fit.
U128 CosineOf(const Reduced& A) {
    return 0 - MulHigh(A.Z, Horner(Series.Cosine, A.Z));
}

constexpr U128 CircularError = (U128(1) << 18) + 64;

bool FastCircular(Extended X, bool Cosine, Extended& Result) {
    Reduced A;
    if (!Reduce(X, A)) return false;
    const unsigned Q = (A.Q + (Cosine ? 1 : 0)) & 3;
    bool ResultNegative = Q >= 2;
    U128 V;
    if (Q % 2 == 0) {
        V = SineOf(A);
        ResultNegative = ResultNegative != A.RNegative;
    } else {
        V = CosineOf(A);
        if (V == 0) return false;
    }
    if (!Cosine) ResultNegative = ResultNegative != A.Negative;
    return RoundFixed(V, CircularError, ResultNegative, Result);
}

}  // namespace

// Below 2^-32: sin X = X - X^3/6 (and tan X = X + X^3/3) differ from X by less than X 2^-65,
// half the smallest place next to X (X 2^-64 below a power of two), so round to X; cos X
// = 1 - X^2/2 is above 1 - 2^-65, the midpoint below 1, so rounds to 1.
bool FastSin(Extended X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        Result = X;
        return true;
    }
    return FastCircular(X, false, Result);
}

bool FastCos(Extended X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        Result = 1;
        return true;
    }
    return FastCircular(X, true, Result);
}

// tan X = sin r / cos r in an even quadrant, -cos r / sin r in an odd one, by Reciprocal
// (within 2^-122 relative): the result within the relative errors of both, CircularError over
// sin r (< 2^(20 - b) for sin r of b bits) and over cos r (< 2^-109), and 2^-122 more.
bool FastTan(Extended X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        Result = X;
        return true;
    }
    Reduced A;
    if (!Reduce(X, A)) return false;
    const U128 Sine = SineOf(A), Cosine = CosineOf(A);
    if (Cosine == 0 || (Sine >> 87) == 0) return false;
    const int SineBits = 128 - soft_extended_detail::Clz128(Sine);
    U128 Value;
    int Scale;
    if (A.Q % 2 == 0) {
        // cos r in [0.7, 1) is 2 cos r in Q1.127: tan = sin (2 / (2 cos)) 2^-1
        Value = MulHigh(Sine, fixed_point::Reciprocal(Cosine));
        Scale = 2;
    } else {
        const int Lead = 128 - SineBits;
        Value = MulHigh(Cosine, fixed_point::Reciprocal(Sine << Lead));
        Scale = Lead + 2;
    }
    const U128 Err = (Value >> (SineBits - 20)) + (Value >> 108) + 64;
    const bool Negative = (A.Q % 2 == 0 ? A.RNegative : !A.RNegative) != A.Negative;
    return RoundFixed(Value, Err, Negative, Result, Scale);
}

QUORVANE_EXTENDED_NAMESPACE_END
