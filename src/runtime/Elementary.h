#pragma once
// The elementary functions of the extended real, each correctly rounded: the result is the
// extended value nearest to the true one (ties to even), with denormals, over the whole domain,
// the same bits for both forms of the type. Faults as the arithmetic has them with every
// exception masked: an invalid operation, a division by zero or an overflow raises its sticky
// flag and gives the IEEE result (a NaN, an infinity); nothing is thrown.
//
// (Exp, the example window's exponential, is another function: Exponential.h.)
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Square root: -0 for -0, invalid operation and the default NaN below zero.
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The unit's square root is rounded exactly once at the precision control's 64 bits; inline,
// since the call would cost as much as the instruction.
inline Extended Sqrt(Extended X) {
    asm("fsqrt" : "+t"(X));
    return X;
}
#else
Extended Sqrt(Extended X);
#endif

// e^X; overflow above the range, denormals and zero below it.
Extended RoundedExp(Extended X);
// Natural logarithm: invalid operation below zero, division by zero (-inf) at zero.
Extended RoundedLn(Extended X);
// The circular functions of X in radians, reduced exactly for every finite X; invalid
// operation for an infinity.
Extended RoundedSin(Extended X);
Extended RoundedCos(Extended X);
Extended RoundedTan(Extended X);
Extended RoundedAtan(Extended X);
// The hyperbolic functions: overflow where the result leaves the range.
Extended RoundedSinh(Extended X);
Extended RoundedCosh(Extended X);
Extended RoundedTanh(Extended X);

// How many calls in this thread went to the exact evaluation: the fast one could not decide
// the rounding, or has none for the argument (for the benchmarks and their figures).
unsigned long ElementarySlowPaths();

QUORVANE_EXTENDED_NAMESPACE_END
