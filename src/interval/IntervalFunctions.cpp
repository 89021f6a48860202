#include "IntervalFunctions.h"

#include <cmath>
#include <cstdint>

#include "Elementary.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// The true value of F at X, from its correctly rounded value.
Interval Around(Extended (*F)(Extended), Extended X) {
    return Interval::AroundNearest(F(X));
}

// F increasing: its range is spanned by the enclosures at the ends.
Interval Increasing(Extended (*F)(Extended), const Interval& A) {
    if (IsNothing(A)) return A;
    return {Around(F, A.Lo).Lo, Around(F, A.Hi).Hi};
}

Interval Clamp(Interval R, Extended Lo, Extended Hi) {
    if (IsNothing(R)) return R;
    if (R.Lo < Lo) R.Lo = Lo;
    if (R.Hi > Hi) R.Hi = Hi;
    return R;
}

// floor and ceil of a value whose magnitude is below 2^62 (exact through the host's long
// double, which holds every extended value).
std::int64_t Floor(Extended V) {
    return static_cast<std::int64_t>(std::floor(static_cast<long double>(V)));
}
std::int64_t Ceil(Extended V) {
    return static_cast<std::int64_t>(std::ceil(static_cast<long double>(V)));
}

// Bounds of A.Lo / pi from below and A.Hi / pi from above: every t = x / pi for x in A lies
// in [First, Last].
struct Turns {
    Extended First, Last;
};
Turns InTurns(const Interval& A) {
    const Interval P = IntervalPi();
    return {(Interval(A.Lo) / P).Lo, (Interval(A.Hi) / P).Hi};
}

// Beyond this the argument's turns are not counted: the range is [-1, 1] anyway.
constexpr long double Far = 0x1p60L;

// sin has its maximum at t = k + 1/2 for even k and its minimum for odd k; cos (Shift 0) at
// t = k. Between them both are monotonic, so the ends and the extrema inside span the range.
Interval Circular(Extended (*F)(Extended), const Interval& A, bool Sine) {
    if (IsNothing(A) || !IsFinite(A.Lo) || !IsFinite(A.Hi)) return Interval::Nothing();
    if (A.Magnitude() > Extended(Far) || A.Width() >= Extended(6)) return {-1, 1};
    Interval R = Hull(Around(F, A.Lo), Around(F, A.Hi));
    const Turns T = InTurns(A);
    const Extended Half = Extended(1) / 2;
    const Extended From = Sine ? SubDown(T.First, Half) : T.First;
    const Extended To = Sine ? SubUp(T.Last, Half) : T.Last;
    for (std::int64_t K = Ceil(From); K <= Floor(To); ++K) {
        if (K % 2 == 0)
            R.Hi = 1;
        else
            R.Lo = -1;
    }
    return Clamp(R, -1, 1);
}

Extended PowerOfMagnitude(Extended M, long N, bool Up) {
    Extended R = 1;
    for (long I = 0; I < N; ++I) R = Up ? MulUp(R, M) : MulDown(R, M);
    return R;
}

}  // namespace

Interval IntervalPi() {
    // atan(1) to nearest times 4 (exact) is pi to nearest.
    static const Interval P = Interval::AroundNearest(RoundedAtan(1) * 4);
    return P;
}

Interval IntervalExp(const Interval& A) {
    return Clamp(Increasing(RoundedExp, A), 0, std::numeric_limits<Extended>::infinity());
}

Interval IntervalLn(const Interval& A) {
    if (IsNothing(A) || !(A.Lo > 0)) return Interval::Nothing();
    return Increasing(RoundedLn, A);
}

Interval IntervalSqrt(const Interval& A) {
    if (IsNothing(A) || !(A.Lo >= 0)) return Interval::Nothing();
    return {SqrtDown(A.Lo), SqrtUp(A.Hi)};
}

Interval IntervalSin(const Interval& A) {
    return Circular(RoundedSin, A, true);
}

Interval IntervalCos(const Interval& A) {
    return Circular(RoundedCos, A, false);
}

Interval IntervalTan(const Interval& A) {
    if (IsNothing(A) || !IsFinite(A.Lo) || !IsFinite(A.Hi) || A.Magnitude() > Extended(Far))
        return Interval::Nothing();
    // Increasing between the poles at t = k + 1/2; none may lie in [First, Last].
    const Turns T = InTurns(A);
    const Extended Half = Extended(1) / 2;
    if (Ceil(SubDown(T.First, Half)) <= Floor(SubUp(T.Last, Half))) return Interval::Nothing();
    return Increasing(RoundedTan, A);
}

Interval IntervalAtan(const Interval& A) {
    return Increasing(RoundedAtan, A);
}

Interval IntervalSinh(const Interval& A) {
    return Increasing(RoundedSinh, A);
}

Interval IntervalCosh(const Interval& A) {
    if (IsNothing(A)) return A;
    if (A.ContainsZero()) {
        const Extended M = A.Magnitude();
        return {1, Around(RoundedCosh, M).Hi};
    }
    const Interval R = Hull(Around(RoundedCosh, A.Lo), Around(RoundedCosh, A.Hi));
    return Clamp(R, 1, std::numeric_limits<Extended>::infinity());
}

Interval IntervalTanh(const Interval& A) {
    return Clamp(Increasing(RoundedTanh, A), -1, 1);
}

Interval IntervalAbs(const Interval& A) {
    if (IsNothing(A)) return A;
    if (A.ContainsZero()) return {0, A.Magnitude()};
    if (A.Lo > 0) return A;
    return -A;
}

Interval IntervalPower(const Interval& A, long N) {
    if (IsNothing(A)) return A;
    if (N == 0) return 1;
    if (N < 0) return Interval(1) / IntervalPower(A, -N);
    const Interval M = IntervalAbs(A);
    const Interval Even{PowerOfMagnitude(M.Lo, N, false), PowerOfMagnitude(M.Hi, N, true)};
    if (N % 2 == 0) return Even;
    // Odd: increasing, the sign of each end kept.
    const auto Signed = [N](Extended V, bool Up) {
        return V < 0 ? -PowerOfMagnitude(-V, N, !Up) : PowerOfMagnitude(V, N, Up);
    };
    return {Signed(A.Lo, false), Signed(A.Hi, true)};
}

Interval IntervalGeneralPower(const Interval& A, const Interval& B) {
    return IntervalExp(B * IntervalLn(A));
}

QUORVANE_EXTENDED_NAMESPACE_END
