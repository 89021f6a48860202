#pragma once
// The step-doubling integrator of Unit2.h for any system of up to MaxComponents equations,
// evaluated in their written order, with either of two second half steps:
//  - FromStart: the second half step takes its stages from the pass's starting state, as the
//    fixed system's SolveInterval does (so the built-in system typed as text gives its bits);
//    the result is then s + 2 (half - s) up to rounding: a scheme of the first order.
//  - FromHalf: the second half step is a Kutta step from the first half step's result, the
//    textbook scheme, of the third order.
// Everything else is SolveInterval's: the tolerance Eps times the half step, acceptance,
// doubling, the cut at X1, at least one pass. The first step is 0.1 cut to the interval, so
// an interval shorter than 0.1 ends at its end, not beyond it.
// Faults: after every pass the sticky flags are looked at; a pass that raised one is done
// again with every operation checked, so that the error raised (EZeroDivide, EInvalidOp,
// EOverflow) is that of its first faulty operation. State then holds the last accepted pass.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Extended.h"
#include "RightHandSides.h"
#include "RunLimits.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr std::size_t MaxComponents = 9;

enum class Scheme { FromHalf, FromStart };

// What one interval took.
struct IntervalStats {
    std::uint64_t Passes = 0;
    std::uint64_t Rejected = 0;
    Extended SmallestStep = 0;  // of the accepted passes: the step x moved by
    Extended LargestStep = 0;
};

// Called after every pass with x and the state (F.Size() values).
using SystemObserver = std::function<void(Extended X, const Extended* State)>;

// Advances State (F.Size() values) from X0 to X1 under Watch (RunLimits.h), filling Stats
// with this interval's passes. Raises EStalled (naming a minimum step of 0 as the likely cause
// when HMin <= 0) once x has stood still for Watch.StallLimit passes.
void SolveSystemInterval(const RightHandSides& F, Scheme Method, Extended X0, Extended X1,
                         Extended* State, Extended HMin, Extended Eps, PassWatch& Watch,
                         IntervalStats& Stats, const SystemObserver& Observer = {});

QUORVANE_EXTENDED_NAMESPACE_END
