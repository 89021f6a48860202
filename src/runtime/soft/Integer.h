/*
 * Turns a sign and a 64-bit magnitude into the format without rounding, and rounds a value to an
 * integer with ties to even.
 */
#pragma once
// Integers into the format and the nearest integer out of it (part of SoftExtended.h).
#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::FromMagnitude(bool Sign, std::uint64_t Magnitude) {
    if (Magnitude == 0) return FromBits(Sign ? 0x8000u : 0, 0);
    const int Lead = std::countl_zero(Magnitude);
    return FromBits(
        static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(Bias + 63 - Lead)),
        Magnitude << Lead);
}

constexpr std::int64_t SoftExtended::RoundToNearestInteger() const {
    const int E = ExpOf(*this);
    std::uint64_t Whole;
    if (E >= 63) {
        Whole = Significand << (E - 63);
    } else if (E < -1) {
        Whole = 0;
    } else {
        // For 2.5, E is 1 and Shift 62: Whole is 2, Half is set and Rest is not, so the even 2
        // stays; 3.5 goes to 4.
        const int Shift = 63 - E;  // 1 ... 64
        Whole = Shift == 64 ? 0 : Significand >> Shift;
        const std::uint64_t Fraction = Significand << (64 - Shift);
        const bool Half = (Fraction >> 63) != 0;
        const bool Rest = (Fraction << 1) != 0;
        if (Half && (Rest || (Whole & 1))) ++Whole;
    }
    return static_cast<std::int64_t>(Negative() ? 0 - Whole : Whole);
}
