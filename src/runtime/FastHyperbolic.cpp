#include <cstdint>

#include "Elementary.h"
#include "FastElementary.h"
#include "FixedExp.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::InverseFactorial;
using fixed_point::MulHigh;
using fixed_point::Reciprocal;

constexpr int Terms = 10;

struct Coefficients {
    U128 Odd[Terms + 1], Even[Terms + 1];  // 1/(2k+1)! and 1/(2k)!, k = 1 ... Terms
};

constexpr Coefficients MakeCoefficients() {
    Coefficients C{};
    for (int K = 1; K <= Terms; ++K) {
        C.Odd[K] = InverseFactorial(2 * K + 1);
        C.Even[K] = InverseFactorial(2 * K);
    }
    return C;
}

constexpr Coefficients Series = MakeCoefficients();

// sum_(k>=1) c_k Z^(k-1) by Horner, Z <= 1/16: each step within 3 units and 1/16 of the one
// before, so within 4.
U128 Horner(const U128* C, U128 Z) {
    U128 A = C[Terms];
    for (int K = Terms - 1; K >= 1; --K) A = C[K] + MulHigh(Z, A);
    return A;
}

// |X| = T 2^-128 exactly for 2^-32 <= |X| < 1/4 (false otherwise), and Z = X^2 within 2.
bool SmallArgument(fixed_point::Argument X, U128& T, U128& Z) {
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    if (Biased < 16383 - 32 || Biased >= 16383 - 2 || (Significand >> 63) == 0) return false;
    T = U128(Significand) << (Biased - 16383 - 63 + 128);
    Z = MulHigh(T, T);
    return true;
}

// sinh |X| = T + T Z A for a small X: the series cut after k = 10 below 2^-118 of the result,
// the Horner sum within 4, the products 2 each: within 2^8 + 16 units.
U128 SmallSinh(U128 T, U128 Z) {
    return T + MulHigh(T, MulHigh(Z, Horner(Series.Odd, Z)));
}

// e^X = V 2^(M-127) and e^-X = Y' 2^(M-127) in the same units, each within ExpError + 1, for
// a positive X: the precise evaluation, where the quick one below cannot decide.
bool ExpBothWays(const ExpArgument& X, U128& V, U128& YShifted, int& M) {
    U128 W;
    if (!FixedExpBothWays(X, V, W, M)) return false;
    YShifted = 2 * M >= 128 ? 0 : W >> (2 * M);
    return true;
}

constexpr U128 BothError = 2 * ExpError + 128;

// The quick cosh and sinh of a positive X from one reduction, X = (256 M + J) ln2/256 + r,
// with the terms of FixedExp.h's quick exponential, e^(+-r) = 1 +- (r + z r O) + z E: with
// T = 2^(J/256), S = 2^(-J/256) 2^(-2M), A = (T + S)/2 and D = (T - S)/2,
//   cosh X = 2^M (A (1 + z E) + D (r + z r O)),  sinh X = 2^M (D (1 + z E) + A (r + z r O)),
// one 128-bit product and one 64-bit one where the two exponentials take two of each. The
// error, in units of 2^-80: z E within 2.1 and z r O within 1.2 (z's 1.71 units times E < 0.51
// and r O < 2^-12, E's 2.1 and r O's 1.2 units of 2^-64 times z < 2^-19, the products' units),
// the cut of both series after r^6/6! 2.2 times A; with A < 1.5 and D < 1: below 7.7 units,
// 7.7 x 2^47 units of 2^-127. The first 64 bits of A (or D) times z E < 2^-19: 2^45 more; the
// truncations of A, D, S and the products a few units: QuickHyperbolicError = 2^51 bounds it
// all. For sinh from 1/4 on (a value of 0.25 at least) that is 2^-74 of it.
constexpr U128 QuickHyperbolicError = U128(1) << 51;

