#pragma once
// The step-doubling integrator of Unit2.h for any system of up to MaxComponents equations,
// evaluated in their written order, with either of two second half steps (Scheme,
// SolveSettings.h). Everything else is SolveInterval's: the tolerance Eps times the half step,
// acceptance, doubling, the cut at X1, at least one pass. The first step is 0.1 cut to the
// interval, so an interval shorter than 0.1 ends at its end, not beyond it.
// From-half only: a step after which the interval would have less than 2^-20 of that step
// left is stretched to the interval's end, so that no closing pass a few units in the last
// place long follows it (from-start keeps the fixed path's steps and bits, closing pass too);
// the minimum step lets through a half step up to 2^-20 longer than itself there, so that a
// stretched step of fixed length (eps 0) is accepted as the steps before it were.
// Faults: after every pass the sticky flags are looked at; a pass that raised one is done
// again with every operation checked, so that the error raised (ESystemFault, SystemFault.h)
// is that of its first faulty operation, with the x of the evaluation or pass it arose in and
// its equation. State then holds the last accepted pass.
// The pass is written once (SystemPass.h), for the extended real, the checked real and the
// writing of its machine code.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "CompiledSystem.h"
#include "Extended.h"
#include "RunLimits.h"
#include "SolveSettings.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr std::size_t MaxComponents = 9;

// What one interval took.
struct IntervalStats {
    std::uint64_t Passes = 0;
    std::uint64_t Rejected = 0;
    // Accepted only because the half step had come down to the minimum step, not because the
    // error was within the tolerance: the accuracy asked for was not reached there.
    std::uint64_t AtMinimumStep = 0;
    // Of the accepted passes but the interval's closing one (the step x moved by); with a
    // single accepted pass, that one's.
    Extended SmallestStep = 0;
    Extended LargestStep = 0;
    // The closing pass's step, shown apart: in from-start it may be a few units in the last
    // place long.
    Extended ClosingStep = 0;
    // Set by the run (SystemRun.h): the interval ended in passes accepted only at the minimum
    // step in a row over which the state's largest magnitude grew more than StuckGrowth times.
    bool EndedStuckAtMinimumStep = false;
};

// One accepted pass: the x reached, the state there (n values, valid during the call), the
// step x moved by, and whether the pass was accepted only by the minimum step. The run's first
// record is x0 with the initial values and a step of 0.
struct PassRecord {
    Extended X;
    const Extended* State;
    Extended Step;
    bool AtMinimumStep;
};
using StepSink = std::function<void(const PassRecord& Pass)>;

// Advances State (F.Size() values) from X0 to X1 with the accuracy, minimum step and scheme of
// Settings under Watch (RunLimits.h), filling Stats with this interval's passes and telling
// OnStep of each accepted pass. Raises EStalled (naming a minimum step of 0 as the likely cause
// when HMin <= 0) once x has stood still for Watch.StallLimit passes.
void SolveSystemInterval(const CompiledSystem& F, const SolveSettings& Settings, Extended X0,
                         Extended X1, Extended* State, PassWatch& Watch, IntervalStats& Stats,
                         const StepSink& OnStep = {});

QUORVANE_EXTENDED_NAMESPACE_END
