#pragma once
// The exponential in 128-bit fixed point that the fast exp, sinh, cosh and tanh share
// (FastExp.cpp).
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

using fixed_point::U128;

using ExpArgument = fixed_point::Argument;

// e^X = V 2^(M - 127), V in Q1.127 (from 0.99 to 1.99) within ExpError units, for
// 2^-66 <= |X| < 2^14; false for other X.
bool FixedExp(const ExpArgument& X, U128& V, int& M);
// Both e^X = V 2^(M - 127) and e^-X = W 2^(-M - 127), W from 0.49 to 1.01, each within
// ExpError units, for a positive X, 2^-66 <= X < 2^14.
bool FixedExpBothWays(const ExpArgument& X, U128& V, U128& W, int& M);
inline constexpr U128 ExpError = U128(1) << 25;

// The same within QuickExpError (2^-76 of the result), in fewer and shorter operations: the
// evaluation to try first, the one above where its rounding test fails.
bool QuickFixedExp(const ExpArgument& X, U128& V, int& M);
bool QuickFixedExpBothWays(const ExpArgument& X, U128& V, U128& W, int& M);
inline constexpr U128 QuickExpError = U128(1) << 51;

QUORVANE_EXTENDED_NAMESPACE_END
