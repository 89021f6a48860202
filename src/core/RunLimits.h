#pragma once
// Inputs for which an integration can never finish, and the bound for those that would take
// too long. Messages are in Russian, for the user.
#include <cstdint>
#include "Errors.h"
#include "Extended.h"

// The run was refused before it started: with this Eps and HMin an interval never ends.
class ENeverEnds : public Exception {
public:
    using Exception::Exception;
};

// A run gave up after its budget of passes.
class ETooManyPasses : public Exception {
public:
    ETooManyPasses();
};

enum class EndlessReason {
    None,
    NoAcceptanceAtAll,    // Eps <= 0 and HMin <= 0: no pass can ever be accepted with a step
    StepDoesNotMoveX,     // Eps <= 0 and the accepted step is lost when added to x
};

// Why integrating every interval between XFrom and XTo with this Eps and HMin can never end,
// or None when it may. Decided exactly, by the integrator's own step halving from 0.1.
EndlessReason WhyEndless(Extended Eps, Extended HMin, Extended XFrom, Extended XTo);

// Raises ENeverEnds with a message naming the reason when WhyEndless is not None.
void RefuseEndlessRun(Extended Eps, Extended HMin, Extended XFrom, Extended XTo);

// The passes one run of the main window may make (about two seconds' work) before it stops.
inline constexpr std::uint64_t RunPassBudget = 10'000'000;