bool QuickHyperbolic(const ExpArgument& X, bool Sine, U128& Value, int& M) {
    exp_detail::SignedReduction A;
    if (!exp_detail::ReduceSigned<true>(X, A)) return false;
    M = A.M;
    const exp_detail::QuickTerms Q = exp_detail::QuickTermsOf(A);
    const U128 T = exp_table::Powers[A.J] >> 1;
    const U128 S = 2 * M >= 128 ? 0 : exp_table::InversePowers[A.J] >> (2 * M + 1);
    const U128 Sum = T + S, Difference = T - S;
    using fixed_point::MulHigh64;
    const std::uint64_t ZE = MulHigh64(Q.Z, Q.E);  // units of 2^-80
    const std::int64_t ZRO = fixed_point::MulHighSigned(static_cast<std::int64_t>(Q.RO), Q.Z);
    const U128 Odd = Q.R + static_cast<U128>(static_cast<__int128>(ZRO) << 48);  // Q0.128
    const U128 Even = Sine ? Difference : Sum, Other = Sine ? Sum : Difference;
    using soft_extended_detail::MulWide;
    Value = Even + (fixed_point::MulOnePlus(Other, Odd) - Other) +
            (MulWide(static_cast<std::uint64_t>(Even >> 64), ZE) >> 16);
    return true;
}

// (1 - q) / (1 + q) in units of 2^-126 for q = V 2^(M-127), M <= -1.
U128 Quotient(U128 V, int M) {
    const U128 Q = V >> -M;
    constexpr U128 One = U128(1) << 127;
    return MulHigh(One - Q, Reciprocal(One + Q));
}

// (1 - q) / (1 + q) = 2/d - 1, d = 1 + q, in units of 2^-126 for q = V 2^(M-127) < 1, M <= 0,
// within 17 units for the quick path: y0 <= 1/d the 64-bit quotient of Reciprocal
// (Y0 = y0 2^64, short by 2^-62 at most), e = 1 - d y0 from a 64 x 128-bit product (within a
// unit of 2^-127), 1/d = y0 (1 + e + e^2/(1 - e)) as y0 + y0 e, y0 e from 64-bit words (within
// 8 units of 2^-127), e^2 < 2^-124 left out: 1/d within 17 units of 2^-127. One short product
// and a 64-bit one where Reciprocal and the quotient take three full ones.
U128 QuickQuotient(U128 V, int M) {
    const U128 Q = V >> -M;
    constexpr U128 One = U128(1) << 127;
    const U128 D = One + Q;
    using soft_extended_detail::MulWide;
    const std::uint64_t D1 = static_cast<std::uint64_t>(D >> 64),
                        D0 = static_cast<std::uint64_t>(D);
    std::uint64_t Y0, Rest;
    // D1 + 1 does not wrap: q < e^-(2^-5) < 0.97
    soft_extended_detail::DivideWide(~std::uint64_t{0} >> 1, D1 + 1, Y0, Rest);
    const U128 E = One - (MulWide(D1, Y0) + (MulWide(D0, Y0) >> 64));  // e 2^127
    const U128 Inverse =
        (U128(Y0) << 63) +
        (U128(fixed_point::MulHigh64(Y0, static_cast<std::uint64_t>(E >> 2))) << 2);  // 2^127 / d
    return Inverse - (U128(1) << 126);
}

}  // namespace

// sinh X: for |X| < 1/4 its series; above, (e^|X| - e^-|X|) / 2, whose cancellation at most
// doubles the relative error there (e^(1/4) / (2 sinh(1/4)) < 2.6).
// Below 2^-32 sinh X = X + X^3/6 and tanh X = X - X^3/3 round to X, cosh X = 1 + X^2/2 to 1,
// as the circular functions do (FastCircular.cpp).
static bool FastSinh(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        fixed_point::Store(X, Result);
        return true;
    }
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    U128 T, Z;
    if (SmallArgument(X, T, Z))
        return fixed_point::RoundFixed(SmallSinh(T, Z), 512, Negative, Result);
    // The quick evaluation first, the precise exponentials where its rounding test fails.
    const ExpArgument Magnitude(Significand, Biased, false);
    U128 V, Y;
    int M;
    if (Biased < 16381 || !QuickHyperbolic(Magnitude, true, V, M)) return false;
    if (fixed_point::RoundFixed(V, QuickHyperbolicError, Negative, Result, M + 1)) return true;
    if (!ExpBothWays(Magnitude, V, Y, M)) return false;
    return fixed_point::RoundFixed((V - Y) >> 1, BothError, Negative, Result, M + 1);
}

