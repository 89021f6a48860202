#pragma once
// The true values of a typed system's constants and initial values, enclosed, and its validated
// run from them: each expression of the text (its numbers the exact decimals typed, pi and e
// the true constants, a named constant the true value of its own expression) evaluated in
// intervals. A decimal that is an extended real itself (0, 2, 0.5) is a point; one that is not
// (0.1) the two extended reals around it; a named constant, however many operations make it,
// the enclosure of its expression, so that no rounding of the value the run uses is taken for
// the true one.
#include <functional>
#include <vector>

#include "Expression.h"
#include "Interval.h"
#include "ProvenSolve.h"
#include "SystemText.h"
#include "TaylorTape.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The named constants' true values, in the order of System.ConstantExpressions; a constant
// that cannot be enclosed (a function outside its domain on the intervals) is
// Interval::Nothing(), and so is every constant that reads it.
std::vector<Interval> EncloseNamedConstants(const TypedSystem& System);

// The true value of an expression without variables (x = 0), its named constants Named's.
Interval EncloseConstantExpression(const ExpressionTree& Tree, const std::vector<Interval>& Named);

// Tape (made of a program compiled from Trees) with the bounds of its constants: each the hull
// of the enclosures of the numbers of Trees with its value (Program::AddConstant keeps one
// constant for equal values); the program's own constant 1 (of a negative power) exact.
TaylorTape WithTrueConstants(const TaylorTape& Tape, const std::vector<ExpressionTree>& Trees,
                             const std::vector<Interval>& Named);

// One for each variable, in the order of the equations; Interval::Nothing() where the value
// cannot be enclosed.
std::vector<Interval> EncloseInitialValues(const TypedSystem& System);

// The system's validated run from its initial values, enclosed, through Points; where its
// right-hand sides have no tape (a function without a recurrence), nothing is proven from x0.
// Points below x0 (a run backwards) are proven on the mirrored system u' = -f(-t, u)
// (MirroredSystem.h) from t = -x0 through -Points: its negations are exact, so its true
// solution is y(-t) itself, and its boxes are those of y at the points; LostFrom is an x.
// Poll as SolveProven's.
ProvenSolution SolveProvenSystem(const TypedSystem& System, const std::vector<Extended>& Points,
                                 const ProvenSettings& Settings = {},
                                 const std::function<void(Extended X)>& Poll = {});

QUORVANE_EXTENDED_NAMESPACE_END
