#pragma once
// One pixel coordinate of the phase portrait: the state value v times the scale s, rounded to
// the nearest integer (ties to even), plus the offset o, as a 32-bit coordinate.
//   EOverflow     the product leaves the extended range
//   EInvalidOp    the product is not a number or does not fit in 64 bits
//   EIntOverflow  adding the offset overflows 64 bits
//   ERangeError   the coordinate does not fit in 32 bits
#include <cstdint>
#include "Extended.h"

std::int32_t PlotCoordinate(Extended Scale, Extended Value, std::int64_t Offset);
