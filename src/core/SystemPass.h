#pragma once
// The pass of the integrator for any system (SystemSolve.h), written once for every real it
// runs on: the extended real (Extended), the checked real that finds a faulty pass's first
// fault (CheckedReal.h), and the recording real that writes the pass's arithmetic into a
// Recipe for machine code (SystemPassCode.cpp). A change to the Kutta formulas of the typed
// path is made here and nowhere else.
//
// A Real provides + - * of two Reals, * and / by an int, Magnitude(Real), and beside it
//   Evaluate(const RightHandSides&, Real X, const Real* In, Real* Out, std::size_t N)
//   EvaluateScaled(const RightHandSides&, Real X, const Real* In, Real H, Real* Out, std::size_t N)
//   SameFirstStage(const Real* A, const Real* B, std::size_t N): A and B the same to the bit
// found by argument-dependent lookup (the overloads for Extended are below). The decisions
// (Finish) also need < > >= and FaultOf(Real); the recording real has no decisions.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Extended.h"
#include "FloatingPointFaults.h"
#include "RightHandSides.h"
#include "SolveSettings.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr std::size_t PassComponents = 9;  // MaxComponents (SystemSolve.h)

inline void Evaluate(const RightHandSides& F, Extended X, const Extended* In, Extended* Out,
                     std::size_t) {
    F.Evaluate(X, In, Out);
}
inline void EvaluateScaled(const RightHandSides& F, Extended X, const Extended* In, Extended H,
                           Extended* Out, std::size_t) {
    F.EvaluateScaled(X, In, H, Out);
}
inline bool SameFirstStage(const Extended* A, const Extended* B, std::size_t N) {
    for (std::size_t C = 0; C < N; ++C)
        if (std::memcmp(&A[C], &B[C], 10) != 0) return false;
    return true;
}
inline Extended Magnitude(Extended A) {
    return Abs(A);
}
inline bool FaultOf(Extended) {
    return FaultRaised();
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The software real taken apart (SoftUnpacked.h), for the pass's arithmetic alone: the
// decisions are the packed real's (SystemSolve.cpp).
inline void Evaluate(const RightHandSides& F, const SoftUnpacked& X, const SoftUnpacked* In,
                     SoftUnpacked* Out, std::size_t) {
    F.EvaluateUnpacked(X, In, Out);
}
inline void EvaluateScaled(const RightHandSides& F, const SoftUnpacked& X, const SoftUnpacked* In,
                           const SoftUnpacked& H, SoftUnpacked* Out, std::size_t) {
    F.EvaluateScaledUnpacked(X, In, H, Out);
}
// The same bits: of values that are in, the same fields (an out value makes the pass's results
// out whichever way this falls).
inline bool SameFirstStage(const SoftUnpacked* A, const SoftUnpacked* B, std::size_t N) {
    for (std::size_t C = 0; C < N; ++C)
        if (A[C].Significand != B[C].Significand || A[C].Exponent != B[C].Exponent ||
            A[C].Sign != B[C].Sign)
            return false;
    return true;
}
inline SoftUnpacked Magnitude(SoftUnpacked A) {
    return Abs(A);
}
#endif

enum class Outcome { Rejected, Accepted, AcceptedAtMinimumStep, Fault };

// A step after which less than this fraction of it is left of the interval is stretched to the
// interval's end (from-half only): 2^-20, about a millionth, changes the step's error by some
// millionths of itself, and takes in every remainder left by the rounding of x.
inline constexpr int StretchDivisor = 1 << 20;

// N, the number of equations, is a constant of the pass: its loops unroll and the compiler
// keeps more of each component's values in the unit's registers.
template <class Real, std::size_t N>
struct SystemPass {
    const RightHandSides& F;
    Scheme Method;
    bool ReadsX;

    // Stages 2 and 3 of a Kutta step of length H from B whose first stage is K1, with middle
    // time Tm and end time Te.
    void LaterStages(const Real* B, const Real* K1, Real H, Real Tm, Real Te, Real* K2,
                     Real* K3) const {
        Real A[PassComponents], D[PassComponents];
        for (std::size_t C = 0; C < N; ++C) A[C] = K1[C] / 2 + B[C];
        EvaluateScaled(F, Tm, A, H, K2, N);
        for (std::size_t C = 0; C < N; ++C) D[C] = (B[C] - K1[C]) + K2[C] * 2;
        EvaluateScaled(F, Te, D, H, K3, N);
    }

    // The arithmetic of one pass from s at x0 with the step h: two, the two half steps' result,
    // and e, the magnitude of its difference from the full step's. Unit2.cpp's pass for N
    // components.
    void Arithmetic(const Real* s, const Real x0, Real h, Real* two, Real* e) const {
        Real f[PassComponents], k1[PassComponents], k2[PassComponents], k3[PassComponents],
            full[PassComponents], rise[PassComponents], half[PassComponents];

        // The positions are computed only where an equation reads them.
        const auto At = [&](auto Position) { return ReadsX ? Position() : x0; };

        Evaluate(F, x0, s, f, N);
        for (std::size_t C = 0; C < N; ++C) k1[C] = f[C] * h;
        LaterStages(s, k1, h, At([&] { return h / 2 + x0; }), At([&] { return x0 + h; }), k2, k3);
        for (std::size_t C = 0; C < N; ++C) full[C] = ((k2[C] * 4 + k1[C]) + k3[C]) / 6 + s[C];

        // The first half step reuses the full step's first stage: halving is exact.
        h = h / 2;
        for (std::size_t C = 0; C < N; ++C) k1[C] = k1[C] / 2;
        LaterStages(s, k1, h, At([&] { return h / 2 + x0; }), At([&] { return x0 + h; }), k2, k3);
        for (std::size_t C = 0; C < N; ++C) {
            rise[C] = ((k2[C] * 4 + k1[C]) + k3[C]) / 6;
            half[C] = rise[C] + s[C];
        }

        const Real* base = Method == Scheme::FromStart ? s : half;
        Real k1second[PassComponents];
        bool same = false;
        if (Method == Scheme::FromStart && !ReadsX) {
            // f(x + h, s) is f(x, s) when no equation reads x; and a first stage equal to the
            // first half step's to the bit has the same later stages from the same s, so the
            // same rise.
            for (std::size_t C = 0; C < N; ++C) k1second[C] = f[C] * h;
            same = SameFirstStage(k1second, k1, N);
        } else {
            EvaluateScaled(F, At([&] { return x0 + h; }), base, h, k1second, N);
        }
        if (same) {
            for (std::size_t C = 0; C < N; ++C) two[C] = rise[C] + half[C];
        } else {
            LaterStages(base, k1second, h, At([&] { return (h * 3) / 2 + x0; }),
                        At([&] { return h * 2 + x0; }), k2, k3);
            for (std::size_t C = 0; C < N; ++C)
                two[C] = ((k2[C] * 4 + k1second[C]) + k3[C]) / 6 + half[C];
        }

        for (std::size_t C = 0; C < N; ++C) e[C] = Magnitude(two[C] - full[C]);
    }

    // The rest of the pass from the two half steps' result and its difference from the full
    // step's: the tolerance, acceptance, the next step. h is the half step. A pass that raised
    // a fault flag changes nothing and says so.
    Outcome Finish(const Real* two, const Real* e, const Real x0, Real h, const Real X1,
                   const Real HMin, const Real Eps, Real* State, Real& X, Real& H,
                   std::uint64_t& Rejected) const {
        const Real tol = Eps * h;
        bool within = true;
        for (std::size_t C = 0; C < N; ++C) within = (e[C] < tol) && within;
        if (within || HMin >= h) {
            h = h * 2;
            const Real x = x0 + h;
            const Real tol7 = tol / 7;
            bool small = true;
            for (std::size_t C = 0; C < N; ++C) small = (e[C] < tol7) && small;
            if (small) h = h * 2;
            if (x + h > X1) {
                h = X1 - x;
            } else if (Method == Scheme::FromHalf && (X1 - x) - h < h / StretchDivisor) {
                h = X1 - x;
            }
            if (FaultOf(x)) return Outcome::Fault;
            std::copy(two, two + N, State);
            X = x;
            H = h;
            return within ? Outcome::Accepted : Outcome::AcceptedAtMinimumStep;
        }
        if (FaultOf(x0)) return Outcome::Fault;
        H = h;
        ++Rejected;
        return Outcome::Rejected;
    }

    Outcome operator()(Real* State, Real& X, Real& H, const Real X1, const Real HMin,
                       const Real Eps, std::uint64_t& Rejected) const {
        Real two[PassComponents], e[PassComponents];
        const Real x0 = X, h = H;
        Arithmetic(State, x0, h, two, e);
        return Finish(two, e, x0, h / 2, X1, HMin, Eps, State, X, H, Rejected);
    }
};

QUORVANE_EXTENDED_NAMESPACE_END
