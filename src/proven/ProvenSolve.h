#pragma once
// The validated integrator: for each output point a box (an interval for every variable)
// proven to hold the true solution of y' = f(x, y) through every initial state in the given
// box, every rounding directed outwards.
//
// The method (interval Taylor series with Lohner's propagation): a step from x0 to x1 first
// proves by the Picard-Lindelof test of order k that the solution exists on [x0, x1] and stays
// in a box B (Y + sum of [0, h]^j y_j(x0, Y) for j < k + [0, h]^k y_k([x0, x1], B) within B, Y
// the box at x0, y_j the Taylor coefficients; of order 1, Y + [0, h] f([x0, x1], B)); the solution at x1 is then the Taylor
// polynomial of order p of the box's centre, plus the Jacobian of that polynomial over Y (the
// variational equations' Taylor coefficients, by differentiating the recurrences) times the
// box's offset from its centre (its terms up to an order Q; those above Q are taken over the
// whole box instead of at the centre), plus the Lagrange remainder, the coefficient of order p + 1
// over [x0, x1] and B times h^(p+1). The offset is carried as A r, A an orthogonal matrix from
// the QR factorisation of the propagated one (its columns ordered by the size of their
// edges) and r an interval vector, against the wrapping effect; the inverse of A is enclosed
// rigorously. The step comes from the last coefficients (as Jorba and Zou choose it), times the
// fraction of it that served the step before; halved while the Picard test fails, and shortened
// by its own ratio to the aim while the remainder is too wide. Steps run through the output
// points: the box at a point inside a step is that step's polynomial, remainder and Jacobian
// taken at the point (the a-priori box holds the solution over the whole step), so only the
// last point ends a step.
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
    // k, the a-priori box's order: the Taylor polynomial of order k - 1 of the box at x0 over
    // [0, h] plus [0, h]^k times the k-th coefficient over the candidate box (1: the first-order
    // Picard test, Y + [0, h] f(B)). The narrower box it proves makes the remainder over it some
    // five times smaller at the same step (at the defaults 39 steps where the first order took
    // 42); above 4 it gains nothing more.
    int EnclosureOrder = 4;
    // The truncation aimed at in a step, relative to the state's magnitude.
    Extended StepTolerance = 1E-21L;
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

// The a-priori box of the step from the box Y0 at X0 to X0 + H, as a step of SolveProven takes
// it (false where it cannot be proven): it holds the solution over the whole step.
bool AprioriBox(const TaylorTape& Tape, Extended X0, const std::vector<Interval>& Y0, Extended H,
                const ProvenSettings& Settings, std::vector<Interval>& B);

QUORVANE_EXTENDED_NAMESPACE_END
