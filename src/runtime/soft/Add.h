#pragma once
// Addition and subtraction (part of SoftExtended.h).
#include <utility>

#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::Add(SoftExtended A, SoftExtended B, bool Subtract) {
    if (IsNormal(A) && IsNormal(B)) {
        if (Subtract) B.SignExponent ^= 0x8000u;
        return AddNormal(A, B);
    }
    return AddSpecial(A, B, Subtract);
}

// Both normal, B's sign already that of the term added. The order of the magnitudes, a carry
// and a lost place are branches: at each addition of a pass they fall the same way from one
// pass to the next (the values change little), which the branch predictor learns, and a
// learnt branch costs less than computing both ways. The rounding is arithmetic.
constexpr SoftExtended SoftExtended::AddNormal(SoftExtended A, SoftExtended B) {
    // The larger magnitude first.
    if (((U128(A.Biased()) << 64) | A.Significand) < ((U128(B.Biased()) << 64) | B.Significand))
        std::swap(A, B);
    const unsigned D = A.Biased() - B.Biased();
    const bool Sign = A.Negative();
    const std::uint64_t MA = A.Significand, MB = B.Significand;
    if (Sign == B.Negative()) {
        // B below half a unit in A's last place leaves A.
        if (D >= 65) return A;
        std::uint64_t Sum, Rest;
        bool Sticky = false;
        unsigned Biased = A.Biased();
        if (D < 64) {
            // MB / 2^D = Shifted + Guard / 2^64 exactly; a carry moves one place to the right.
            const std::uint64_t Guard = (MB << 1) << (63 - D);  // 0 when D is 0
            Sum = MA + (MB >> D);
            Rest = Guard;
            if (Sum < MA) {
                Rest = (Guard >> 1) | (Sum << 63);
                Sticky = (Guard & 1) != 0;
                Sum = (Sum >> 1) | IntegerBit;
                ++Biased;
            }
        } else {
            const soft_extended_detail::AlignedSum S = soft_extended_detail::AddAligned(MA, MB, D);
            Sum = S.Keep;
            Rest = S.Rest;
            Sticky = S.Sticky;
            Biased += static_cast<unsigned>(S.Shift);
        }
        Sum += (Rest >> 63) & (((Rest << 1) != 0) | Sticky | Sum);
        if (Sum == 0) {  // all ones rounded up
            Sum = IntegerBit;
            ++Biased;
        }
        if (Biased >= 0x7FFFu) {
            Raise(SoftOverflow);
            return Infinity(Sign);
        }
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | Biased), Sum);
    }
    // B below half a unit in the last place below A leaves A, a power of two included.
    if (D >= 66) return A;
    if (D < 2) {
        // Cancellation: any number of places lost, and at most one bit below the last place
        // (when D is 1 and nothing cancels), so no general rounding.
        const soft_extended_detail::ShortDifference Exact =
            soft_extended_detail::SubtractNear(MA, MB, D);
        const std::uint64_t High = Exact.High, Low = Exact.Low;
        if (High != 0) {
            // 2^64 <= Exact < 2^65 - 2^63: halved with ties to even, no carry out.
            std::uint64_t Keep = (Low >> 1) | IntegerBit;
            Keep += Low & Keep & 1;
            return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | A.Biased()), Keep);
        }
        if (Low == 0) return FromBits(0, 0);  // exact cancellation is +0 to nearest
        const int Lead = std::countl_zero(Low);
        const int Biased = static_cast<int>(B.Biased()) - Lead;
        if (Biased < 1) return AddFinite(A, B);  // a denormal
        return FromBits(
            static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(Biased)),
            Low << Lead);
    }
    unsigned Biased = A.Biased();
    if (D < 64) {
        // MB / 2^D = Shifted + Guard / 2^64 exactly; the difference exceeds 2^62, so at most
        // one place is lost.
        const std::uint64_t Guard = MB << (64 - D);
        std::uint64_t Difference = MA - (MB >> D) - (Guard != 0);
        std::uint64_t Rest = 0 - Guard;
        if ((Difference >> 63) == 0) {
            Difference = (Difference << 1) | (Rest >> 63);
            Rest <<= 1;
            --Biased;
        }
        if (Biased == 0) return AddFinite(A, B);  // a denormal
        Difference += (Rest >> 63) & (((Rest << 1) != 0) | Difference);
        if (Difference == 0) {  // all ones rounded up
            Difference = IntegerBit;
            ++Biased;
        }
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | Biased), Difference);
    }
    const soft_extended_detail::WideDifference S = soft_extended_detail::SubtractFar(MA, MB, D);
    return RoundWide(Sign, static_cast<int>(A.Biased()) - Bias + S.Up, S.Wide, false);
}

constexpr SoftExtended SoftExtended::AddSpecial(SoftExtended A, SoftExtended B, bool Subtract) {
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
constexpr SoftExtended SoftExtended::AddFinite(SoftExtended A, SoftExtended B) {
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
