#include "Exponential.h"

#include <cmath>

#include "ExactConversion.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The C library's extended exponential already works as required: x * log2(e) is split into
// the nearest integer n and a rest f within 1/2, 2^f is formed as (2^f - 1) + 1 on the unit and
// scaled by 2^n, all in extended precision.
// The software extended real has no such library: its exponential is rounded exactly, which
// is within the same error.
Extended Exp(Extended X) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    return std::exp(X);
#else
    return ExactExp(X);
#endif
}

QUORVANE_EXTENDED_NAMESPACE_END
