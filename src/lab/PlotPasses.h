#pragma once
// A run's accepted passes kept for its plots, from x0 on: the values, for each variable's line
// against x and the phase plane (thinned above the cap as Trajectory.h does it, keeping each
// variable's peaks), and the steps apart, for the step against x (thinned the same way on the
// step itself, so that each column's largest and smallest step, and with it a pass at the
// minimum step, stay). No toolkit.
//
// A pass shorter than the minimum step is one cut short to end at an output point (the
// interval's closing pass, in the scheme of the main window a few units in the last place long):
// it stays among the values but is left out of the steps, as the stats show it apart, so that
// the step plot's axis shows the steps the run chose.
//
//     PlotPasses Kept(Plan.System.Names.size(), Plan.Settings.HMin);
//     RunOwnPlan(Plan, Watch, OnRow, true, Kept.Sink());
#include <cstddef>
#include <cstdint>

#include "SystemSolve.h"
#include "Trajectory.h"

// The passes drawn at most, about: a longer run is thinned.
inline constexpr std::size_t PlotPassesCap = 20'000;

class PlotPasses {
public:
    explicit PlotPasses(std::size_t Components, Extended MinimumStep = 0,
                        std::size_t Cap = PlotPassesCap);

    void Add(const PassRecord& Pass);
    // A sink that adds to these passes (which must outlive the run).
    StepSink Sink();

    const Trajectory& Values() const { return Values_; }
    // One component a pass: its step (0 at x0).
    const Trajectory& Steps() const { return Steps_; }
    // The closing passes shorter than the minimum step, left out of Steps().
    std::uint64_t ShortLeftOut() const { return ShortLeftOut_; }

private:
    Extended MinimumStep_;
    Trajectory Values_, Steps_;
    std::uint64_t ShortLeftOut_ = 0;
};
