#pragma once
// The sum of interval products P[j] * Q[K - j], j = From ... Last ascending, the first product
// alone and each later one added to the sum so far: the Taylor recurrences' inner loop
// (TaylorSeries.h), which is most of the validated integrator's time.
//
// The result has the bits of the interval operators' loop (S = P[From] * Q[K - From]; S = S +
// P[j] * Q[K - j]) on every path. On the x87 unit, while the rounding is held upward
// (UnderUpwardRounding), the loop below does the same operations in the same order without
// the operators' per-call work: the sum's lower bound is carried negated (-lo), so that each
// term's lower product is added as it comes out of the negated upward product
// (round-down(a b) = -round-up((-a) b)), the two bounds stay in registers across the loop, and
// the finiteness of the four factors is read from their exponents' bits at once. A product with
// an infinite or NaN factor goes through the operator, as before.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Interval.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The operators' loop: the definition of the result.
inline Interval SumOfProductsByOperators(const Interval* P, const Interval* Q, std::size_t From,
                                         std::size_t Last, std::size_t K) {
    Interval S = P[From] * Q[K - From];
    for (std::size_t J = From + 1; J <= Last; ++J) S = S + P[J] * Q[K - J];
    return S;
}

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE

namespace sum_detail {
// The sign and exponent of an x87 extended real: its bytes 8 and 9.
inline std::uint32_t ExponentBits(const long double& V) {
    std::uint16_t E;
    std::memcpy(&E, reinterpret_cast<const unsigned char*>(&V) + 8, sizeof E);
    return E;
}
// Whether all four bounds are finite: none has the exponent of all ones (infinities, NaNs).
inline bool AllFinite(const Interval& A, const Interval& B) {
    // (e & 0x7FFF) + 1 reaches 0x8000 exactly for the exponent of all ones.
    const std::uint32_t Any =
        ((ExponentBits(A.Lo) & 0x7FFFu) + 1) | ((ExponentBits(A.Hi) & 0x7FFFu) + 1) |
        ((ExponentBits(B.Lo) & 0x7FFFu) + 1) | ((ExponentBits(B.Hi) & 0x7FFFu) + 1);
    return (Any & 0x8000u) == 0;
}

// One product of finite intervals under the held rounding: NegLo = -(its lower bound), Hi its
// upper, chosen by the signs exactly as operator* chooses them.
[[gnu::always_inline]] inline void HeldProduct(const Interval& A, const Interval& B,
                                               long double& NegLo, long double& Hi) {
    using directed_detail::HeldMul;
    long double P, Q, S, T;  // lo = P Q downwards, hi = S T upwards
    if (!interval_detail::ProductFactors(A, B, P, Q, S, T)) {
        // Both hold zero inside: lo = min(L1, L2), that is -lo = the larger of -L1 and -L2
        // (L1 < L2 exactly when -L1 > -L2, so ties pick the same one), hi = max(H1, H2).
        const long double N1 = HeldMul(-A.Lo, B.Hi), N2 = HeldMul(-A.Hi, B.Lo);
        const long double H1 = HeldMul(A.Lo, B.Lo), H2 = HeldMul(A.Hi, B.Hi);
        NegLo = N1 > N2 ? N1 : N2;
        Hi = H1 > H2 ? H1 : H2;
        return;
    }
    NegLo = HeldMul(-P, Q);
    Hi = HeldMul(S, T);
}
}  // namespace sum_detail

// A times or over a positive integer N (the recurrences' weights j and divisors k + 1): for a
// finite A the operators' sign cases all come to [down(lo op N), up(hi op N)], taken so under
// the held rounding; otherwise the operators themselves.
[[gnu::always_inline]] inline Interval TimesPositive(const Interval& A, int N) {
    using namespace directed_detail;
    const Interval B = Extended(N);
    if (!Held || !sum_detail::AllFinite(A, B)) return A * B;
    return {-HeldMul(-A.Lo, B.Lo), HeldMul(A.Hi, B.Lo)};
}
[[gnu::always_inline]] inline Interval OverPositive(const Interval& A, int N) {
    using namespace directed_detail;
    const Interval B = Extended(N);
    if (!Held || !sum_detail::AllFinite(A, B)) return A / B;
    return {-HeldDiv(-A.Lo, B.Lo), HeldDiv(A.Hi, B.Lo)};
}

inline Interval SumOfIntervalProducts(const Interval* P, const Interval* Q, std::size_t From,
                                      std::size_t Last, std::size_t K) {
    using namespace directed_detail;
    if (!Held) return SumOfProductsByOperators(P, Q, From, Last, K);
    long double NegLo = 0, Hi = 0;
    for (std::size_t J = From; J <= Last; ++J) {
        const Interval& A = P[J];
        const Interval& B = Q[K - J];
        long double TermNegLo, TermHi;
        if (sum_detail::AllFinite(A, B)) [[likely]] {
            sum_detail::HeldProduct(A, B, TermNegLo, TermHi);
        } else {
            const Interval R = A * B;
            TermNegLo = -R.Lo;
            TermHi = R.Hi;
        }
        if (J == From) {
            NegLo = TermNegLo;
            Hi = TermHi;
        } else {
            // The operator's sum: lo = -round-up((-lo) + (-term lo)), hi = round-up(hi + term hi).
            NegLo = HeldAdd(NegLo, TermNegLo);
            Hi = HeldAdd(Hi, TermHi);
        }
    }
    return {-NegLo, Hi};
}

#else

// The software real: the operators, which have nothing to hold.
inline Interval TimesPositive(const Interval& A, int N) {
    return A * Interval(Extended(N));
}
inline Interval OverPositive(const Interval& A, int N) {
    return A / Interval(Extended(N));
}
inline Interval SumOfIntervalProducts(const Interval* P, const Interval* Q, std::size_t From,
                                      std::size_t Last, std::size_t K) {
    return SumOfProductsByOperators(P, Q, From, Last, K);
}

#endif

QUORVANE_EXTENDED_NAMESPACE_END
