#include "Rounding.h"

#include <charconv>
#include <limits>

#include "Errors.h"

std::int64_t RoundToInt64(Extended Value)
{
    // The phase portrait rounds six products per pass, so this stays cheap: one range test,
    // one truncating conversion, and an exact look at the fraction for ties to even.
    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    if (!(Value >= -Limit && Value < Limit)) throw EInvalidOp();  // NaN fails both tests
    std::int64_t Whole = static_cast<std::int64_t>(Value);
    // Value - Whole is exact: both lie within one unit of each other below 2^63.
    const Extended Fraction = Value - static_cast<Extended>(Whole);
    const bool Odd = (Whole & 1) != 0;
    int Step = 0;
    if (Fraction > 0.5L || (Fraction == 0.5L && Odd)) Step = 1;
    else if (Fraction < -0.5L || (Fraction == -0.5L && Odd)) Step = -1;
    // 2^63 - 0.5 rounds to 2^63, which no longer fits.
    if (__builtin_add_overflow(Whole, Step, &Whole)) throw EInvalidOp();
    return Whole;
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
