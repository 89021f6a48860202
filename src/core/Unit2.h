#pragma once
// The equation system and the step-doubling integrator.
//
//   y' = (w - 0.5) y - z,   z' = (w - 0.5) z + y,   w' = w - (y^2 + z^2 + w^2)
//
// SolveInterval advances State from X0 to X1 with Kutta's third-order formulas. Every pass makes
// one step of length h and two half steps and accepts the pass when the two estimates agree
// within Eps * h/2, or when the half step is no longer than HMin. Contract:
//  - State is updated in place, and only by accepted passes (to the two-half-step estimate);
//  - the step starts at 0.1 on every call; at least one pass is made, also when X1 <= X0;
//  - the observer, when given, is called after every pass, accepted or rejected, with the
//    position and state as they then stand; never before the first pass;
//  - a floating-point fault (EOverflow, EInvalidOp) or an error of the observer ends the call,
//    leaving State at the last accepted pass;
//  - nothing is checked: inputs for which the loop cannot end are the caller's business
//    (see RunLimits.h).
#include <cstdint>
#include <functional>
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct SystemState {
    Extended Y;
    Extended Z;
    Extended W;
};

extern const SystemState InitialState;  // (0.2676, 0.1442, 0.5591)

Extended DerivY(Extended X, Extended Y, Extended Z, Extended W);
Extended DerivZ(Extended X, Extended Y, Extended Z, Extended W);
Extended DerivW(Extended X, Extended Y, Extended Z, Extended W);

using StepObserver = std::function<void(Extended X, const SystemState& State)>;

void SolveInterval(Extended X0, Extended X1, SystemState& State, Extended HMin, Extended Eps,
                   const StepObserver& Observer = {});

struct PassWatch;

// The same integration under a watch (RunLimits.h): every pass is counted in Watch.Passes;
// after the observer, every Watch.PollEvery-th pass of the run calls Watch.Poll with x and the
// step the next pass starts from; once x has not changed for Watch.StallLimit passes in a row
// the call raises EStalled. Either way the call ends after a whole pass, State holding the last
// accepted one. Without a stall and with a poll that returns, the passes and the result are
// those of the plain form.
void SolveInterval(Extended X0, Extended X1, SystemState& State, Extended HMin, Extended Eps,
                   PassWatch& Watch, const StepObserver& Observer = {});

QUORVANE_EXTENDED_NAMESPACE_END
