#include <cstdint>
#include <cstring>

#include "Elementary.h"
#include "FastElementary.h"
#include "FixedPoint.h"
#include "TwoOverPi.h"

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

// The circular functions for 2^-32 <= |X| < 2^16384, in 128-bit fixed point.
//
// Reduction: |X| 2/pi = 4j + q + F, by the product of X's 64-bit significand with the 320
// bits of 2/pi that count (the product's error below 2^-190), F's first 128 bits (one unit) taken to [-1/2, 1/2] with q; r = |F| pi/2 by MulHigh with pi/2's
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

// The bits of 2/pi in 64-bit words, the first holding its first 64 bits after the point.
struct TwoOverPiWords {
    std::uint64_t Word[exact_arithmetic::TwoOverPiBits / 64];
    TwoOverPiWords() : Word{} {
        for (int I = 0; I < exact_arithmetic::TwoOverPiBits / 4; ++I) {
            const char C = exact_arithmetic::TwoOverPiHex[I];
            const std::uint64_t Digit =
                static_cast<std::uint64_t>(C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10);
            Word[I / 16] |= Digit << (60 - 4 * (I % 16));
        }
    }
};

bool Reduce(fixed_point::Argument X, Reduced& A) {
    std::uint64_t Significand;
    int Biased;
    fixed_point::Unpack(X, Significand, Biased, A.Negative);
    if (Biased < 16383 - 32 || Biased == 0x7FFF || (Significand >> 63) == 0) return false;

    // X = Significand 2^e. The bits of 2/pi of weight 2^-i with i <= e - 2 add multiples of 4
    // to y = X 2/pi: the window of five words from the one holding bit e - 2 (or the first)
    // holds all that count, and what it leaves below adds less than 2^(64 + e - 64 (W + 5))
    // < 2^-190. With W its first word, y's fraction starts at bit S = 64 (W + 5) - e of the
    // product, S in [255, 415].
    static const TwoOverPiWords Table;
    const int E = Biased - 16383 - 63;
    const int W = E - 2 >= 0 ? (E - 2) / 64 : 0;
    using soft_extended_detail::MulWide;
    std::uint64_t Limb[8] = {};
    U128 Carry = 0;
    for (int K = 0; K < 5; ++K) {
        const U128 P = MulWide(Significand, Table.Word[W + 4 - K]);
        Carry += static_cast<std::uint64_t>(P);
        Limb[K] = static_cast<std::uint64_t>(Carry);
        Carry = (Carry >> 64) + (P >> 64);
    }
    Limb[5] = static_cast<std::uint64_t>(Carry);
    const int S = 64 * (W + 5) - E;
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

bool FastCircular(fixed_point::Argument X, bool Cosine, Extended& Result) {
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
static bool FastSin(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        fixed_point::Store(X, Result);
        return true;
    }
    return FastCircular(X, false, Result);
}

static bool FastCos(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        Result = 1;
        return true;
    }
    return FastCircular(X, true, Result);
}

// tan X = sin r / cos r in an even quadrant, -cos r / sin r in an odd one, by Reciprocal
// (within 2^-122 relative): the result within the relative errors of both, CircularError over
// sin r (< 2^(20 - b) for sin r of b bits) and over cos r (< 2^-109), and 2^-122 more.
static bool FastTan(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        fixed_point::Store(X, Result);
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

Extended RoundedSin(Extended X) {
    return Evaluate<FastSin>(ElementaryFunction::Sin, X);
}
Extended RoundedCos(Extended X) {
    return Evaluate<FastCos>(ElementaryFunction::Cos, X);
}
Extended RoundedTan(Extended X) {
    return Evaluate<FastTan>(ElementaryFunction::Tan, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
