#pragma once
// Conversions from and to the host's long double, exact both ways (part of SoftExtended.h):
// the x87 format itself, IEEE binary128, or any other by value at compile time.
#include <cstring>
#include <limits>
#include <type_traits>

#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::FromLongDouble(long double V) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        if (!std::is_constant_evaluated()) {
            SoftExtended R;
            const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(&V);
            std::memcpy(&R.Significand, Bytes, 8);
            std::memcpy(&R.SignExponent, Bytes + 8, 2);
            return R;
        }
    } else if constexpr (std::numeric_limits<long double>::digits == 113) {
        if (!std::is_constant_evaluated())
            return FromBinary128(soft_extended_detail::BitCast<U128>(V));
    }
    return FromLongDoubleByValue(V);
}

// IEEE binary128 bits, rounded once to the extended format.
constexpr SoftExtended SoftExtended::FromBinary128(U128 Bits) {
    const bool Sign = (Bits >> 127) != 0;
    const int B = static_cast<int>((Bits >> 112) & 0x7FFF);
    const U128 Fraction = Bits & ((U128(1) << 112) - 1);
    if (B == 0x7FFF) {
        if (Fraction == 0) return Infinity(Sign);
        return FromBits(Sign ? 0xFFFFu : 0x7FFFu, IntegerBit | (IntegerBit >> 1) |
                                                      static_cast<std::uint64_t>(Fraction >> 49));
    }
    if (B == 0 && Fraction == 0) return FromBits(Sign ? 0x8000u : 0, 0);
    const U128 Wide = (B == 0 ? Fraction : (Fraction | (U128(1) << 112))) << 15;
    // Wide x 2^(E - 127) with E chosen so that bit 127 would have the weight of the
    // leading bit of a normal binary128 number.
    const int E = (B == 0 ? 1 : B) - 16383;
    return RoundPack(Sign, E, Wide, false);
}

// The same by arithmetic alone, for constant evaluation.
constexpr SoftExtended SoftExtended::FromLongDoubleByValue(long double V) {
    if (V != V) return FromBits(0x7FFFu, IntegerBit | (IntegerBit >> 1));
    const bool Sign = V < 0 || (V == 0 && 1 / V < 0);
    long double M = Sign ? -V : V;
    if (M == 0) return FromBits(Sign ? 0x8000u : 0, 0);
    if (M > std::numeric_limits<long double>::max()) return Infinity(Sign);
    int E = 0;
    while (M >= 2) {
        M /= 2;
        ++E;
    }
    while (M < 1) {
        M *= 2;
        --E;
    }
    // M in [1, 2) holds at most 113 bits: M x 2^112 is an exact integer.
    long double Scaled = M;
    for (int I = 0; I < 112; ++I) Scaled *= 2;
    const U128 Whole = static_cast<U128>(Scaled);
    return RoundPack(Sign, E, Whole << 15, false);
}

inline long double SoftExtended::ToLongDouble(SoftExtended A) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        long double R = 0;
        unsigned char* Bytes = reinterpret_cast<unsigned char*>(&R);
        std::memcpy(Bytes, &A.Significand, 8);
        std::memcpy(Bytes + 8, &A.SignExponent, 2);
        return R;
    } else {
        const Kind K = KindOf(A);
        const U128 SignBit = U128(A.Negative() ? 1 : 0) << 127;
        if (K == Kind::Zero) return soft_extended_detail::BitCast<long double>(SignBit);
        if (K == Kind::Infinite)
            return soft_extended_detail::BitCast<long double>(SignBit | (U128(0x7FFF) << 112));
        if (K != Kind::Finite)  // every NaN, quiet, its payload kept
            return soft_extended_detail::BitCast<long double>(
                SignBit | (U128(0x7FFF) << 112) | (U128(1) << 111) |
                (U128(A.Significand & ~(3ull << 62)) << 49));
        int E = 0;
        std::uint64_t M = 0;
        Normalise(A, E, M);
        if (E + 16383 > 0)
            return soft_extended_detail::BitCast<long double>(
                SignBit | (U128(static_cast<unsigned>(E + 16383)) << 112) |
                ((U128(M) << 49) & ((U128(1) << 112) - 1)));
        // Below the normal range both formats share, a denormal of binary128 holds it
        // exactly: M x 2^(E - 63) = F x 2^-16494.
        const int Shift = E + 16431;
        const U128 F = Shift >= 0 ? U128(M) << Shift : U128(M) >> -Shift;
        return soft_extended_detail::BitCast<long double>(SignBit | F);
    }
}
