#pragma once
// The Taylor coefficients of a typed system (TaylorSeries.h, the one home of the recurrences)
// over intervals: every coefficient an enclosure of the true one for every x and state in the
// given intervals, and over intervals with their gradient with respect to the initial state,
// which gives the Jacobian of the Taylor map (the variational equations, differentiated
// alongside) for the validated integrator's propagation.
#include <array>
#include <cstddef>

#include "IntervalFunctions.h"
#include "SystemSolve.h"
#include "TaylorSeries.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

template <>
struct TaylorArithmetic<Interval> {
    // The tape's constants are the text's numbers (and pi, e, 1), each the extended real
    // nearest to the true one: within half a place of it.
    static Interval FromReal(Extended V) { return Interval::AroundNearest(V); }
    // Where more is known of them (the text's own expressions enclosed, ProvenStart.h).
    static Interval FromBounds(Extended Lo, Extended Hi) { return {Lo, Hi}; }
    static Interval FromInteger(int N) { return Extended(N); }
    // The orders above 0: the operations alone, under one hold of the rounding.
    template <class F>
    static void Arithmetic(F&& Work) {
        UnderUpwardRounding(Work);
    }
    static Interval Times(const Interval& A, int N) { return A * Interval(Extended(N)); }
    static Interval Over(const Interval& A, int N) { return A / Interval(Extended(N)); }
    static Interval Exp(const Interval& A) { return IntervalExp(A); }
    static Interval Ln(const Interval& A) { return IntervalLn(A); }
    static Interval Sin(const Interval& A) { return IntervalSin(A); }
    static Interval Cos(const Interval& A) { return IntervalCos(A); }
    static Interval Tan(const Interval& A) { return IntervalTan(A); }
    static Interval Atan(const Interval& A) { return IntervalAtan(A); }
    static Interval Sinh(const Interval& A) { return IntervalSinh(A); }
    static Interval Cosh(const Interval& A) { return IntervalCosh(A); }
    static Interval Tanh(const Interval& A) { return IntervalTanh(A); }
    static Interval Sqrt(const Interval& A) { return IntervalSqrt(A); }
    static Interval Abs(const Interval& A) { return IntervalAbs(A); }
    // |a| has a series only away from its kink: nothing proven where A holds zero.
    static Interval AbsSlope(const Interval& A) {
        if (A.Lo > 0) return 1;
        if (A.Hi < 0) return -1;
        return Interval::Nothing();
    }
};

// An interval with its partial derivatives with respect to the N initial values (forward
// differentiation): what the value of a Taylor coefficient and its gradient may be over a box.
struct IntervalGradient {
    Interval Value;
    std::array<Interval, MaxComponents> Slope{};
    std::size_t N = 0;
};

inline IntervalGradient operator+(const IntervalGradient& A, const IntervalGradient& B) {
    IntervalGradient R{A.Value + B.Value, {}, A.N > B.N ? A.N : B.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = A.Slope[I] + B.Slope[I];
    return R;
}
inline IntervalGradient operator-(const IntervalGradient& A, const IntervalGradient& B) {
    IntervalGradient R{A.Value - B.Value, {}, A.N > B.N ? A.N : B.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = A.Slope[I] - B.Slope[I];
    return R;
}
inline IntervalGradient operator-(const IntervalGradient& A) {
    IntervalGradient R{-A.Value, {}, A.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = -A.Slope[I];
    return R;
}
// The value times a factor whose own gradient is G times the slope of A: the chain rule.
inline IntervalGradient Chain(const Interval& Value, const IntervalGradient& A,
                              const Interval& Derivative) {
    IntervalGradient R{Value, {}, A.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = Derivative * A.Slope[I];
    return R;
}
inline IntervalGradient operator*(const IntervalGradient& A, const IntervalGradient& B) {
    IntervalGradient R{A.Value * B.Value, {}, A.N > B.N ? A.N : B.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = A.Slope[I] * B.Value + A.Value * B.Slope[I];
    return R;
}
inline IntervalGradient operator/(const IntervalGradient& A, const IntervalGradient& B) {
    const Interval Q = A.Value / B.Value;
    IntervalGradient R{Q, {}, A.N > B.N ? A.N : B.N};
    for (std::size_t I = 0; I < R.N; ++I) R.Slope[I] = (A.Slope[I] - Q * B.Slope[I]) / B.Value;
    return R;
}

template <>
struct TaylorArithmetic<IntervalGradient> {
    using I = TaylorArithmetic<Interval>;
    static IntervalGradient FromReal(Extended V) { return {I::FromReal(V), {}, 0}; }
    static IntervalGradient FromBounds(Extended Lo, Extended Hi) {
        return {I::FromBounds(Lo, Hi), {}, 0};
    }
    static IntervalGradient FromInteger(int N) { return {I::FromInteger(N), {}, 0}; }
    template <class F>
    static void Arithmetic(F&& Work) {
        UnderUpwardRounding(Work);
    }
    static IntervalGradient Times(const IntervalGradient& A, int N) {
        return Chain(I::Times(A.Value, N), A, Extended(N));
    }
    static IntervalGradient Over(const IntervalGradient& A, int N) {
        IntervalGradient R{I::Over(A.Value, N), {}, A.N};
        for (std::size_t K = 0; K < R.N; ++K) R.Slope[K] = I::Over(A.Slope[K], N);
        return R;
    }
    static IntervalGradient Exp(const IntervalGradient& A) {
        const Interval E = IntervalExp(A.Value);
        return Chain(E, A, E);
    }
    static IntervalGradient Ln(const IntervalGradient& A) {
        return Chain(IntervalLn(A.Value), A, Interval(1) / A.Value);
    }
    static IntervalGradient Sin(const IntervalGradient& A) {
        return Chain(IntervalSin(A.Value), A, IntervalCos(A.Value));
    }
    static IntervalGradient Cos(const IntervalGradient& A) {
        return Chain(IntervalCos(A.Value), A, -IntervalSin(A.Value));
    }
    static IntervalGradient Tan(const IntervalGradient& A) {
        const Interval T = IntervalTan(A.Value);
        return Chain(T, A, Interval(1) + Square(T));
    }
    static IntervalGradient Atan(const IntervalGradient& A) {
        return Chain(IntervalAtan(A.Value), A, Interval(1) / (Interval(1) + Square(A.Value)));
    }
    static IntervalGradient Sinh(const IntervalGradient& A) {
        return Chain(IntervalSinh(A.Value), A, IntervalCosh(A.Value));
    }
    static IntervalGradient Cosh(const IntervalGradient& A) {
        return Chain(IntervalCosh(A.Value), A, IntervalSinh(A.Value));
    }
    static IntervalGradient Tanh(const IntervalGradient& A) {
        const Interval T = IntervalTanh(A.Value);
        return Chain(T, A, Interval(1) - Square(T));
    }
    static IntervalGradient Sqrt(const IntervalGradient& A) {
        const Interval S = IntervalSqrt(A.Value);
        return Chain(S, A, Interval(1) / (S * Interval(2)));
    }
    static IntervalGradient Abs(const IntervalGradient& A) {
        return Chain(IntervalAbs(A.Value), A, I::AbsSlope(A.Value));
    }
    static IntervalGradient AbsSlope(const IntervalGradient& A) {
        return {I::AbsSlope(A.Value), {}, 0};
    }
};

QUORVANE_EXTENDED_NAMESPACE_END
