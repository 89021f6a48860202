#pragma once
// One run of the reference integrator at one tolerance, carried on from output point to output
// point as its caller asks: the reference solution and the judge of a run's digits are made of
// such runs at different tolerances.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Extended.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class ReferenceRun {
public:
    // Controls each component's local error against Tol + Tol * |y| with Tol = 10^-Digits
    // (3 ... 27) and stops after StepBudget trial steps (accepted and rejected).
    ReferenceRun(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0, int Digits,
                 std::size_t StepBudget);
    ~ReferenceRun();
    ReferenceRun(ReferenceRun&&) noexcept;

    // Integrates on to Target, landing on it exactly; false, now and on every later call, when
    // the run cannot get there: Target not beyond the point reached, a stall (the step lost
    // below the spacing of x), the budget, or a derivative at the start that faults or is not
    // finite. A trial step that faults or leaves a non-finite value is only rejected, as the
    // step may have been too long. Poll, when given, is called now and then and may throw
    // (EAbort) to cancel; the exception passes through. Uses and clears the fault flags.
    bool Advance(Extended Target, const std::function<void()>& Poll);

    const std::vector<Extended>& Values() const { return Y_; }  // at the point reached
    // The sum of the magnitudes of the local error estimates of every step so far.
    const std::vector<Extended>& Estimates() const { return Sum_; }

private:
    using State = std::vector<Extended>;
    struct Stepper;  // the integrator's own, kept from step to step with its buffers
    void System(const State& Y, State& D, Extended X) const;

    const RightHandSides* F_;
    Extended Tol_;
    std::size_t Budget_;
    std::unique_ptr<Stepper> Kutta_;
    Extended X_;
    Extended H_ = 0;  // the next step's length; 0 until the first point is known
    std::size_t Trials_ = 0;
    bool Stopped_ = false;
    State Y_, D_, Sum_, Next_, NextD_, Whole_, Mid_, MidD_, Error_;
};

QUORVANE_EXTENDED_NAMESPACE_END
