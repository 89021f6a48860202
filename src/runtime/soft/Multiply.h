/*
 * Multiplies extended values: two normal operands go straight to RoundWide, a power-of-two integer
 * factor only raises the exponent where it can, and MulSpecial takes NaNs, infinities, zeros and
 * denormals.
 */
#pragma once
// Multiplication (part of SoftExtended.h).
#include <bit>

#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::Mul(SoftExtended A, SoftExtended B) {
    // The product of two significands with bit 63 set leads at bit 126 or 127, hence the + 1: for
    // 1 x 1, 2^126 x 2^(1 - 127) = 1.
    if (IsNormal(A) && IsNormal(B))
        return RoundWide(A.Negative() != B.Negative(), ExpOf(A) + ExpOf(B) + 1,
                         soft_extended_detail::MulWide(A.Significand, B.Significand), false);
    return MulSpecial(A, B);
}

// By N from 1 to 2^32 - 1: a power of two moves the exponent when the product stays normal.
constexpr SoftExtended SoftExtended::MulSmall(SoftExtended A, std::uint32_t N) {
    if (std::has_single_bit(N)) {
        const unsigned Twos = static_cast<unsigned>(std::countr_zero(N));
        // Staying below 0x7FFF keeps the sum out of the infinity encoding and away from the sign
        // bit.
        if (IsNormal(A) && A.Biased() + Twos < 0x7FFFu)
            return FromBits(static_cast<std::uint16_t>(A.SignExponent + Twos), A.Significand);
    }
    return Mul(A, SoftExtended(N));
}

constexpr SoftExtended SoftExtended::MulSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN) return NaNResult(A, KA, B, KB);
    const bool Sign = A.Negative() != B.Negative();
    if (KA == Kind::Infinite || KB == Kind::Infinite) {
        if (KA == Kind::Zero || KB == Kind::Zero) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        return Infinity(Sign);
    }
    if (KA == Kind::Zero || KB == Kind::Zero) return FromBits(Sign ? 0x8000u : 0, 0);
    int EA = 0, EB = 0;
    std::uint64_t MA = 0, MB = 0;
    Normalise(A, EA, MA);
    Normalise(B, EB, MB);
    return RoundPack(Sign, EA + EB + 1, soft_extended_detail::MulWide(MA, MB), false);
}
