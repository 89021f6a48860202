#pragma once
// A run of any system over its output points, as Go! runs the fixed one: one call of
// SolveSystemInterval per interval [x(k-1), x(k)], the step starting at 0.1 each time and the
// state running on from one interval to the next.
//
// A runaway (a blow-up such as y' = y^2 near x = 1, or a pole stepped over as 1/(x - 0.5)):
// the run ends with ERunaway (SystemFault.h) at the x of a pass accepted only by the minimum
// step after which the largest magnitude of the state is more than RunawayGrowth times what it
// was (at least 1) when the passes at the minimum step in a row began, or at the last
// RunawayWindow-th of them, within an x-span of at most RunawaySpan: values growing by six
// orders within at most twice that many passes, all at the minimum step, over at most a unit
// of x. An exponential would need a rate of 13.8 to grow so much within a unit, y' = y takes
// 13.8 units (at a minimum step of 0.1, as in the study's fixed steps, or 0.001, alike).
//
// Growth too short of a runaway to end the run, at its end: an interval that ends in passes
// accepted only at the minimum step in a row, over which the largest magnitude of the state
// (at least 1) grew more than StuckGrowth times, has IntervalStats::EndedStuckAtMinimumStep:
// y' = y^2, y(0) = 1 up to the pole at x = 1 itself prints about 6.7E6 with the accuracy
// missed by far, where a system whose minimum step merely decides its steps (the built-in one
// from the start) stays bounded and is not marked, nor is a run with eps = 0 (fixed steps).
#include <cstdint>
#include <functional>
#include <vector>

#include "SystemSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr double RunawayGrowth = 1e6;
inline constexpr std::uint64_t RunawayWindow = 1000;
inline constexpr double RunawaySpan = 1;
inline constexpr double StuckGrowth = 1e3;

// Called after interval K (from 0) with the point reached, the state there and what the
// interval took.
using PointSink = std::function<void(std::size_t K, Extended X, const Extended* State,
                                     const IntervalStats& Stats)>;

// Raises ENeverEnds (RunLimits.h) where a run with these settings can never end: no pass can be
// accepted, the step at the minimum cannot move x, or output points coincide in the extended
// format with x0 or with each other. RunSystem asks it first; a front end may ask it before
// it prints anything, to place the message at the setting that causes it.
void RefuseEndlessSystemRun(const SolveSettings& Settings);

// Refuses a run that can never end (ENeverEnds, RunLimits.h: also output points that coincide
// in the extended format with x0 or with each other), then solves every interval from
// (Settings.X0, Initial) under Watch, telling OnStep of x0 and of every accepted pass. Every
// error ends the run where it arises; the points before it have been reported, the interval
// under way is not.
void RunSystem(const CompiledSystem& F, const SolveSettings& Settings,
               const std::vector<Extended>& Initial, PassWatch& Watch, const PointSink& OnPoint,
               const StepSink& OnStep = {});

QUORVANE_EXTENDED_NAMESPACE_END
