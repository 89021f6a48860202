#pragma once
// Closed intervals of extended reals, every bound rounded outwards (Directed.h), so that the
// true result of an operation on any members lies in the result. An interval with a NaN bound
// is the empty answer "nothing proven" (a division by an interval holding zero, a function
// outside its domain); every operation passes it on.
//
// Why not Boost.Interval as the frame: its rounding policies for long double change the x87
// rounding control around plain long double operations, which the compiler may fold, move or
// share across the change unless the whole program is built with -frounding-math (this one is
// not: every other value is rounded to nearest and must keep its bits); its functions (exp,
// sin, ...) are the library's own under directed rounding, not proven enclosures; and for the
// software real every policy would have to be ours anyway. What is left to it, the operators'
// case analysis, is the few lines below.
#include <algorithm>
#include <concepts>
#include <limits>

#include "Directed.h"
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct Interval {
    Extended Lo = 0, Hi = 0;

    constexpr Interval() = default;
    constexpr Interval(Extended Point) : Lo(Point), Hi(Point) {}  // NOLINT: a point is exact
    constexpr Interval(Extended L, Extended H) : Lo(L), Hi(H) {}
    // A small integer, exact (with the software real, int to Interval would take two
    // conversions).
    template <std::integral T>
    constexpr Interval(T N) : Lo(Extended(N)), Hi(Extended(N)) {}  // NOLINT: exact

    static Interval Nothing() {
        const Extended N = std::numeric_limits<Extended>::quiet_NaN();
        return {N, N};
    }
    // The rounded value V of some true value within half a place of it, enclosed.
    static Interval AroundNearest(Extended V) { return {NextDown(V), NextUp(V)}; }

    bool Proven() const { return !IsNaN(Lo) && !IsNaN(Hi) && IsFinite(Lo) && IsFinite(Hi); }
    bool Contains(Extended V) const { return Lo <= V && V <= Hi; }
    bool ContainsZero() const { return Lo <= 0 && Hi >= 0; }
    bool Within(const Interval& Other) const { return Other.Lo <= Lo && Hi <= Other.Hi; }
    // Strictly inside: the a-priori test of the integrator.
    bool Inside(const Interval& Other) const { return Other.Lo < Lo && Hi < Other.Hi; }
    Extended Width() const { return SubUp(Hi, Lo); }
    // A point of the interval (its midpoint to nearest, which cannot leave it).
    Extended Mid() const {
        const Extended M = Lo / 2 + Hi / 2;
        return std::clamp(M, Lo, Hi);
    }
    // The largest magnitude of a member.
    Extended Magnitude() const { return Max(Abs(Lo), Abs(Hi)); }
};

inline bool IsNothing(const Interval& A) {
    return IsNaN(A.Lo) || IsNaN(A.Hi);
}

[[gnu::always_inline]] inline Interval operator+(const Interval& A, const Interval& B) {
    Extended Lo, Hi;
    AddOutward(A.Lo, B.Lo, A.Hi, B.Hi, Lo, Hi);
    return {Lo, Hi};
}
[[gnu::always_inline]] inline Interval operator-(const Interval& A, const Interval& B) {
    Extended Lo, Hi;
    AddOutward(A.Lo, -B.Hi, A.Hi, -B.Lo, Lo, Hi);
    return {Lo, Hi};
}
inline Interval operator-(const Interval& A) {
    return {-A.Hi, -A.Lo};
}

namespace interval_detail {
// The smallest and largest of four bounds, any NaN giving NaN.
inline Interval Hull4(Extended A, Extended B, Extended C, Extended D, Extended E, Extended F,
                      Extended G, Extended H) {
    if (IsNaN(A) || IsNaN(B) || IsNaN(C) || IsNaN(D) || IsNaN(E) || IsNaN(F) || IsNaN(G) ||
        IsNaN(H))
        return Interval::Nothing();
    return {std::min({A, B, C, D}), std::max({E, F, G, H})};
}
}  // namespace interval_detail

namespace interval_detail {
// A product with an infinite or NaN bound: all eight products, out of the way of the finite
// case (so that the operator stays small enough to be inlined in the series' sums).
[[gnu::noinline]] inline Interval ProductOfAll(const Interval& A, const Interval& B) {
    return Hull4(MulDown(A.Lo, B.Lo), MulDown(A.Lo, B.Hi), MulDown(A.Hi, B.Lo), MulDown(A.Hi, B.Hi),
                 MulUp(A.Lo, B.Lo), MulUp(A.Lo, B.Hi), MulUp(A.Hi, B.Lo), MulUp(A.Hi, B.Hi));
}
[[gnu::noinline]] inline Interval QuotientOfAll(const Interval& A, const Interval& B) {
    return Hull4(DivDown(A.Lo, B.Lo), DivDown(A.Lo, B.Hi), DivDown(A.Hi, B.Lo), DivDown(A.Hi, B.Hi),
                 DivUp(A.Lo, B.Lo), DivUp(A.Lo, B.Hi), DivUp(A.Hi, B.Lo), DivUp(A.Hi, B.Hi));
}

// The factors of the bounds of the product of finite A and B, by their signs: Lo = P Q
// rounded downwards, Hi = S T upwards; false where both hold zero inside (each bound is then
// the extreme of two products).
[[gnu::always_inline]] inline bool ProductFactors(const Interval& A, const Interval& B, Extended& P,
                                                  Extended& Q, Extended& S, Extended& T) {
    if (A.Lo >= 0) {
        if (B.Lo >= 0) {
            P = A.Lo, Q = B.Lo, S = A.Hi, T = B.Hi;
        } else if (B.Hi <= 0) {
            P = A.Hi, Q = B.Lo, S = A.Lo, T = B.Hi;
        } else {
            P = A.Hi, Q = B.Lo, S = A.Hi, T = B.Hi;
        }
    } else if (A.Hi <= 0) {
        if (B.Lo >= 0) {
            P = A.Lo, Q = B.Hi, S = A.Hi, T = B.Lo;
        } else if (B.Hi <= 0) {
            P = A.Hi, Q = B.Hi, S = A.Lo, T = B.Lo;
        } else {
            P = A.Lo, Q = B.Hi, S = A.Lo, T = B.Lo;
        }
    } else if (B.Lo >= 0) {
        P = A.Lo, Q = B.Hi, S = A.Hi, T = B.Hi;
    } else if (B.Hi <= 0) {
        P = A.Hi, Q = B.Lo, S = A.Lo, T = B.Lo;
    } else {
        return false;
    }
    return true;
}
}  // namespace interval_detail

