#pragma once
// One pixel coordinate of the phase portrait: the state value v times the scale s, rounded to
// the nearest integer (ties to even), plus the offset o, as a 32-bit coordinate.
//   EOverflow     the product leaves the extended range
//   EInvalidOp    the product is not a number or does not fit in 64 bits
//   EIntOverflow  adding the offset overflows 64 bits
//   ERangeError   the coordinate does not fit in 32 bits
// Inline: the drawing computes six per pass of the integrator.
#include <cmath>
#include <cstdint>

#include "Errors.h"
#include "Extended.h"
#include "Rounding.h"

inline std::int32_t PlotCoordinate(Extended Scale, Extended Value, std::int64_t Offset) {
    const Extended p = Scale * Value;
    // The arithmetic runs masked, so a product of finite numbers that overflows comes out
    // infinite; telling it by value keeps the sticky flags out of the drawing's hot path.
    if (IsInf(p) && IsFinite(Scale) && IsFinite(Value)) throw EOverflow();
    const std::int64_t r = RoundToInt64(p);
    const std::int64_t q = AddGuarded(r, Offset);
    return NarrowToInt32(q);
}
