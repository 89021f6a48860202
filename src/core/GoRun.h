#pragma once
// The main window's Go! run without the window: y, z and w at x = 1 ... 101, each unit
// interval continuing from the state the previous one reached.
#include <functional>
#include <string>
#include "RunLimits.h"
#include "Unit2.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr int GoIntervals = 101;

// Called after interval [N - 1, N] with the state at x = N.
using IntervalSink = std::function<void(int N, const SystemState& State)>;

// Converts the accuracy text, then the minimum-step text (with the locale's separator), refuses
// a pair whose intervals can never end (ENeverEnds), then solves [0, 1] ... [100, 101] from
// InitialState under Watch, calling OnInterval after each. Every error ends the run as it
// arises: a conversion error or a refusal before the first interval, a floating-point fault,
// EStalled, or whatever Watch.Poll raises (EAbort to cancel) in the interval under way, whose
// state is then not reported.
void GoRun(const std::string& EpsText, const std::string& HMinText, PassWatch& Watch,
           const IntervalSink& OnInterval);

QUORVANE_EXTENDED_NAMESPACE_END
