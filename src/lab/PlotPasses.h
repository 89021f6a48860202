#pragma once
// A run's accepted passes kept for its plots, from x0 on: the values, for each variable's line
// against x and the phase plane (thinned above the cap as Trajectory.h does it, keeping each
// variable's peaks), and the steps apart, for the step against x (thinned the same way on the
// step itself, so that each column's largest and smallest step, and with it a pass at the
// minimum step, stay). No toolkit.
//
//     PlotPasses Kept(Plan.System.Names.size());
//     RunOwnPlan(Plan, Watch, OnRow, true, Kept.Sink());
#include <cstddef>

#include "SystemSolve.h"
#include "Trajectory.h"

// The passes drawn at most, about: a longer run is thinned.
inline constexpr std::size_t PlotPassesCap = 20'000;

class PlotPasses {
public:
    explicit PlotPasses(std::size_t Components, std::size_t Cap = PlotPassesCap);

    void Add(const PassRecord& Pass);
    // A sink that adds to these passes (which must outlive the run).
    StepSink Sink();

    const Trajectory& Values() const { return Values_; }
    // One component a pass: its step (0 at x0).
    const Trajectory& Steps() const { return Steps_; }

private:
    Trajectory Values_, Steps_;
};
