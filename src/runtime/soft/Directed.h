#pragma once
// Directed rounding (part of SoftExtended.h): the four operations rounded once towards +infinity
// or towards -infinity, as the x87 unit rounds them under that rounding control. Not on the
// integrator's path, so without its fast cases: every finite result goes through one general
// rounding of its exact wide value.
#include <utility>

#include "../SoftExtended.h"

// value = (-1)^Sign x Wide x 2^(Exponent - 127) (+ a nonzero rest below when Sticky), rounded
// towards +infinity (Upward) or -infinity: away from zero when the direction is the sign's,
// truncated otherwise. Overflow gives the infinity or the largest finite value of that sign.
constexpr SoftExtended SoftExtended::RoundPackDirected(bool Sign, int Exponent, U128 Wide,
                                                       bool Sticky, bool Upward) {
    const bool Away = Upward != Sign;
    if (Wide == 0) {  // only a vanishing rest: zero or the smallest denormal
        if (Sticky && Away) return FromBits(Sign ? 0x8000u : 0, 1);
        return FromBits(Sign ? 0x8000u : 0, 0);
    }
    int B = ToRoundingPlace(Exponent, Wide, Sticky);
    std::uint64_t Keep = static_cast<std::uint64_t>(Wide >> 64);
    const bool Inexact = static_cast<std::uint64_t>(Wide) != 0 || Sticky;
    if (Inexact && Away) {
        AddUnit(Keep, B);
    }
    if (B >= 0x7FFF) {
        Raise(SoftOverflow);
        if (Away) return Infinity(Sign);
        return FromBits(Sign ? 0xFFFEu : 0x7FFEu, ~std::uint64_t{0});
    }
    return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)),
                    Keep);
}

constexpr SoftExtended SoftExtended::AddDirected(SoftExtended A, SoftExtended B, bool Upward) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN) return NaNResult(A, KA, B, KB);
    const bool SA = A.Negative(), SB = B.Negative();
    if (KA == Kind::Infinite || KB == Kind::Infinite) {
        if (KA == Kind::Infinite && KB == Kind::Infinite && SA != SB) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        return KA == Kind::Infinite ? A : B;
    }
    // The sum of two zeros of different signs, like an exact cancellation, is -0 downwards.
    if (KA == Kind::Zero && KB == Kind::Zero)
        return FromBits((Upward ? SA && SB : SA || SB) ? 0x8000u : 0, 0);
    if (KA == Kind::Zero)
        return RoundPackDirected(SB, ExpOf(B) + 1, U128(B.Significand) << 63, false, Upward);
    if (KB == Kind::Zero)
        return RoundPackDirected(SA, ExpOf(A) + 1, U128(A.Significand) << 63, false, Upward);
    return AddFiniteDirected(A, B, Upward);
}

constexpr SoftExtended SoftExtended::SubDirected(SoftExtended A, SoftExtended B, bool Upward) {
    // The NaN rules see B as it was given; only a number changes sign.
    if (KindOf(B) < Kind::QNaN) B.SignExponent ^= 0x8000u;
    return AddDirected(A, B, Upward);
}

// Both finite and nonzero. The smaller operand is shifted into 128 bits with everything shifted
// out folded into the last bit: with 63 bits between the result's last place and that bit, a
// folded rest never makes an inexact result look exact, nor moves it across a place.
constexpr SoftExtended SoftExtended::AddFiniteDirected(SoftExtended A, SoftExtended B,
                                                       bool Upward) {
    int EA = ExpOf(A), EB = ExpOf(B);
    std::uint64_t MA = A.Significand, MB = B.Significand;
    bool SignA = A.Negative(), SignB = B.Negative();
    if (EA < EB || (EA == EB && MA < MB)) {
        std::swap(EA, EB);
        std::swap(MA, MB);
        std::swap(SignA, SignB);
    }
    const int D = EA - EB;
    const U128 WA = U128(MA) << 63;
    U128 WB = U128(MB) << 63;
    if (D >= 127) {
        WB = 1;  // only as a sticky bit
    } else if (D > 0) {
        const bool Lost = (WB << (128 - D)) != 0;
        WB >>= D;
        if (Lost) WB |= 1;
    }
    if (SignA == SignB) return RoundPackDirected(SignA, EA + 1, WA + WB, false, Upward);
    const U128 Difference = WA - WB;
    if (Difference == 0) return FromBits(Upward ? 0 : 0x8000u, 0);  // exact cancellation
    return RoundPackDirected(SignA, EA + 1, Difference, false, Upward);
}

constexpr SoftExtended SoftExtended::MulDirected(SoftExtended A, SoftExtended B, bool Upward) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN || KA == Kind::Infinite || KB == Kind::Infinite ||
        KA == Kind::Zero || KB == Kind::Zero)
        return MulSpecial(A, B);  // exact or not a number: no rounding to direct
    int EA = 0, EB = 0;
    std::uint64_t MA = 0, MB = 0;
    Normalise(A, EA, MA);
    Normalise(B, EB, MB);
    return RoundPackDirected(A.Negative() != B.Negative(), EA + EB + 1,
                             soft_extended_detail::MulWide(MA, MB), false, Upward);
}

constexpr SoftExtended SoftExtended::DivDirected(SoftExtended A, SoftExtended B, bool Upward) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN || KA == Kind::Infinite || KB == Kind::Infinite ||
        KA == Kind::Zero || KB == Kind::Zero)
        return DivSpecial(A, B);  // exact or not a number: no rounding to direct
    int EA = 0, EB = 0;
    std::uint64_t MA = 0, MB = 0;
    Normalise(A, EA, MA);
    Normalise(B, EB, MB);
    // As DivFinite: 65 quotient bits of MA / MB in (1/2, 2), and whether a remainder is left.
    const std::uint64_t Above = MA >= MB;
    const std::uint64_t High = MA - (MB & (0 - Above));
    std::uint64_t Low = 0, Remainder = 0;
    DivideWide(High, MB, Low, Remainder);
    const std::uint64_t Bit = Remainder >= MB - Remainder;
    const std::uint64_t Twice = Bit ? Remainder - (MB - Remainder) : Remainder * 2;
    const bool Below = (Above ? Remainder : Twice) != 0;
    const int Biased = EA - EB + Bias - 1 + static_cast<int>(Above);
    const U128 Quotient = Above ? (U128(1) << 64) | Low : (U128(Low) << 1) | Bit;
    return RoundPackDirected(A.Negative() != B.Negative(), Biased - Bias, Quotient << 63, Below,
                             Upward);
}
