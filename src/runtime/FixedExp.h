#pragma once
// The exponential in 128-bit fixed point that the fast exp, sinh, cosh and tanh share: the
// quick evaluation inline here, the precise one in FastExp.cpp.
#include <cstdint>

#include "ExpTable.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

using fixed_point::U128;

using ExpArgument = fixed_point::Argument;

// e^X = V 2^(M - 127), V in Q1.127 (from 0.99 to 1.99) within ExpError units, for
// 2^-66 <= |X| < 2^14; false for other X.
bool FixedExp(const ExpArgument& X, U128& V, int& M);
// Both e^X = V 2^(M - 127) and e^-X = W 2^(-M - 127), W from 0.49 to 1.01, each within
// ExpError units, for a positive X, 2^-66 <= X < 2^14.
bool FixedExpBothWays(const ExpArgument& X, U128& V, U128& W, int& M);
inline constexpr U128 ExpError = U128(1) << 25;

// The same within QuickExpError (2^-76 of the result), in fewer and shorter operations: the
// evaluation to try first, the one above where its rounding test fails.
inline constexpr U128 QuickExpError = U128(1) << 51;

namespace exp_detail {

// e^X = 2^M 2^(J/256) e^r for 2^-66 <= |X| < 2^14: K = 256 M + J the integer nearest to
// X 256/ln 2 (from 64 bits of each; any K near it would do), r = X - K ln2/256 with
// |r| < 2^-9.5; X 2^113 within one unit (exact from 2^-50 on), K ln2/256 from ln2/256's first
// 177 bits within two units of 2^-113: r within 2^17 units of 2^-128.
//
// X = K ln2/256 + r: K = 256 M + J, r = R 2^-128 (two's complement).
struct SignedReduction {
    U128 R;
    int M, J;
};

// Quick: ln2/256 from its first 113 bits only, which leaves r within 2^-90 (|K| < 2^22.6
// units of 2^-113 short at most) for the quick evaluation.
template <bool Quick>
inline bool ReduceSigned(const ExpArgument& X, SignedReduction& A) {
    const std::uint64_t Significand = X.Significand;
    const int Biased = X.Biased;
    if (Biased < 16383 - 66 || Biased >= 16383 + 14 || (Significand >> 63) == 0) return false;
    using soft_extended_detail::MulWide;
    const int Shift = Biased - 16383 - 63 + 113;
    const U128 XF = Shift >= 0 ? U128(Significand) << Shift : U128(Significand) >> -Shift;
    // |K| = round(|X| 256/ln 2) from |X| 2^49 and 256/ln 2 in Q9.55 (any K near it would do).
    constexpr std::uint64_t InvL = 0xB8AA3B295C17F0BBu;
    const U128 KP = MulWide(static_cast<std::uint64_t>(XF >> 64), InvL);
    const std::uint64_t AK = static_cast<std::uint64_t>((KP + (U128(1) << 103)) >> 104);
    // K = +-|K| and r = +-(|X| - |K| ln2/256) chosen without a branch: the signs are as
    // likely as not.
    const std::uint64_t XSign = 0 - static_cast<std::uint64_t>(X.Negative);
    const std::int64_t K = static_cast<std::int64_t>((AK ^ XSign) - XSign);
    A.M = static_cast<int>(K >> 8);  // floor(K/256)
    A.J = static_cast<int>(K & 255);
    constexpr std::uint64_t LHHigh = 0x00000162E42FEFA3u, LHLow = 0x9EF35793C7673007u,
                            LL = 0xE5ED5E81E6864CE5u;
    U128 KL = MulWide(AK, LHLow) + (U128(AK * LHHigh) << 64);  // |K| LHHigh < 2^64
    if (!Quick) KL += MulWide(AK, LL) >> 64;
    // |X| - |K| ln2/256, below 2^-9 either way, with the sign of X.
    const U128 Difference = XF - KL;
    const U128 Sign = 0 - static_cast<U128>(X.Negative);
    A.R = ((Difference ^ Sign) - Sign) << 15;
    return true;
}

// The quick evaluation, tried first: the same reduction, the series in 64-bit words, and a
// bound of 2^-76 instead of 2^-102, which the rounding test passes for all but some 2^-12 of
// the arguments (those go on to the precise evaluation, and rarely on from there to the
// exact path).
//
// r in Q0.128 (signed, as ReduceSigned<true> gives it: within 2^-90). e^(+-r) - 1 = +-r + z (E +- r
// O), z = r^2, E = 1/2! + z/4! + z^2/6!, O = 1/3! + z/5!, the series cut after r^6/6! (the rest
// below r^7/7! (1 + 2^-12) < 2^-78.9: 2.2 units of 2^-80). z = r^2 2^80 from |r| 2^72 (its first 64
// bits): within 2^-0.5 + 1 units of 2^-80. E and O in 64-bit words (units of 2^-64) by Horner on z
// 2^64, each coefficient one unit short: E within 2.1 units, O within 2.1, r O (r's first 64 bits,
// MulHighSigned) within 1.2 more: E +- r O (from 0.49 to 0.51) within 4.5 units. z (E +- r O)
// within 1 + 0.51 x 1.71 + 2^-3 x 4.5 < 2.5 units of 2^-80 (z < 2^-19), so e^(+-r) - 1 within 4.8
// units of 2^-80 with the cut of the series and r's error. T (1 + that) by MulOnePlus: T < 2
// doubles it, T's own unit and MulOnePlus's 2 add 3 units of 2^-127: within 9.6 x 2^47 + 3 < 2^51
// units of 2^-127 (QuickExpError).
struct QuickTerms {
    U128 R;            // r in Q0.128, two's complement
    std::uint64_t Z;   // r^2 2^80
    std::uint64_t E;   // E 2^64
    std::uint64_t RO;  // r O 2^64, two's complement
};

inline QuickTerms QuickTermsOf(const SignedReduction& A) {
    QuickTerms Q;
    Q.R = A.R;
    using fixed_point::MulHigh64;
    // |r| 2^72 < 2^62.5 (r 2^72 floored, then its magnitude)
    const std::uint64_t R72 = static_cast<std::uint64_t>(A.R >> 56),
                        Sign = 0 - (static_cast<std::uint64_t>(A.R >> 64) >> 63);
    const std::uint64_t AR72 = (R72 ^ Sign) - Sign;
    Q.Z = MulHigh64(AR72, AR72);
    const std::uint64_t Z64 = Q.Z >> 16;
    constexpr auto C = [](int K) {
        return static_cast<std::uint64_t>(fixed_point::InverseFactorial(K) >> 64);
    };
    Q.E = C(2) + MulHigh64(Z64, C(4) + MulHigh64(Z64, C(6)));
    const std::uint64_t O = C(3) + MulHigh64(Z64, C(5));
    Q.RO = static_cast<std::uint64_t>(
        fixed_point::MulHighSigned(static_cast<std::int64_t>(Q.R >> 64), O));
    return Q;
}

// T e^r from r and F = E + r O (or T e^-r from -r and E - r O).
inline U128 QuickScaled(U128 T, U128 R, std::uint64_t Z, std::uint64_t F) {
    const U128 U = R + (U128(fixed_point::MulHigh64(Z, F)) << 48);
    return fixed_point::MulOnePlus(T, U);
}

}  // namespace exp_detail

inline bool QuickFixedExp(const ExpArgument& X, U128& V, int& M) {
    exp_detail::SignedReduction A;
    if (!exp_detail::ReduceSigned<true>(X, A)) return false;
    M = A.M;
    const exp_detail::QuickTerms Q = exp_detail::QuickTermsOf(A);
    V = exp_detail::QuickScaled(exp_table::Powers[A.J], Q.R, Q.Z, Q.E + Q.RO);
    return true;
}

QUORVANE_EXTENDED_NAMESPACE_END
