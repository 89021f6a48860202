#pragma once
// The order a study shows: the slope of log(largest error) against log(passes), fitted by
// least squares over the runs of one sweep and scheme that finished with a known error above
// the rounding floor. Computed in extended precision with correctly rounded logarithms, so
// every platform fits the same slope.
#include <optional>
#include <vector>

#include "Study.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Errors at or below this are rounding, not the scheme's.
inline constexpr const char* StudyErrorFloorText = "1E-14";

// The slope, or none with fewer than three such runs.
std::optional<Extended> FittedSlope(const std::vector<StudyResult>& Results, Sweep Kind,
                                    Scheme Method);

QUORVANE_EXTENDED_NAMESPACE_END
