/*
 * Every pass goes into the values, while the steps go through a filter into a one-component
 * trajectory of their own.
 */
#include "PlotPasses.h"

PlotPasses::PlotPasses(std::size_t Components, Extended MinimumStep, std::size_t Cap)
    : MinimumStep_(MinimumStep), Values_(Components, Cap), Steps_(1, Cap) {}

void PlotPasses::Add(const PassRecord& Pass) {
    Values_.Add(Pass);
    // The pass at x0 has step 0, so the first test keeps it among the steps.
    if (Pass.Step > 0 && Pass.Step < MinimumStep_) {
        ++ShortLeftOut_;
        return;
    }
    const Extended Step = Pass.Step;
    Steps_.Add(PassRecord{Pass.X, &Step, Pass.Step, Pass.AtMinimumStep});
}

StepSink PlotPasses::Sink() {
    return [this](const PassRecord& Pass) { Add(Pass); };
}
