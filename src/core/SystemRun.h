#pragma once
// A run of any system over its output points, as Go! runs the fixed one: one call of
// SolveSystemInterval per interval [x(k-1), x(k)], the step starting at 0.1 each time and the
// state running on from one interval to the next.
#include <functional>
#include <vector>

#include "SystemSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Called after interval K (from 0) with the point reached, the state there and what the
// interval took.
using PointSink = std::function<void(std::size_t K, Extended X, const Extended* State,
                                     const IntervalStats& Stats)>;

// Refuses a run that can never end (ENeverEnds, RunLimits.h), then solves every interval
// from (X0, Initial) under Watch. Every error ends the run where it arises; the interval under
// way is not reported.
void RunSystem(const RightHandSides& F, Scheme Method, Extended X0,
               const std::vector<Extended>& Initial, const std::vector<Extended>& Points,
               Extended Eps, Extended HMin, PassWatch& Watch, const PointSink& OnPoint);

QUORVANE_EXTENDED_NAMESPACE_END
