#include "PlotPasses.h"

PlotPasses::PlotPasses(std::size_t Components, std::size_t Cap)
    : Values_(Components, Cap), Steps_(1, Cap) {}

void PlotPasses::Add(const PassRecord& Pass) {
    Values_.Add(Pass);
    const Extended Step = Pass.Step;
    Steps_.Add(PassRecord{Pass.X, &Step, Pass.Step, Pass.AtMinimumStep});
}

StepSink PlotPasses::Sink() {
    return [this](const PassRecord& Pass) { Add(Pass); };
}
