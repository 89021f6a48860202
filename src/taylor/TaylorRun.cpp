/*
 * Carries a solution from one output point to the next by Taylor steps whose length comes from the
 * coefficients themselves. Advance repeats Step, which expands the solution at X_ and Y_, picks a
 * length, sums the series into Y_ and adds the error estimate to Sum_. A failure sets Stopped_,
 * which nothing resets, so targets must be asked for in increasing order and a stopped run stays
 * stopped.
 */
#include "TaylorRun.h"

#include "Elementary.h"
#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

constexpr int LowestOrder = 15, HighestOrder = 30;
constexpr std::size_t PollEvery = 64;

bool AllFinite(const std::vector<Extended>& Values) {
    for (const Extended& V : Values)
        if (!IsFinite(V)) return false;
    return true;
}

// S^N by squaring, from the lowest bit of N up: each product rounded once, in this order.
Extended PowerOf(Extended S, int N) {
    Extended Result = 1, Square = S;
    for (; N > 0; N /= 2) {
        if (N % 2 == 1) Result = Result * Square;
        // The last squaring would go unused, and its overflow could raise a fault that makes Step
        // refuse a good result.
        if (N > 1) Square = Square * Square;
    }
    return Result;
}

}  // namespace

// For 20 digits, (23025860 + 999999) / 1000000 gives 24, so the order is 25. Up to 12 digits the
// result is 15, and from 25 digits on it is 30.
int TaylorRun::OrderFor(int Digits) {
    // ceil(Digits * ln(10) / 2) + 1 in integers: ln(10) / 2 = 1.151292...
    const int Order = (Digits * 1151293 + 999999) / 1000000 + 1;
    return Order < LowestOrder ? LowestOrder : Order > HighestOrder ? HighestOrder : Order;
}

TaylorRun::TaylorRun(const TaylorTape& Tape, Extended X0, const std::vector<Extended>& Y0,
                     int Digits, std::size_t StepBudget)
    : Order_(OrderFor(Digits < 3    ? 3
                      : Digits > 27 ? 27
                                    : Digits)),
      Budget_(StepBudget),
      Series_(Tape, Order_),
      X_(X0),
      Y_(Y0),
      Sum_(Y0.size()),
      Coefficients_(Y0.size() * static_cast<std::size_t>(Order_ + 1)) {
    StepFactor_ = RoundedExp(-(Extended(2) + Extended(7) / Extended(10 * (Order_ - 1))));
    Stopped_ = Y0.size() != Tape.Equations() || !IsFinite(X0) || !AllFinite(Y0);
}

bool TaylorRun::Step(Extended Target, bool& Landed) {
    const std::size_t N = Y_.size();
    const std::size_t W = static_cast<std::size_t>(Order_) + 1;
    ClearFaults();
    Series_.Coefficients(X_, Y_.data(), Order_, Coefficients_.data());
    // Checked before X_ and Y_ change, so a bad expansion leaves the last point's values in place.
    if (FaultRaised() || !AllFinite(Coefficients_)) return false;

    // The largest log of (1 / m_k)^(1/k) that both of the last two coefficients allow.
    bool Bounded = false;
    Extended LogRadius = 0;
    for (const int K : {Order_ - 1, Order_}) {
        Extended M = 0;
        for (std::size_t C = 0; C < N; ++C) {
            const Extended Part = Abs(Coefficients_[C * W + static_cast<std::size_t>(K)]) /
                                  (Extended(1) + Abs(Y_[C]));
            if (Part > M) M = Part;
        }
        // A zero coefficient sets no limit and has no logarithm. Looking at two neighbouring
        // orders still finds a bound where every other term vanishes, as for a sine at 0.
        if (M == Extended(0)) continue;
        const Extended Log = -RoundedLn(M) / Extended(K);
        if (!Bounded || Log < LogRadius) LogRadius = Log;
        Bounded = true;
    }
    // With both last coefficients zero the series ends before them: the step is any.
    const Extended H = Bounded ? RoundedExp(LogRadius) * StepFactor_ : Target - X_;
    Landed = !(X_ + H < Target);
    const Extended S = Landed ? Target - X_ : H;
    // Target itself is taken, since X_ + S may round to a neighbour of it.
    const Extended NextX = Landed ? Target : X_ + S;
    if (!(NextX > X_)) return false;

    // Horner's rule from the highest order down, and the last two terms' size.
    const Extended Last = PowerOf(S, Order_ - 1);
    for (std::size_t C = 0; C < N; ++C) {
        const Extended* Y = Coefficients_.data() + C * W;
        Extended V = Y[W - 1];
        for (std::size_t K = W - 1; K-- > 0;) V = V * S + Y[K];
        Y_[C] = V;
        // S^(p-1) is factored out of both terms, so one power serves every component.
        const Extended Estimate = (Abs(Y[W - 2]) + Abs(Y[W - 1]) * S) * Last;
        Sum_[C] = Sum_[C] + Estimate;
    }
    X_ = NextX;
    return !FaultRaised() && AllFinite(Y_);
}

bool TaylorRun::Advance(Extended Target, const std::function<void()>& Poll) {
    if (Stopped_ || !(Target > X_)) return !(Stopped_ = true);
    bool Landed = false;
    while (!Landed) {
        // The budget covers the whole run, not one call, and a step that fails counts too.
        if (Steps_ == Budget_) return !(Stopped_ = true);
        if (Poll && Steps_ % PollEvery == 0) Poll();
        ++Steps_;
        if (!Step(Target, Landed)) {
            ClearFaults();
            return !(Stopped_ = true);
        }
    }
    ClearFaults();
    return true;
}

QUORVANE_EXTENDED_NAMESPACE_END
