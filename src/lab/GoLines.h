#pragma once
// The Go! run as the windows see it: the lines of each interval as soon as it ends.
#include <functional>
#include <string>

#include "ResultLines.h"
#include "RunLimits.h"
#include "Unit2.h"

// Called after interval [N - 1, N] with its list lines and the state at x = N.
using LinesSink = std::function<void(int N, const IntervalLines& Lines, const SystemState& State)>;

// GoRun (GoRun.h) with the lines of every interval given to OnInterval; errors as GoRun's.
void RunGoLines(const std::string& EpsText, const std::string& HMinText, PassWatch& Watch,
                const LinesSink& OnInterval);