// cosh X = (e^|X| + e^-|X|) / 2.
static bool FastCosh(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {
        Result = 1;
        return true;
    }
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    const ExpArgument Magnitude(Significand, Biased, false);
    U128 V, Y;
    int M;
    if (!QuickHyperbolic(Magnitude, false, V, M)) return false;
    if (fixed_point::RoundFixed(V, QuickHyperbolicError, false, Result, M + 1)) return true;
    if (!ExpBothWays(Magnitude, V, Y, M)) return false;
    return fixed_point::RoundFixed((V >> 1) + (Y >> 1), BothError, false, Result, M + 1);
}

// tanh X: ±1 from |X| >= 23 (1 - tanh |X| < 2 e^-46 < 2^-65, below half a place under 1); the
// quick evaluation below from 2^-6 on; then for |X| < 1/4 sinh / cosh by their series, otherwise
// (1 - q) / (1 + q) with q = e^-2|X|. Both quotients by Reciprocal, within 2^-96 of the result and
// 64 units (the relative errors of numerator and denominator, below 2^-101 and 2^-103, and the
// reciprocal's).
static bool FastTanh(fixed_point::Argument X, Extended& Result) {
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    const bool Normal = (Significand >> 63) != 0;
    // From 2^-6 to 32, first: (1 - q) / (1 + q) from the quick exponential, q = e^-2|X|
    // = V 2^(M-127) with M <= 0, as 2/(1 + q) - 1. Q within QuickExpError 2^M + 1 <= 2^51 + 1
    // units of 2^-127: 2/(1 + Q) within 2^-75 (its slope in q is 2/(1 + q)^2 <= 2), the
    // quotient's 17 units far below: within 2^51 + 64 units of 2^-126, a bound of its own
    // whatever the result (the rounding test turns down the results too small for it).
    if (Biased >= 16383 - 6 && Biased <= 16387 && Normal) {
        U128 V;
        int M;
        if (QuickFixedExp(ExpArgument(Significand, Biased + 1, true), V, M) &&
            fixed_point::RoundFixed(QuickQuotient(V, M), (U128(1) << 51) + 64, Negative, Result, 2))
            return true;
    }
    if (fixed_point::Tiny(X, 32)) {
        fixed_point::Store(X, Result);
        return true;
    }
    // Infinities and NaNs (and the encodings the unit rejects) to ElementaryFallback.
    if (Biased == 0x7FFF || !Normal) return false;
    if (Biased > 16387 || (Biased == 16387 && Significand >= 0xB800000000000000u)) {  // >= 23
        Result = Negative ? -1 : 1;
        return true;
    }
    U128 T, Z;
    U128 Value;
    int Scale;
    if (SmallArgument(X, T, Z)) {
        // cosh = 1 + Z A' in Q1.127, within [1, 1.04)
        const U128 C = (U128(1) << 127) + (MulHigh(Z, Horner(Series.Even, Z)) >> 1);
        Value = MulHigh(SmallSinh(T, Z), Reciprocal(C));  // units of 2^-127
        Scale = 1;
    } else {
        // (1 - q) / (1 + q), q = e^-2|X| = V 2^(M-127) with M <= -1, in Q1.127.
        U128 V;
        int M;
        if (Biased < 16381 || !FixedExp(ExpArgument(Significand, Biased + 1, true), V, M))
            return false;
        Value = Quotient(V, M);
        Scale = 2;
    }
    return fixed_point::RoundFixed(Value, (Value >> 96) + 64, Negative, Result, Scale);
}

Extended RoundedSinh(Extended X) {
    return Evaluate<FastSinh>(ElementaryFunction::Sinh, X);
}
Extended RoundedCosh(Extended X) {
    return Evaluate<FastCosh>(ElementaryFunction::Cosh, X);
}
Extended RoundedTanh(Extended X) {
    return Evaluate<FastTanh>(ElementaryFunction::Tanh, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
