/*
 * Runs the system at two tolerances in step, point by point, and stores the tight run's values
 * with a spread drawn from both. The first point that either run misses ends the solution.
 */
#include "Reference.h"

#include <utility>

#include "FloatingPointFaults.h"
#include "ReferenceRun.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::vector<Extended> ReferenceSpread(const ReferenceRun& Tight, const ReferenceRun& Loose) {
    // Both runs must stand at the same point, or the difference would measure the solution's
    // change in x.
    const std::vector<Extended>& T = Tight.Values();
    std::vector<Extended> Spread(T.size());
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
    ReferenceRun Tight(F, X0, Y0, ToleranceDigits, StepBudget);
    // ReferenceRun limits digits to 3 ... 27, so with ToleranceDigits 3 both runs use 10^-3 and
    // the estimates alone make up the spread.
    ReferenceRun Loose(F, X0, Y0, ToleranceDigits - LooseDigitsBelow, StepBudget);
    for (const Extended Target : Points) {
        if (!Tight.Advance(Target, Poll) || !Loose.Advance(Target, Poll)) break;
        Result.Values.push_back(Tight.Values());
        Result.Spread.push_back(ReferenceSpread(Tight, Loose));
    }
    // An Advance that fails can return with fault flags still raised.
    ClearFaults();
    Result.Reached = Result.Values.size();
    return Result;
}

QUORVANE_EXTENDED_NAMESPACE_END
