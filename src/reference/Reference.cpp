/*
 * Integrates the system twice, at a tight and a looser tolerance, moving both runs from point to
 * point together. Each point both reach yields the tight values and their spread. A problem
 * towards smaller x is mirrored first, so the runs only step forward.
 */
#include "Reference.h"

#include <utility>

#include "FloatingPointFaults.h"
#include "MirroredSystem.h"
#include "ReferenceRun.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::vector<Extended> ReferenceSpread(const ReferenceRun& Tight, const ReferenceRun& Loose) {
    const std::vector<Extended>& T = Tight.Values();
    std::vector<Extended> Spread(T.size());
    // A tight value 1, loose value 1.25 and estimate 0.125 give 0.25 + 0.25 = 0.5.
    for (std::size_t C = 0; C < Spread.size(); ++C)
        Spread[C] = Abs(T[C] - Loose.Values()[C]) + Tight.Estimates()[C] * Extended(2);
    return Spread;
}

ReferenceSolution SolveReference(const RightHandSides& F, Extended X0,
                                 const std::vector<Extended>& Y0,
                                 const std::vector<Extended>& Points,
                                 const std::function<void()>& Poll, std::size_t StepBudget,
                                 int ToleranceDigits) {
    ReferenceSolution Result;
    // Backwards, forward on the mirrored system in t = -x (MirroredSystem.h).
    const bool Backwards = RunsBackwards(X0, Points);
    // Must outlive both runs, which keep a pointer to Sides.
    const MirroredSides Mirrored(F);
    const RightHandSides& Sides = Backwards ? static_cast<const RightHandSides&>(Mirrored) : F;
    const Extended T0 = Backwards ? -X0 : X0;
    ReferenceRun Tight(Sides, T0, Y0, ToleranceDigits, StepBudget);
    ReferenceRun Loose(Sides, T0, Y0, ToleranceDigits - LooseDigitsBelow, StepBudget);
    for (const Extended Target : Backwards ? Negated(Points) : Points) {
        // Either failure ends the loop before anything is stored, so Values and Spread stay
        // equally long.
        if (!Tight.Advance(Target, Poll) || !Loose.Advance(Target, Poll)) break;
        Result.Values.push_back(Tight.Values());
        Result.Spread.push_back(ReferenceSpread(Tight, Loose));
    }
    // A run stopped by its budget after a faulting trial leaves flags raised.
    ClearFaults();
    Result.Reached = Result.Values.size();
    return Result;
}

QUORVANE_EXTENDED_NAMESPACE_END
