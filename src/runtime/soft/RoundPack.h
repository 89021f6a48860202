#pragma once
// Rounding a wide result to nearest even and packing it into the format (part of SoftExtended.h).
#include "../SoftExtended.h"

// RoundPack for a Wide whose leading bit is bit 127 or 126, without shifts by a variable
// count when the result is normal: the common case of products, sums and quotients. Which bit
// leads and whether to round up are coin tosses for the branch predictor: arithmetic decides.
constexpr SoftExtended SoftExtended::RoundWide(bool Sign, int Exponent, U128 Wide, bool Sticky) {
    const std::uint64_t High = static_cast<std::uint64_t>(Wide >> 64),
                        Low = static_cast<std::uint64_t>(Wide);
    const std::uint64_t Down = 1 - (High >> 63);  // one place to the left when bit 126 leads
    int B = Exponent + Bias - static_cast<int>(Down);
    if (static_cast<unsigned>(B - 1) >= 0x7FFDu) return RoundPack(Sign, Exponent, Wide, Sticky);
    std::uint64_t Keep = (High << Down) | ((Low >> 63) & Down);
    const std::uint64_t Rest = Low << Down;
    Keep += (Rest >> 63) & (((Rest << 1) != 0) | static_cast<std::uint64_t>(Sticky) | Keep);
    if (Keep == 0) {  // all ones rounded up
        Keep = IntegerBit;
        ++B;
    }
    return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)),
                    Keep);
}

// Wide (nonzero) with its leading bit at the top, Exponent moved to match; the biased exponent
// of the result, where a denormal's bits are shifted to exponent 0 (Sticky taking what leaves).
constexpr int SoftExtended::ToRoundingPlace(int Exponent, U128& Wide, bool& Sticky) {
    const int Lead = soft_extended_detail::Clz128(Wide);
    Wide <<= Lead;
    Exponent -= Lead;
    int B = Exponent + Bias;
    if (B <= 0) {
        const int Shift = 1 - B;
        if (Shift >= 128) {
            Sticky = true;
            Wide = 0;
        } else {
            Sticky = Sticky || (Wide << (128 - Shift)) != 0;
            Wide >>= Shift;
        }
        B = 0;
    }
    return B;
}

// One unit added to the kept significand: a carry out renormalises, a denormal that reaches the
// integer bit becomes normal.
constexpr void SoftExtended::AddUnit(std::uint64_t& Keep, int& B) {
    ++Keep;
    if (Keep == 0) {
        Keep = IntegerBit;
        ++B;
    } else if (B == 0 && (Keep & IntegerBit)) {
        B = 1;
    }
}

// value = (-1)^Sign x Wide x 2^(Exponent - 127) (+ a nonzero rest below when Sticky),
// rounded to nearest even; overflow gives an infinity, tiny results denormals.
constexpr SoftExtended SoftExtended::RoundPack(bool Sign, int Exponent, U128 Wide, bool Sticky) {
    if (Wide == 0) return FromBits(Sign ? 0x8000u : 0, 0);  // only a vanishing rest
    int B = ToRoundingPlace(Exponent, Wide, Sticky);
    std::uint64_t Keep = static_cast<std::uint64_t>(Wide >> 64);
    const std::uint64_t Rest = static_cast<std::uint64_t>(Wide);
    const bool Half = (Rest >> 63) != 0;
    const bool Below = (Rest << 1) != 0 || Sticky;
    if (Half && (Below || (Keep & 1))) {
        AddUnit(Keep, B);
    }
    if (B >= 0x7FFF) {
        Raise(SoftOverflow);
        return Infinity(Sign);
    }
    return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)),
                    Keep);
}

// Finite nonzero operands as Sig x 2^(Exp - 63) with the integer bit set.
constexpr void SoftExtended::Normalise(SoftExtended A, int& Exp, std::uint64_t& Sig) {
    Exp = ExpOf(A);
    Sig = A.Significand;
    const int Lead = std::countl_zero(Sig);
    Sig <<= Lead;
    Exp -= Lead;
}

// Unbiased exponent of the significand's bit 63 (denormals share the smallest one).
constexpr int SoftExtended::ExpOf(SoftExtended A) {
    return static_cast<int>(A.Biased() == 0 ? 1 : A.Biased()) - Bias;
}
