#pragma once
// Integer rules of the program: rounding a real to a signed 64-bit integer (ties to even,
// EInvalidOp for NaN or out of range), guarded addition (EIntOverflow), narrowing to 32 bits
// (ERangeError) and the plain decimal integer text. The first three are inline: the phase
// portrait applies them six times per pass of the integrator.
#include <cstdint>
#include <limits>
#include <string>
#include "Errors.h"
#include "Extended.h"

inline std::int64_t RoundToInt64(Extended Value)
{
    // One range test, one store of the unit's own rounding (no switch of the control word, as a
    // truncating conversion needs), and an exact look at the rest, so ties go to even in any
    // rounding mode.
    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    // Above 2^63 - 1 only 2^63 - 1/2 is below the limit, and it rounds to 2^63, too large.
    if (!(Value >= -Limit && Value <= Limit - 1)) throw EInvalidOp();  // NaN fails both tests
    std::int64_t Whole;
    asm("fistpll %0" : "=m"(Whole) : "t"(Value) : "st");
    // Whole lies within one of Value, and both are below 2^63: the rest is exact.
    const Extended Rest = Value - static_cast<Extended>(Whole);
    const bool Odd = (Whole & 1) != 0;
    int Step = 0;
    if (Rest > 0.5L || (Rest == 0.5L && Odd)) Step = 1;
    else if (Rest < -0.5L || (Rest == -0.5L && Odd)) Step = -1;
    if (__builtin_add_overflow(Whole, Step, &Whole)) throw EInvalidOp();
    return Whole;
}

inline std::int64_t AddGuarded(std::int64_t A, std::int64_t B)
{
    std::int64_t Sum;
    if (__builtin_add_overflow(A, B, &Sum)) throw EIntOverflow();
    return Sum;
}

inline std::int32_t NarrowToInt32(std::int64_t Value)
{
    if (Value < std::numeric_limits<std::int32_t>::min() ||
        Value > std::numeric_limits<std::int32_t>::max())
        throw ERangeError();
    return static_cast<std::int32_t>(Value);
}

std::string IntToText(std::int64_t Value);
