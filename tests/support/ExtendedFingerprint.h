#pragma once
// The bits of the engine's results as the golden values write them (tests/golden/go-run.txt):
// a value's pattern as text, and a fingerprint of many values, for the golden tests of the
// engine (tests/engine) and of the web engine (web/engine/EngineProbes.cpp). The same bytes
// whichever type the build computes with.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Extended.h"
#include "ExtendedBits.h"
#include "Unit2.h"

inline ExtendedBits PatternOf(Extended V) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    return BitsOf(V);
#else
    return {V.SignExponent, V.Significand};
#endif
}

// "4000:adf85458a2bb4a9b": the sign with the exponent, then the significand.
inline std::string BitsText(Extended V) {
    const ExtendedBits B = PatternOf(V);
    char Out[40];
    std::snprintf(Out, sizeof Out, "%04x:%016llx", unsigned(B.SignExponent),
                  static_cast<unsigned long long>(B.Significand));
    return Out;
}

// The three values of a state, in that form, with a space between them.
inline std::string BitsText(const SystemState& S) {
    return BitsText(S.Y) + " " + BitsText(S.Z) + " " + BitsText(S.W);
}

// FNV-1a over the ten bytes of each value as the x87 unit stores it: the significand, then the
// sign with the exponent, each from its lowest byte.
class Fingerprint {
public:
    void Add(Extended V) {
        const ExtendedBits B = PatternOf(V);
        std::uint64_t S = B.Significand;
        for (int I = 0; I < 8; ++I, S >>= 8) Mix(static_cast<unsigned char>(S));
        Mix(static_cast<unsigned char>(B.SignExponent));
        Mix(static_cast<unsigned char>(B.SignExponent >> 8));
    }
    void Add(const SystemState& S) {
        Add(S.Y);
        Add(S.Z);
        Add(S.W);
    }
    std::string Text() const {
        char Out[20];
        std::snprintf(Out, sizeof Out, "%016llx", static_cast<unsigned long long>(Hash_));
        return Out;
    }

private:
    void Mix(unsigned char Byte) { Hash_ = (Hash_ ^ Byte) * 0x100000001b3u; }
    std::uint64_t Hash_ = 0xcbf29ce484222325u;
};
