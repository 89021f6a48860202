#pragma once
// One pixel coordinate of the phase portrait: the state value v times the scale s, rounded to
// the nearest integer (ties to even), plus the offset o, as a 32-bit coordinate.
//   EOverflow     the product leaves the extended range
//   EInvalidOp    the product is not a number or does not fit in 64 bits
//   EIntOverflow  adding the offset overflows 64 bits
//   ERangeError   the coordinate does not fit in 32 bits
// Inline: the drawing computes five per pass of the integrator.
#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace PlotCoordinateDetail {

// Biased exponent of 2^20: a normal value below it has |v| < 2^20.
inline constexpr unsigned ModestExponentLimit = 16383u + 20u;

// True when Value is a normal number (explicit integer bit set) with |Value| < 2^20, read from
// its bits alone: significand in bytes 0-7, sign and biased exponent in bytes 8-9, in either
// form of the extended real.
inline bool IsModestNormal(const Extended& Value) {
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, &Value, sizeof Significand);
    std::memcpy(&SignExponent, reinterpret_cast<const unsigned char*>(&Value) + 8,
                sizeof SignExponent);
    const unsigned Biased = SignExponent & 0x7FFFu;
    return Biased - 1u < ModestExponentLimit - 1u && (Significand >> 63) != 0;
}

// The nearest integer to P, ties to even, for |P| <= 2^30.
inline std::int32_t RoundModest(Extended P) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The unit rounds to nearest with ties to even (see RoundToInt64).
    std::int32_t Whole;
    asm("fistpl %0" : "=m"(Whole) : "t"(P) : "st");
    return Whole;
#else
    return static_cast<std::int32_t>(P.RoundToNearestInteger());
#endif
}

}  // namespace PlotCoordinateDetail

// PlotCoordinate(Scale, Value, Offset) for a projection's fixed scale and offset, with the same
// result and the same error for every Value. For a normal |Value| < 2^20 the product is below
// 2^30 in magnitude, so none of the four errors can arise there and their tests are left out;
// the product itself is the same extended product. Everything else takes the general rule.
template <int Scale, int Offset>
inline std::int32_t PlotCoordinateOf(const Extended& Value) {
    static_assert(-1024 <= Scale && Scale <= 1024 && -(1 << 20) <= Offset && Offset <= (1 << 20),
                  "|Scale| * 2^20 + |Offset| must stay inside 32 bits");
    if (!PlotCoordinateDetail::IsModestNormal(Value)) [[unlikely]]
        return PlotCoordinate(Scale, Value, Offset);
    const Extended p = Extended(Scale) * Value;
    return PlotCoordinateDetail::RoundModest(p) + Offset;
}
