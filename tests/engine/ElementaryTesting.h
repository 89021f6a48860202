#pragma once
// Helpers for the tests of the correctly rounded functions, with either form of the extended real.
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Extended.h"

struct ExtendedPattern {
    std::uint16_t SignExponent = 0;
    std::uint64_t Significand = 0;
    bool operator==(const ExtendedPattern&) const = default;
};

inline ExtendedPattern PatternOf(Extended Value) {
    ExtendedPattern B;
    unsigned char Bytes[sizeof(Extended)];
    std::memcpy(Bytes, &Value, sizeof Value);
    std::memcpy(&B.Significand, Bytes, 8);
    std::memcpy(&B.SignExponent, Bytes + 8, 2);
    return B;
}

inline Extended FromBits(std::uint16_t SignExponent, std::uint64_t Significand) {
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    Extended Value;
    std::memcpy(&Value, Bytes, sizeof Value);
    return Value;
}

// The 20 hexadecimal digits of the pattern: sign and exponent, then the significand.
inline std::string HexOf(Extended Value) {
    const ExtendedPattern B = PatternOf(Value);
    char Text[24];
    std::snprintf(Text, sizeof Text, "%04X%016llX", static_cast<unsigned>(B.SignExponent),
                  static_cast<unsigned long long>(B.Significand));
    return Text;
}

// The fault flags raised, in the unit's status word bits: 1 invalid, 4 division by zero,
// 8 overflow.
inline unsigned RaisedFaults() {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    const int F = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((F & FE_INVALID) ? 1u : 0u) | ((F & FE_DIVBYZERO) ? 4u : 0u) |
           ((F & FE_OVERFLOW) ? 8u : 0u);
#else
    return SoftFaultFlags & (SoftInvalid | SoftZeroDivide | SoftOverflow);
#endif
}
