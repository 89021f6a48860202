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

// X = K ln2/256 + r, r = +-RM 2^-128.
struct Reduction {
    U128 RM;
    bool RNegative;
    int M, J;
};

bool Reduce(const ExpArgument& X, Reduction& A) {
    exp_detail::SignedReduction S;
    if (!exp_detail::ReduceSigned<false>(X, S)) return false;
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

}  // namespace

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
