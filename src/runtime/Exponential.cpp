#include "Exponential.h"

#include <cmath>

// The C library's extended exponential already works as required: x * log2(e) is split into
// the nearest integer n and a rest f within 1/2, 2^f is formed as (2^f - 1) + 1 on the unit and
// scaled by 2^n, all in extended precision.
Extended Exp(Extended X)
{
    return std::exp(X);
}
