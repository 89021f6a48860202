#pragma once
// The fast evaluations of the correctly rounded functions, in the extended arithmetic itself
// (the same operations on both forms of the type, so the same bits): each gives the result
// when its rounding test decides it, false otherwise (outside its range, or too close to a
// midpoint between two extended values), leaving the rest to the exact path.
#include "Extended.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

bool FastExp(fixed_point::Argument X, Extended& Result);
bool FastLn(fixed_point::Argument X, Extended& Result);
bool FastSin(fixed_point::Argument X, Extended& Result);
bool FastCos(fixed_point::Argument X, Extended& Result);
bool FastTan(fixed_point::Argument X, Extended& Result);
bool FastAtan(fixed_point::Argument X, Extended& Result);
bool FastSinh(fixed_point::Argument X, Extended& Result);
bool FastCosh(fixed_point::Argument X, Extended& Result);
bool FastTanh(fixed_point::Argument X, Extended& Result);

QUORVANE_EXTENDED_NAMESPACE_END
