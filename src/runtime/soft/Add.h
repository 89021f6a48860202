#pragma once
// Addition and subtraction (part of SoftExtended.h).
#include <utility>

#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::Add(SoftExtended A, SoftExtended B, bool Subtract)
{
    if (IsNormal(A) && IsNormal(B)) {
        if (Subtract) B.SignExponent ^= 0x8000u;
        return AddNormal(A, B);
    }
    return AddSpecial(A, B, Subtract);
}

// Both normal, B's sign already that of the term added.
constexpr SoftExtended SoftExtended::AddNormal(SoftExtended A, SoftExtended B)
{
    if (A.Biased() < B.Biased() || (A.Biased() == B.Biased() && A.Significand < B.Significand))
        std::swap(A, B);
    const int D = static_cast<int>(A.Biased() - B.Biased());
    const bool Sign = A.Negative();
    const std::uint64_t MA = A.Significand, MB = B.Significand;
    if (Sign == B.Negative()) {
        // B below half a unit in A's last place leaves A.
        if (D >= 65) return A;
        std::uint64_t Shifted = MB, Guard = 0;
        if (D == 64) {
            Shifted = 0;
            Guard = MB;
        } else if (D > 0) {
            Shifted = MB >> D;
            Guard = MB << (64 - D);
        }
        std::uint64_t Sum = MA + Shifted;
        unsigned Biased = A.Biased();
        bool Sticky = false;
        if (Sum < MA) {  // carry: one place to the right
            Sticky = (Guard & 1) != 0;
            Guard = (Guard >> 1) | (Sum << 63);
            Sum = (Sum >> 1) | IntegerBit;
            ++Biased;
        }
        if ((Guard >> 63) && ((Guard << 1) != 0 || Sticky || (Sum & 1))) {
            if (++Sum == 0) {
                Sum = IntegerBit;
                ++Biased;
            }
        }
        if (Biased >= 0x7FFFu) {
            Raise(SoftOverflow);
            return Infinity(Sign);
        }
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | Biased), Sum);
    }
    // B below half a unit in the last place below A leaves A, a power of two included.
    if (D >= 66) return A;
    if (D < 2) return AddFinite(A, B);  // cancellation: any number of places lost
    const U128 WA = U128(MA) << 63;
    U128 WB = U128(MB) << 63;
    const bool Lost = (WB << (128 - D)) != 0;
    WB >>= D;
    if (Lost) WB |= 1;
    // The difference exceeds 2^125: its leading bit is 126 or 125.
    U128 Difference = WA - WB;
    int Exponent = static_cast<int>(A.Biased()) - Bias + 1;
    if ((Difference >> 126) == 0) {
        Difference <<= 1;
        --Exponent;
    }
    return RoundWide(Sign, Exponent, Difference, false);
}

constexpr SoftExtended SoftExtended::AddSpecial(SoftExtended A, SoftExtended B, bool Subtract)
{
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN) return NaNResult(A, KA, B, KB);
    if (Subtract) B.SignExponent ^= 0x8000u;
    const bool SA = A.Negative(), SB = B.Negative();
    if (KA == Kind::Infinite || KB == Kind::Infinite) {
        if (KA == Kind::Infinite && KB == Kind::Infinite && SA != SB) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        return KA == Kind::Infinite ? A : B;
    }
    if (KA == Kind::Zero && KB == Kind::Zero) return FromBits(SA && SB ? 0x8000u : 0, 0);
    if (KA == Kind::Zero) return RoundPack(SB, ExpOf(B) + 1, U128(B.Significand) << 63, false);
    if (KB == Kind::Zero) return RoundPack(SA, ExpOf(A) + 1, U128(A.Significand) << 63, false);
    return AddFinite(A, B);
}

// Both finite and nonzero, B's sign already that of the term added.
constexpr SoftExtended SoftExtended::AddFinite(SoftExtended A, SoftExtended B)
{
    const bool SA = A.Negative(), SB = B.Negative();
    int EA = ExpOf(A), EB = ExpOf(B);
    std::uint64_t MA = A.Significand, MB = B.Significand;
    bool SignA = SA, SignB = SB;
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
    if (SignA == SignB) {
        if (MA & IntegerBit) return RoundWide(SignA, EA + 1, WA + WB, false);
        return RoundPack(SignA, EA + 1, WA + WB, false);  // two denormals
    }
    const U128 Difference = WA - WB;
    if (Difference == 0) return FromBits(0, 0);  // exact cancellation is +0 to nearest
    return RoundPack(SignA, EA + 1, Difference, false);
}
