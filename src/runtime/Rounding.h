#pragma once
// Integer rules of the program: rounding a real to a signed 64-bit integer (ties to even,
// EInvalidOp for NaN or out of range), guarded addition (EIntOverflow), narrowing to 32 bits
// (ERangeError) and the plain decimal integer text.
#include <cstdint>
#include <string>
#include "Extended.h"

std::int64_t RoundToInt64(Extended Value);
std::int64_t AddGuarded(std::int64_t A, std::int64_t B);
std::int32_t NarrowToInt32(std::int64_t Value);
std::string IntToText(std::int64_t Value);
