#pragma once
// How the correctly rounded functions of Elementary.h are put together: each file Fast*.cpp
// has the fast evaluation of its functions, in the extended arithmetic itself (the same
// operations on both forms of the type, so the same bits), which gives the result when its
// rounding test decides it and false otherwise (outside its range, a NaN or an encoding the
// unit rejects, or too close to a midpoint between two extended values), leaving the rest to
// the exact path. The argument comes as its fields (fixed_point::Argument).
#include "ExactElementary.h"
#include "Extended.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// F(X) where the fast evaluation gave up: the arithmetic's NaN rules for NaNs and the
// encodings the unit rejects, the exact evaluation with its faults raised otherwise
// (Elementary.cpp).
Extended ElementaryFallback(ElementaryFunction F, Extended X);

// A function of Elementary.h: Fast where it decides, ElementaryFallback elsewhere. Each is
// defined beside its fast evaluation, so that the fast one is inlined into it.
template <bool (*Fast)(fixed_point::Argument, Extended&)>
inline Extended Evaluate(ElementaryFunction F, Extended X) {
    Extended Result;
    if (Fast(fixed_point::Argument(X), Result)) return Result;
    return ElementaryFallback(F, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