// By the signs of the factors: two directed products where neither holds zero inside, four
// where both do; the same bounds as the smallest and largest of all four. The factors of each
// bound are chosen first and multiplied in one place, so that inlined in a sum the bounds stay
// in registers (always_inline: these are the series' inner loops).
[[gnu::always_inline]] inline Interval operator*(const Interval& A, const Interval& B) {
    if (!IsFinite(A.Lo) || !IsFinite(A.Hi) || !IsFinite(B.Lo) || !IsFinite(B.Hi)) [[unlikely]]
        return interval_detail::ProductOfAll(A, B);
    Extended P, Q, S, T;  // Lo = P Q downwards, Hi = S T upwards
    if (!interval_detail::ProductFactors(A, B, P, Q, S, T)) {
        Extended L1, H1, L2, H2;
        MulOutward(A.Lo, B.Hi, A.Lo, B.Lo, L1, H1);
        MulOutward(A.Hi, B.Lo, A.Hi, B.Hi, L2, H2);
        return {L1 < L2 ? L1 : L2, H1 > H2 ? H1 : H2};
    }
    Extended Lo, Hi;
    MulOutward(P, Q, S, T, Lo, Hi);
    return {Lo, Hi};
}

// B lies wholly on one side of zero; by the signs, two directed quotients.
inline Interval operator/(const Interval& A, const Interval& B) {
    if (B.ContainsZero() || IsNothing(B) || IsNothing(A)) return Interval::Nothing();
    if (!IsFinite(A.Lo) || !IsFinite(A.Hi) || !IsFinite(B.Lo) || !IsFinite(B.Hi)) [[unlikely]]
        return interval_detail::QuotientOfAll(A, B);
    Interval R;
    if (B.Lo > 0) {
        if (A.Lo >= 0)
            DivOutward(A.Lo, B.Hi, A.Hi, B.Lo, R.Lo, R.Hi);
        else if (A.Hi <= 0)
            DivOutward(A.Lo, B.Lo, A.Hi, B.Hi, R.Lo, R.Hi);
        else
            DivOutward(A.Lo, B.Lo, A.Hi, B.Lo, R.Lo, R.Hi);
    } else {
        if (A.Lo >= 0)
            DivOutward(A.Hi, B.Hi, A.Lo, B.Lo, R.Lo, R.Hi);
        else if (A.Hi <= 0)
            DivOutward(A.Hi, B.Lo, A.Lo, B.Hi, R.Lo, R.Hi);
        else
            DivOutward(A.Hi, B.Hi, A.Lo, B.Hi, R.Lo, R.Hi);
    }
    return R;
}

inline Interval& operator+=(Interval& A, const Interval& B) {
    return A = A + B;
}
inline Interval& operator-=(Interval& A, const Interval& B) {
    return A = A - B;
}
inline Interval& operator*=(Interval& A, const Interval& B) {
    return A = A * B;
}

// The square: never below zero, unlike A * A for an A holding zero.
inline Interval Square(const Interval& A) {
    if (IsNothing(A)) return A;
    const Extended L = Abs(A.Lo), H = Abs(A.Hi);
    const Extended Big = Max(L, H);
    const Extended Small = A.ContainsZero() ? Extended(0) : (L < H ? L : H);
    return {MulDown(Small, Small), MulUp(Big, Big)};
}

inline Interval Hull(const Interval& A, const Interval& B) {
    if (IsNothing(A) || IsNothing(B)) return Interval::Nothing();
    return {std::min(A.Lo, B.Lo), std::max(A.Hi, B.Hi)};
}

// The common part, or nothing.
inline Interval Intersect(const Interval& A, const Interval& B) {
    if (IsNothing(A) || IsNothing(B)) return Interval::Nothing();
    const Interval R{std::max(A.Lo, B.Lo), std::min(A.Hi, B.Hi)};
    if (R.Lo > R.Hi) return Interval::Nothing();
    return R;
}

QUORVANE_EXTENDED_NAMESPACE_END
