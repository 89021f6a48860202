#include "Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Errors.h"

std::int64_t RoundToInt64(Extended Value)
{
    if (!std::isfinite(Value)) throw EInvalidOp();
    // Every integer below 2^64 and every difference Value - trunc(Value) is exact in the
    // extended format, so ties to even are decided exactly and in any rounding mode.
    Extended Whole = std::truncl(Value);
    const Extended Fraction = std::fabs(Value - Whole);
    if (Fraction > 0.5L || (Fraction == 0.5L && std::fmod(Whole, 2.0L) != 0.0L))
        Whole += Value < 0.0L ? -1.0L : 1.0L;

    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    if (!(Whole >= -Limit && Whole < Limit)) throw EInvalidOp();
    return static_cast<std::int64_t>(Whole);
}

std::int64_t AddGuarded(std::int64_t A, std::int64_t B)
{
    std::int64_t Sum;
    if (__builtin_add_overflow(A, B, &Sum)) throw EIntOverflow();
    return Sum;
}

std::int32_t NarrowToInt32(std::int64_t Value)
{
    if (Value < std::numeric_limits<std::int32_t>::min() ||
        Value > std::numeric_limits<std::int32_t>::max())
        throw ERangeError();
    return static_cast<std::int32_t>(Value);
}

std::string IntToText(std::int64_t Value)
{
    char Text[24];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
    return std::string(Text, Result.ptr);
}
