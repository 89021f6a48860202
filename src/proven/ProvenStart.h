#pragma once
// The true initial values of a typed system, enclosed: each expression of the text (its
// numbers the exact decimals typed, pi and e the true constants) evaluated in intervals.
#include <vector>

#include "Interval.h"
#include "ProvenSolve.h"
#include "SystemText.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// One for each variable, in the order of the equations; Interval::Nothing() where the value
// cannot be enclosed (a function outside its domain on the intervals).
std::vector<Interval> EncloseInitialValues(const TypedSystem& System);

// The system's validated run from its initial values, enclosed, through Points; where its
// right-hand sides have no tape (a function without a recurrence), nothing is proven from x0.
ProvenSolution SolveProvenSystem(const TypedSystem& System, const std::vector<Extended>& Points,
                                 const ProvenSettings& Settings = {});

QUORVANE_EXTENDED_NAMESPACE_END
