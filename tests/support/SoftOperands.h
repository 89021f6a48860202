#pragma once
// Operands for the checks of the software extended real, as bit patterns: weighted towards the
// places where rounding and faults go wrong, and each second operand often close to the first.
#include <cstdint>
#include <random>

#include "ExtendedBits.h"
#include "SoftExtended.h"

inline ExtendedBits FromSoft(SoftExtended V) {
    return {V.SignExponent, V.Significand};
}
inline SoftExtended ToSoft(ExtendedBits B) {
    return SoftExtended::FromBits(B.SignExponent, B.Significand);
}

// Operands weighted towards the places where rounding and faults go wrong.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t Seed) : Random(Seed) {}

    ExtendedBits Next(const ExtendedBits* Partner) {
        const std::uint64_t Choice = Random() % 16;
        const std::uint16_t Sign = (Random() & 1) ? 0x8000 : 0;
        switch (Choice) {
            case 0:  // anything at all, rejected encodings included
                return {static_cast<std::uint16_t>(Random()), Random()};
            case 1:  // specials
                return Special(Sign);
            case 2: {  // denormals and pseudo-denormals, zero among them
                const unsigned Shift = unsigned(Random() % 65);
                const std::uint64_t S = Significand();
                return {Sign, Shift == 64 ? 0 : S >> Shift};
            }
            case 3:  // near the top of the range
                return {static_cast<std::uint16_t>(Sign | (0x7FFE - Random() % 64)), Normal()};
            case 4:  // near the bottom of the range
                return {static_cast<std::uint16_t>(Sign | (1 + Random() % 128)), Normal()};
            case 5:
            case 6:  // close to the partner: cancellation, equal values, ties in sums
                if (Partner != nullptr) return NearPartner(*Partner);
                [[fallthrough]];
            case 7:  // few bits set: exact products, halfway cases
                return {static_cast<std::uint16_t>(Sign | (16383 - 40 + Random() % 80)), Sparse()};
            case 8:  // small integers
                return FromSoft(SoftExtended(static_cast<std::int64_t>(Random() % 2001) - 1000));
            case 9:  // halfway below the last place of a full significand
                return {static_cast<std::uint16_t>(Sign | (16383 - 70 + Random() % 140)),
                        (Normal() | 1) << (Random() % 3)};
            default:  // ordinary values around one
                return {static_cast<std::uint16_t>(Sign | (16383 - 64 + Random() % 128)), Normal()};
        }
    }

    std::uint64_t Raw() { return Random(); }

private:
    std::uint64_t Significand() {
        const std::uint64_t Pick = Random() % 4;
        if (Pick == 0) return Sparse();
        if (Pick == 1) return ~std::uint64_t{0} << (Random() % 64);
        return Random();
    }
    std::uint64_t Normal() { return Significand() | SoftExtended::IntegerBit; }
    std::uint64_t Sparse() {
        std::uint64_t S = SoftExtended::IntegerBit;
        const int Count = static_cast<int>(Random() % 4);
        for (int I = 0; I < Count; ++I) S |= std::uint64_t{1} << (Random() % 64);
        return S;
    }
    ExtendedBits Special(std::uint16_t Sign) {
        switch (Random() % 10) {
            case 0:
                return {Sign, 0};
            case 1:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF), SoftExtended::IntegerBit};
            case 2:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF),
                        0xC000000000000000u | (Random() >> 2 & Random())};
            case 3:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF),
                        0x8000000000000000u | (Random() >> 2) | 1};
            case 4:
                return {Sign, 1};  // least denormal
            case 5:
                return {static_cast<std::uint16_t>(Sign | 1),
                        SoftExtended::IntegerBit};  // least normal
            case 6:
                return {static_cast<std::uint16_t>(Sign | 0x7FFE), ~std::uint64_t{0}};  // largest
            case 7:
                return {Sign, SoftExtended::IntegerBit | Random()};  // pseudo-denormal
            case 8:
                return {static_cast<std::uint16_t>(Sign | (1 + Random() % 0x7FFE)),
                        Random() >> 1};  // unnormal
            default:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF), Random() >> 1};  // pseudo-NaN
        }
    }
    ExtendedBits NearPartner(ExtendedBits P) {
        ExtendedBits B = P;
        const std::uint64_t Pick = Random() % 4;
        if (Pick == 0) B.SignExponent ^= 0x8000;
        const int Delta = static_cast<int>(Random() % 130) - 65;
        const int Exponent = (P.SignExponent & 0x7FFF) + (Pick == 1 ? Delta : 0);
        if (Exponent > 0 && Exponent < 0x7FFF)
            B.SignExponent = static_cast<std::uint16_t>((B.SignExponent & 0x8000) | Exponent);
        B.Significand ^= Random() >> (Random() % 64);
        if (Pick != 3 && (B.SignExponent & 0x7FFF) != 0) B.Significand |= SoftExtended::IntegerBit;
        return B;
    }

    std::mt19937_64 Random;
};
