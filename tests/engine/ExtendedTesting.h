#pragma once
// Helpers for tests that must run with either form of the extended real.
#include <cstdint>
#include <cstring>

#include "Extended.h"

// The next extended real towards zero from a positive normal value, by its bits (the host's
// nextafter works in its own long double, which need not be this format).
inline Extended NextTowardZero(Extended Value) {
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Value, sizeof Value);
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, Bytes, 8);
    std::memcpy(&SignExponent, Bytes + 8, 2);
    if (Significand == std::uint64_t{1} << 63) {
        Significand = ~std::uint64_t{0};
        --SignExponent;
    } else {
        --Significand;
    }
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    std::memcpy(&Value, Bytes, sizeof Value);
    return Value;
}
