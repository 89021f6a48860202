#pragma once
// The validated integrator: for each output point a box (an interval for every variable)
// proven to hold the true solution of y' = f(x, y) through every initial state in the given
// box, every rounding directed outwards.
//
// The method (interval Taylor series with Lohner's propagation): a step from x0 to x1 first
// proves by the Picard-Lindelof test that the solution exists on [x0, x1] and stays in a box B
// (Y + [0, h] f([x0, x1], B) within B, Y the box at x0); the solution at x1 is then the Taylor
// polynomial of order p of the box's centre, plus the Jacobian of that polynomial over Y (the
// variational equations' Taylor coefficients, by differentiating the recurrences) times the
// box's offset from its centre (its terms up to an order Q; those above Q are taken over the
// whole box instead of at the centre), plus the Lagrange remainder, the coefficient of order p + 1
// over [x0, x1] and B times h^(p+1). The offset is carried as A r, A an orthogonal matrix from
// the QR factorisation of the propagated one (its columns ordered by the size of their
// edges) and r an interval vector, against the wrapping effect; the inverse of A is enclosed
// rigorously. The step comes from the last coefficients (as Jorba and Zou choose it), times the
// fraction of it that served the step before; halved while the Picard test fails, and shortened
// by its own ratio to the aim while the remainder is too wide.
#include <cstddef>
#include <functional>
#include <vector>

#include "Interval.h"
#include "TaylorTape.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct ProvenSettings {
    int Order = 26;  // p, the Taylor polynomial's
    // Q: the terms up to this order pass through the Jacobian (and Lohner's basis); those
    // above it, some (h / radius)^Q smaller, are taken over the whole box.
    int JacobianOrder = 8;
    // Where a box grows wider than this times its magnitude (or than this where below 1),
    // the run stops: a box that wide proves next to nothing.
    Extended MaxWidth = 1E-3L;
    // The truncation aimed at in a step, relative to the state's magnitude.
    Extended StepTolerance = 1E-22L;
    // The a-priori test may halve a step this many times before the run gives up.
    int Halvings = 30;
};

enum class ProvenStop {
    None,         // every point proven
    TooWide,      // a box grew past MaxWidth
    NoEnclosure,  // the Picard test failed at the smallest step: a singularity, a blow-up
    Undefined,    // a function outside its domain, a division by an interval holding zero
};

struct ProvenSolution {
    // Boxes[K][c]: the box of variable c at Points[K], for the points proven (the first ones).
    std::vector<std::vector<Interval>> Boxes;
    ProvenStop Stop = ProvenStop::None;
    Extended LostFrom = 0;  // where Stop is not None: from this x on nothing is proven
    std::size_t Steps = 0;
};

// From the box Y0 at X0 through Points (increasing, beyond X0); at most MaxSteps steps in all
// (then it stops as NoEnclosure). Poll, when given, hears the x reached after every step and
// may throw (EAbort, to cancel), which ends the run between two steps.
ProvenSolution SolveProven(const TaylorTape& Tape, Extended X0, const std::vector<Interval>& Y0,
                           const std::vector<Extended>& Points, const ProvenSettings& Settings = {},
                           std::size_t MaxSteps = 2'000'000,
                           const std::function<void(Extended X)>& Poll = {});

QUORVANE_EXTENDED_NAMESPACE_END
