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

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline std::int64_t RoundToInt64(Extended Value) {
    // The unit rounds to nearest with ties to even (InitFloatingPoint sets it, nothing changes
    // it), so its integer store is the rule itself; a truncating conversion would switch the
    // control word twice per call, which the phase portrait cannot afford six times a pass.
    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    // Above 2^63 - 1 only 2^63 - 1/2 is below the limit, and it rounds to 2^63, too large.
    if (!(Value >= -Limit && Value <= Limit - 1)) throw EInvalidOp();  // NaN fails both tests
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    std::int64_t Whole;
    asm("fistpll %0" : "=m"(Whole) : "t"(Value) : "st");
    return Whole;
#else
    return Value.RoundToNearestInteger();
#endif
}

inline std::int64_t AddGuarded(std::int64_t A, std::int64_t B) {
    std::int64_t Sum;
    if (__builtin_add_overflow(A, B, &Sum)) throw EIntOverflow();
    return Sum;
}

inline std::int32_t NarrowToInt32(std::int64_t Value) {
    if (Value < std::numeric_limits<std::int32_t>::min() ||
        Value > std::numeric_limits<std::int32_t>::max())
        throw ERangeError();
    return static_cast<std::int32_t>(Value);
}

std::string IntToText(std::int64_t Value);

QUORVANE_EXTENDED_NAMESPACE_END
