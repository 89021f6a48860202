#pragma once
// The reference solution of a system: the values a high-order integrator with a very tight
// tolerance gives at the output points, against which the printed values are judged, and how
// far that reference can itself be trusted. The study takes it whole; the error columns of a
// run take it through AccuracyJudge, which computes the tightest one only where it matters.
#include <cstddef>
#include <functional>
#include <vector>

#include "Extended.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class ReferenceRun;

struct ReferenceSolution {
    std::vector<std::vector<Extended>>
        Values;  // [point k][component c]: the reference at Points[k]
    // |tight - loose| for the same value, plus twice the tight run's local error estimates summed
    // up to that point: the reference's own check, a bound of its error.
    std::vector<std::vector<Extended>> Spread;
    std::size_t Reached = 0;  // points computed; the rest (a fault, a stall, the budget) have none
};

// Trial steps (accepted and rejected) each run may take before it stops: about 3 us
// each for three equations with the unit, some ten times that with the software real; enough
// for a million output points.
inline constexpr std::size_t DefaultReferenceStepBudget = 4'000'000;

// The tight run's relative and absolute tolerance, 10^-17, some hundred units of the last place
// above the format's rounding. A caller may pass fewer digits when the errors to be judged are
// far larger (3 ... 27, others are taken as the nearest of these); the loose run has
// LooseDigitsBelow fewer.
inline constexpr int DefaultReferenceToleranceDigits = 17;
inline constexpr int LooseDigitsBelow = 2;

// How the reference checks itself. Both runs control each component's local error against
// Tol + Tol * |y|, the loose one with a tolerance a hundred times wider. Where their steps
// differ, the loose run's global error (which grows about as the tolerance to the power 8/9) is
// some 50 times the tight run's and stays above the tight run's accumulated rounding, so
// |tight - loose| is the loose run's error and bounds the tight one's. But both runs may take
// the same steps, where the output points lie closer than either run's step (a smooth solution
// with a point every unit of x, each interval taken in one step): then they agree to the last
// bits whatever their error. So the spread adds twice the sum of the tight run's local error
// estimates, the error it would have if none of them were damped or amplified. The tests hold
// the spread against the true error of the tight run.

// Integrates from (X0, Y0) through every point of Points (increasing, beyond X0; or decreasing,
// below X0, forward in t = -x on the mirrored system of MirroredSystem.h) continuously, twice (tight and looser tolerance), and gives the points both runs reached. A run stops at a
// stall (the step lost below the spacing of x), at StepBudget trial steps, or when Points is not
// monotonic; a trial step that faults or leaves a non-finite value is only rejected, as the
// step may have been too long. Poll, when given, is called now and then and may throw (EAbort)
// to cancel; the exception passes through. Uses and clears the fault flags.
ReferenceSolution SolveReference(const RightHandSides& F, Extended X0,
                                 const std::vector<Extended>& Y0,
                                 const std::vector<Extended>& Points,
                                 const std::function<void()>& Poll = {},
                                 std::size_t StepBudget = DefaultReferenceStepBudget,
                                 int ToleranceDigits = DefaultReferenceToleranceDigits);

// The spread of Tight's values at the point both runs have reached: |tight - loose| + twice the
// sum of Tight's local error estimates, per component.
std::vector<Extended> ReferenceSpread(const ReferenceRun& Tight, const ReferenceRun& Loose);

QUORVANE_EXTENDED_NAMESPACE_END
