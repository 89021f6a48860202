#include <cstdint>

#include "ExpTable.h"
#include "Elementary.h"
#include "FastElementary.h"
#include "FixedExp.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::InverseFactorial;
using fixed_point::MulHigh;

constexpr int Terms = 8;

struct Coefficients {
    U128 C[Terms + 1];               // 1/k!, k = 2 ... Terms
    std::uint64_t Short[Terms + 1];  // their first 64 bits
};

constexpr Coefficients MakeCoefficients() {
    Coefficients R{};
    for (int K = 2; K <= Terms; ++K) {
        R.C[K] = InverseFactorial(K);
        R.Short[K] = static_cast<std::uint64_t>(R.C[K] >> 64);
    }
    return R;
}

constexpr Coefficients Series = MakeCoefficients();

}  // namespace

// e^X = 2^M 2^(J/256) e^r for 2^-66 <= |X| < 2^14, in 128-bit fixed point: K = 256 M + J the
// integer nearest to X 256/ln 2 (from 64 bits of each; any K near it would do),
// r = X - K ln2/256 with |r| < 2^-9.5.
//
// The error: X 2^113 within one unit (exact from 2^-50 on); K ln2/256 from ln2/256's first
// 177 bits (LH, LL), within two units of 2^-113; so r within 2^17 units of 2^-128.
// e^r - 1 = r + r^2 B, B = 1/2! + r/3! + ... + r^6/8! by Horner on |r| (every step positive:
// 1/k! > |r|/(k+1)!): from 1/5! on in 64 bits (r^3 times that sum needs 2^-55 of it, 64 bits
// give 2^-62), then in 128, within 8 units; r^2 within 2^10, r^2 B within 2^10; the series cut
// after r^8/8!: below 2^-104.3. In units of 2^-127 for the result: T (2^(J/256)) one short,
// T (e^r - 1) within 2^17 + 2, the cut 2^23.7: ExpError = 2^25 bounds all, 2^-102 of it.
namespace {

// X = K ln2/256 + r: K = 256 M + J, r = R 2^-128 (two's complement).
struct SignedReduction {
    U128 R;
    int M, J;
};

// Quick: ln2/256 from its first 113 bits only, which leaves r within 2^-90 (|K| < 2^22.6
// units of 2^-113 short at most) for the quick evaluation.
template <bool Quick>
bool ReduceSigned(const ExpArgument& X, SignedReduction& A) {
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

// X = K ln2/256 + r, r = +-RM 2^-128.
struct Reduction {
    U128 RM;
    bool RNegative;
    int M, J;
};

bool Reduce(const ExpArgument& X, Reduction& A) {
    SignedReduction S;
    if (!ReduceSigned<false>(X, S)) return false;
    A.M = S.M;
    A.J = S.J;
    A.RNegative = (S.R >> 127) != 0;
    A.RM = A.RNegative ? 0 - S.R : S.R;
    return true;
}

// T e^r in Q1.127 for r = +-RM 2^-128.
U128 ExpOfReduced(U128 RM, bool RNegative, U128 T) {
    using soft_extended_detail::MulWide;
    const std::uint64_t RShort = static_cast<std::uint64_t>(RM >> 64);
    std::uint64_t BShort = Series.Short[Terms];
    for (int I = Terms - 1; I >= 5; --I) {
        const std::uint64_t P = static_cast<std::uint64_t>(MulWide(RShort, BShort) >> 64);
        BShort = RNegative ? Series.Short[I] - P : Series.Short[I] + P;
    }
    U128 B = U128(BShort) << 64;
    for (int I = 4; I >= 2; --I)
        B = RNegative ? Series.C[I] - MulHigh(RM, B) : Series.C[I] + MulHigh(RM, B);
    const U128 Q = MulHigh(MulHigh(RM, RM), B);
    const U128 D = RNegative ? RM - Q : RM + Q;  // |e^r - 1|, below 2^-9.4
    const U128 TD = MulHigh(T, D);
    return RNegative ? T - TD : T + TD;
}

// The quick evaluation, tried first: the same reduction, the series in 64-bit words, and a
// bound of 2^-76 instead of 2^-102, which the rounding test passes for all but some 2^-12 of
// the arguments (those go on to ExpOfReduced, and rarely on from there to the exact path).
//
// r in Q0.128 (signed, as ReduceSigned<true> gives it: within 2^-90). e^(+-r) - 1 = +-r + z (E +- r O),
// z = r^2, E = 1/2! + z/4! + z^2/6!, O = 1/3! + z/5!, the series cut after r^6/6! (the rest
// below r^7/7! (1 + 2^-12) < 2^-78.9: 2.2 units of 2^-80). z = r^2 2^80 from |r| 2^72 (its
// first 64 bits): within 2^-0.5 + 1 units of 2^-80. E and O in 64-bit words (units of
// 2^-64) by Horner on z 2^64, each coefficient one unit short: E within 2.1 units, O within
// 2.1, r O (r's first 64 bits, MulHighSigned) within 1.2 more: E +- r O (from 0.49 to 0.51)
// within 4.5 units. z (E +- r O) within 1 + 0.51 x 1.71 + 2^-3 x 4.5 < 2.5 units of 2^-80
// (z < 2^-19), so e^(+-r) - 1 within 4.8 units of 2^-80 with the cut of the series and r's
// error. T (1 + that) by MulOnePlus: T < 2 doubles it, T's own unit and MulOnePlus's 2 add 3
// units of 2^-127: within 9.6 x 2^47 + 3 < 2^51 units of 2^-127 (QuickExpError).
struct QuickTerms {
    U128 R;            // r in Q0.128, two's complement
    std::uint64_t Z;   // r^2 2^80
    std::uint64_t E;   // E 2^64
    std::uint64_t RO;  // r O 2^64, two's complement
};

QuickTerms QuickTermsOf(const SignedReduction& A) {
    QuickTerms Q;
    Q.R = A.R;
    using fixed_point::MulHigh64;
    // |r| 2^72 < 2^62.5 (r 2^72 floored, then its magnitude)
    const std::uint64_t R72 = static_cast<std::uint64_t>(A.R >> 56),
                        Sign = 0 - (static_cast<std::uint64_t>(A.R >> 64) >> 63);
    const std::uint64_t AR72 = (R72 ^ Sign) - Sign;
    Q.Z = MulHigh64(AR72, AR72);
    const std::uint64_t Z64 = Q.Z >> 16;
    const std::uint64_t* C = Series.Short;
    Q.E = C[2] + MulHigh64(Z64, C[4] + MulHigh64(Z64, C[6]));
    const std::uint64_t O = C[3] + MulHigh64(Z64, C[5]);
    Q.RO = static_cast<std::uint64_t>(
        fixed_point::MulHighSigned(static_cast<std::int64_t>(Q.R >> 64), O));
    return Q;
}

// T e^r from r and F = E + r O (or T e^-r from -r and E - r O).
U128 QuickScaled(U128 T, U128 R, std::uint64_t Z, std::uint64_t F) {
    const U128 U = R + (U128(fixed_point::MulHigh64(Z, F)) << 48);
    return fixed_point::MulOnePlus(T, U);
}

}  // namespace

bool QuickFixedExp(const ExpArgument& X, U128& V, int& M) {
    SignedReduction A;
    if (!ReduceSigned<true>(X, A)) return false;
    M = A.M;
    const QuickTerms Q = QuickTermsOf(A);
    V = QuickScaled(exp_table::Powers[A.J], Q.R, Q.Z, Q.E + Q.RO);
    return true;
}

bool QuickFixedExpBothWays(const ExpArgument& X, U128& V, U128& W, int& M) {
    SignedReduction A;
    if (!ReduceSigned<true>(X, A)) return false;
    M = A.M;
    const QuickTerms Q = QuickTermsOf(A);
    V = QuickScaled(exp_table::Powers[A.J], Q.R, Q.Z, Q.E + Q.RO);
    W = QuickScaled(exp_table::InversePowers[A.J], 0 - Q.R, Q.Z, Q.E - Q.RO);
    return true;
}

bool FixedExp(const ExpArgument& X, U128& V, int& M) {
    Reduction A;
    if (!Reduce(X, A)) return false;
    M = A.M;
    V = ExpOfReduced(A.RM, A.RNegative, exp_table::Powers[A.J]);
    return true;
}

// e^-|X| = 2^-M 2^(-J/256) e^-r from the same reduction, with the same error: both from
// B(+-s) = Be(s^2) +- s Bo(s^2), the even and odd parts of B, s = |r| (the same terms, within
// the same 8 units; Be and Bo from 1/5! on in 64 bits as in ExpOfReduced).
bool FixedExpBothWays(const ExpArgument& X, U128& V, U128& W, int& M) {
    Reduction A;
    if (!Reduce(X, A)) return false;
    M = A.M;
    using soft_extended_detail::MulWide;
    const U128 S = A.RM, Z = MulHigh(S, S);
    const std::uint64_t ZShort = static_cast<std::uint64_t>(Z >> 64);
    auto Short = [&](int Low, int High) {  // c_Low + Z c_High in 64 bits
        return Series.Short[Low] +
               static_cast<std::uint64_t>(MulWide(ZShort, Series.Short[High]) >> 64);
    };
    const U128 Even = Series.C[2] + MulHigh(Z, Series.C[4] + MulHigh(Z, U128(Short(6, 8)) << 64));
    const U128 Odd = Series.C[3] + MulHigh(Z, U128(Short(5, 7)) << 64);
    const U128 SOdd = MulHigh(S, Odd);
    const U128 Up = S + MulHigh(Z, Even + SOdd);    // e^s - 1
    const U128 Down = S - MulHigh(Z, Even - SOdd);  // 1 - e^-s
    const U128 T = exp_table::Powers[A.J], TInverse = exp_table::InversePowers[A.J];
    if (!A.RNegative) {
        V = T + MulHigh(T, Up);
        W = TInverse - MulHigh(TInverse, Down);
    } else {
        V = T - MulHigh(T, Down);
        W = TInverse + MulHigh(TInverse, Up);
    }
    return true;
}

// Below 2^-66, e^X = 1 + X + ... lies within a quarter of the place of 1 (2^-64 below it,
// 2^-63 above): it rounds to 1.
static bool FastExp(fixed_point::Argument X, Extended& Result) {
    U128 V;
    int M;
    if (QuickFixedExp(X, V, M)) {  // the arguments from 2^-66 on
        if (fixed_point::RoundFixed(V, QuickExpError, false, Result, M + 1)) return true;
        return FixedExp(X, V, M) && fixed_point::RoundFixed(V, ExpError, false, Result, M + 1);
    }
    if (fixed_point::Tiny(X, 66)) {
        Result = 1;
        return true;
    }
    return false;
}

Extended RoundedExp(Extended X) {
    return Evaluate<FastExp>(ElementaryFunction::Exp, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
