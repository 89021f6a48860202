#pragma once
// The fast evaluations of the correctly rounded functions, in the extended arithmetic itself
// (the same operations on both forms of the type, so the same bits): each gives the result
// when its rounding test decides it, false otherwise (outside its range, or too close to a
// midpoint between two extended values), leaving the rest to the exact path.
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

bool FastExp(Extended X, Extended& Result);
bool FastLn(Extended X, Extended& Result);

QUORVANE_EXTENDED_NAMESPACE_END
