#pragma once
// One run of the Taylor-series reference integrator at one tolerance, carried on from output
// point to output point as its caller asks, like ReferenceRun (src/reference) whose place it
// takes where it can: the error columns' reference made of a pair of such runs.
//
// The method: at each step the Taylor coefficients of the solution to order p (TaylorSeries.h,
// in the extended type), p from the tolerance as Jorba and Zou choose it, p = ceil(Digits *
// ln(10) / 2) + 1 held to 15 ... 30; the step from the last two coefficients, the radius of
// convergence rho estimated as min over k = p-1, p of (1 / m_k)^(1/k), m_k the largest
// |y_(c,k)| / (1 + |y_c|), and the step rho * exp(-2 - 0.7 / (p - 1)), so that the terms left
// out are about Tol times e^-2 of the value; the step cut to land on each output point
// exactly. Each step's local error estimate is the size of its last two terms,
// |y_(c,p-1)| h^(p-1) + |y_(c,p)| h^p. The powers are RoundedExp and RoundedLn of the runtime,
// so that the steps, and every bit of the run, are the same on every path.
#include <cstddef>
#include <functional>
#include <vector>

#include "Extended.h"
#include "TaylorSeries.h"
#include "TaylorTape.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class TaylorRun {
public:
    // Tol = 10^-Digits (3 ... 27); stops after StepBudget steps. The tape is kept by reference.
    TaylorRun(const TaylorTape& Tape, Extended X0, const std::vector<Extended>& Y0, int Digits,
              std::size_t StepBudget);

    // Integrates on to Target, landing on it exactly; false, now and on every later call, when
    // the run cannot get there: Target not beyond the point reached, a stall (the step lost
    // below the spacing of x), the budget, or coefficients that fault or are not finite (a
    // singularity, |a| at a zero of a, an overflow). Poll, when given, is called now and then
    // and may throw (EAbort) to cancel; the exception passes through. Uses and clears the
    // fault flags.
    bool Advance(Extended Target, const std::function<void()>& Poll);

    const std::vector<Extended>& Values() const { return Y_; }  // at the point reached
    // The sum of the local error estimates of every step so far, per component.
    const std::vector<Extended>& Estimates() const { return Sum_; }
    int Order() const { return Order_; }
    std::size_t Steps() const { return Steps_; }

    // The order for a tolerance of 10^-Digits.
    static int OrderFor(int Digits);

private:
    bool Step(Extended Target, bool& Landed);

    int Order_;
    std::size_t Budget_;
    TaylorSeries<Extended> Series_;
    Extended X_;
    Extended StepFactor_;  // exp(-2 - 0.7 / (p - 1))
    std::size_t Steps_ = 0;
    bool Stopped_ = false;
    std::vector<Extended> Y_, Sum_, Coefficients_;
};

QUORVANE_EXTENDED_NAMESPACE_END
