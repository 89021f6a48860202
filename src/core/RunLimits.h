#pragma once
// Inputs for which an integration can never finish: those refused before a run, and the watch
// that stops a run whose step no longer moves x and lets its caller look in now and then (for
// the time, or a cancel request). Messages are in Russian, for the user.
#include <cstdint>
#include <functional>
#include <string>
#include "Errors.h"
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The run was refused before it started: with this Eps and HMin an interval never ends.
class ENeverEnds : public Exception {
public:
    using Exception::Exception;
};

// What a stalled run's message advises by default.
inline constexpr const char* StalledAdvice = "Задайте больший мин. шаг";

// A run stopped in [X0, X1] because x stood still near X for too many passes.
class EStalled : public Exception {
public:
    EStalled(Extended X0, Extended X1, Extended X, const std::string& Advice = StalledAdvice);

    // The interval and the x as given, and the advice: what a backward run (SystemRun.cpp) makes
    // the same message of, in x.
    Extended X0() const { return X0_; }
    Extended X1() const { return X1_; }
    Extended X() const { return X_; }
    const std::string& Advice() const { return Advice_; }

private:
    Extended X0_, X1_, X_;
    std::string Advice_;
};

enum class EndlessReason {
    None,
    NoAcceptanceAtAll,  // Eps <= 0 and HMin <= 0: no pass can ever be accepted with a step
    StepDoesNotMoveX,   // Eps <= 0 and the accepted step is lost when added to x
};

// Why integrating every interval between XFrom and XTo with this Eps and HMin can never end,
// or None when it may. Decided exactly, by the integrator's own step halving from 0.1.
EndlessReason WhyEndless(Extended Eps, Extended HMin, Extended XFrom, Extended XTo);

// Raises ENeverEnds with a message naming the reason when WhyEndless is not None.
void RefuseEndlessRun(Extended Eps, Extended HMin, Extended XFrom, Extended XTo);

// Passes in a row without a change of x after which a run counts as stalled.
//
// Runs that finish never come near it: over a sweep of 1,053 accuracy/minimum-step pairs (27
// accuracies from 1 down to 6.7E-4942, zero and negative, against 39 minimum steps from 0 to
// 10), the 331 runs that completed all 101 intervals stood still for at most 12 passes in a
// row. The longest wait a run that still moves on can have is the halving of the step from 0.1
// down into the denormals before the minimum-step test accepts it: about 16,400 rejected passes
// (16,407 measured with a minimum step of 1E-4940). Stalled runs, in turn, stand still for
// millions of passes. 100,000 is six times that longest halving and costs about 25 ms.
inline constexpr std::uint64_t StallPassLimit = 100'000;

// How often a watched run calls its poll: rare enough to cost nothing per pass, often enough
// (about a millisecond of work) for a responsive cancel.
inline constexpr std::uint64_t DefaultPollEvery = 4096;

// Shared by the calls of one run (see the watched SolveInterval in Unit2.h).
struct PassWatch {
    // Called with the position reached and the step the next pass starts from, after every
    // PollEvery-th pass of the run (counted over all the calls sharing the watch); it may throw,
    // EAbort to cancel. Empty: never called.
    std::function<void(Extended X, Extended H)> Poll;
    std::uint64_t PollEvery = DefaultPollEvery;
    // A call raises EStalled once x has not changed for this many passes in a row (at least 1).
    std::uint64_t StallLimit = StallPassLimit;
    // Passes made so far by the calls sharing the watch.
    std::uint64_t Passes = 0;
};

// The watch over the passes of one interval, written once for the fixed system's loop
// (Unit2.cpp) and any system's (SystemSolve.cpp): the count, the stall stop and the poll, which
// falls on every PollEvery-th pass of the whole run, not of the interval.
class IntervalWatch {
public:
    // Advice: what the stall's message advises.
    IntervalWatch(PassWatch& Watch, Extended X0, Extended X1, const char* Advice = StalledAdvice)
        : Watch_(Watch), X0_(X0), X1_(X1), Advice_(Advice) {
        if (Watch.PollEvery != 0 && Watch.Poll)
            NextPoll_ = (Watch.Passes / Watch.PollEvery + 1) * Watch.PollEvery;
    }

    // After a pass that went from XBefore to X with H the next step: true when it polled.
    bool Passed(Extended XBefore, Extended X, Extended H) {
        ++Watch_.Passes;
        Still_ = X == XBefore ? Still_ + 1 : 0;
        if (Still_ >= Watch_.StallLimit) throw EStalled(X0_, X1_, X, Advice_);
        if (Watch_.Passes != NextPoll_) return false;
        NextPoll_ += Watch_.PollEvery;
        Watch_.Poll(X, H);
        return true;
    }

private:
    PassWatch& Watch_;
    Extended X0_, X1_;
    const char* Advice_;
    std::uint64_t NextPoll_ = UINT64_MAX, Still_ = 0;
};

QUORVANE_EXTENDED_NAMESPACE_END
