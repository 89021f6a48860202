#pragma once
// What a run of a typed system is asked to do, in one value: where it starts, where it reports,
// how accurately and by which scheme. The integrator (SystemSolve.h) reads the accuracy, the
// minimum step and the scheme of it; a whole run (SystemRun.h) also its start and its points.
#include <vector>

#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The second half step of a pass (SystemSolve.h):
//  - FromStart: its stages from the pass's starting state, as the fixed system's SolveInterval
//    does (so the built-in system typed as text gives its bits); a scheme of the first order.
//  - FromHalf: a Kutta step from the first half step's result, the textbook scheme, of the
//    third order.
enum class Scheme { FromHalf, FromStart };

struct SolveSettings {
    Extended X0 = 0;  // the initial values' x
    // The output points, each beyond the one before and X0 in the run's direction: above X0
    // (forward) or below it (backward, the mirrored run of MirroredSystem.h).
    std::vector<Extended> Points;
    Extended Eps = 0;   // the accuracy: a pass is accepted when its error < Eps * h/2
    Extended HMin = 0;  // the minimum step: a half step <= HMin is accepted anyway
    Scheme Method = Scheme::FromHalf;
};

QUORVANE_EXTENDED_NAMESPACE_END
