#pragma once
// An 80-bit extended real as its pattern, for the checks that compare the x87 unit with the
// software type or with the exact oracle. Only headers, so that the tests can have it without
// the oracle's GMP; the long double conversions mean something only where long double is the
// x87 format.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The sign with the 15-bit biased exponent, and the 64-bit significand (explicit leading bit):
// in the order SoftExtended::FromBits takes them, so that a pattern can be written as a pair.
struct ExtendedBits {
    std::uint16_t SignExponent = 0;
    std::uint64_t Significand = 0;
    bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits BitsOf(long double Value) {
    unsigned char Raw[16] = {};
    std::memcpy(Raw, &Value, 10);
    ExtendedBits B;
    std::memcpy(&B.Significand, Raw, 8);
    B.SignExponent = static_cast<std::uint16_t>(Raw[8] | (Raw[9] << 8));
    return B;
}

inline long double ValueOf(ExtendedBits Bits) {
    unsigned char Raw[sizeof(long double)] = {};
    std::memcpy(Raw, &Bits.Significand, 8);
    Raw[8] = static_cast<unsigned char>(Bits.SignExponent & 0xFF);
    Raw[9] = static_cast<unsigned char>(Bits.SignExponent >> 8);
    long double V;
    std::memcpy(&V, Raw, sizeof V);
    return V;
}

// "S=...,E=...,M=0x..." for failure reports: every bit of the pattern.
inline std::string Describe(ExtendedBits Bits) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "S=%u,E=0x%04X,M=0x%016llX", Bits.SignExponent >> 15,
                  Bits.SignExponent & 0x7FFFu, static_cast<unsigned long long>(Bits.Significand));
    return Text;
}
