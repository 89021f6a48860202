#pragma once
// Division (part of SoftExtended.h).
#include <bit>
#include <type_traits>

#include "../SoftExtended.h"

constexpr SoftExtended SoftExtended::Div(SoftExtended A, SoftExtended B) {
    if (IsNormal(A) && IsNormal(B)) {
        const bool Sign = A.Negative() != B.Negative();
        // A power of two divides exactly (unless the result leaves the range).
        if (B.Significand == IntegerBit) {
            const int Biased = static_cast<int>(A.Biased()) - static_cast<int>(B.Biased()) + Bias;
            if (static_cast<unsigned>(Biased - 1) < 0x7FFEu)
                return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) |
                                                           static_cast<unsigned>(Biased)),
                                A.Significand);
            return RoundPack(Sign, ExpOf(A) - ExpOf(B) + 1, U128(A.Significand) << 63, false);
        }
        return DivFinite(Sign, ExpOf(A), A.Significand, ExpOf(B), B.Significand);
    }
    return DivSpecial(A, B);
}

// By N from 1 to 2^32 - 1, N = Odd x 2^Twos, for a normal A and a normal quotient. The
// significand M x 2^64 / Odd is (Q x 2^64 + R x 2^64) / Odd with Q, R the quotient and
// remainder of M by Odd, and R x 2^64 / Odd = R x P + (R x p) / Odd with 2^64 = Odd x P + p:
// one division of 64 bits by Odd. The remainder of R x p by Odd is nonzero exactly when R is,
// and then it lies below every bit kept (as in SoftUnpacked's quotient by a constant).
constexpr SoftExtended SoftExtended::DivSmall(SoftExtended A, std::uint32_t N) {
    const unsigned Twos = static_cast<unsigned>(std::countr_zero(N));
    const std::uint64_t Odd = N >> Twos;
    if (IsNormal(A)) {
        const int Biased = static_cast<int>(A.Biased()) - static_cast<int>(Twos);
        if (Odd == 1) {
            if (Biased >= 1)
                return FromBits(static_cast<std::uint16_t>((A.SignExponent & 0x8000u) |
                                                           static_cast<unsigned>(Biased)),
                                A.Significand);
        } else {
            const std::uint64_t M = A.Significand;
            const std::uint64_t Q = M / Odd, R = M % Odd;
            const std::uint64_t P = ~std::uint64_t{0} / Odd, p = 0 - Odd * P;
            const std::uint64_t Low = R * P + R * p / Odd;
            // Q lies in [2^63 / Odd, 2^64 / Odd): Lead places to the left put its leading bit
            // at 63.
            const int Lead = std::countl_zero(Q);
            int B = Biased - Lead;
            if (B >= 1) {
                std::uint64_t Keep = (Q << Lead) | (Lead != 0 ? Low >> ((64 - Lead) & 63) : 0);
                const std::uint64_t Rest = (Low << Lead) | static_cast<std::uint64_t>(R != 0);
                Keep += Rest > IntegerBit - (Keep & 1);
                if (Keep == 0) {  // all ones rounded up
                    Keep = IntegerBit;
                    ++B;
                }
                return FromBits(static_cast<std::uint16_t>((A.SignExponent & 0x8000u) |
                                                           static_cast<unsigned>(B)),
                                Keep);
            }
        }
    }
    return Div(A, SoftExtended(N));
}

constexpr SoftExtended SoftExtended::DivSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = KindOf(A), KB = KindOf(B);
    if (KA >= Kind::QNaN || KB >= Kind::QNaN) return NaNResult(A, KA, B, KB);
    const bool Sign = A.Negative() != B.Negative();
    if (KA == Kind::Infinite) {
        if (KB == Kind::Infinite) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        return Infinity(Sign);
    }
    if (KB == Kind::Infinite) return FromBits(Sign ? 0x8000u : 0, 0);
    if (KB == Kind::Zero) {
        if (KA == Kind::Zero) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        Raise(SoftZeroDivide);
        return Infinity(Sign);
    }
    if (KA == Kind::Zero) return FromBits(Sign ? 0x8000u : 0, 0);
    int EA = 0, EB = 0;
    std::uint64_t MA = 0, MB = 0;
    Normalise(A, EA, MA);
    Normalise(B, EB, MB);
    return DivFinite(Sign, EA, MA, EB, MB);
}

// MA x 2^(EA - 63) / MB x 2^(EB - 63), both significands with the integer bit set.
constexpr SoftExtended SoftExtended::DivFinite(bool Sign, int EA, std::uint64_t MA, int EB,
                                               std::uint64_t MB) {
    // MA / MB lies in (1/2, 2): 65 quotient bits give the rounding bit, the rest is sticky.
    // Whether it reaches 1 is a coin toss for the branch predictor: arithmetic decides.
    const std::uint64_t Above = MA >= MB;
    // MA x 2^64 / MB = 2^64 (when MA >= MB) + (MA mod MB) x 2^64 / MB, a 64-bit quotient.
    const std::uint64_t High = MA - (MB & (0 - Above));
    std::uint64_t Low = 0, Remainder = 0;
    DivideWide(High, MB, Low, Remainder);
    // Below 1, one more quotient bit: twice the remainder against the divisor.
    const std::uint64_t Bit = Remainder >= MB - Remainder;
    const std::uint64_t Twice = Bit ? Remainder - (MB - Remainder) : Remainder * 2;
    // The 64 bits kept, the next one and whether anything is left below it.
    const std::uint64_t Keep = Above ? IntegerBit | (Low >> 1) : Low;
    const std::uint64_t Half = Above ? Low & 1 : Bit;
    const std::uint64_t Below = (Above ? Remainder : Twice) != 0;
    int B = EA - EB + Bias - 1 + static_cast<int>(Above);
    if (static_cast<unsigned>(B - 1) >= 0x7FFDu) {
        const U128 Quotient = Above ? (U128(1) << 64) | Low : (U128(Low) << 1) | Bit;
        return RoundPack(Sign, B - Bias, Quotient << 63, Below != 0);
    }
    std::uint64_t Rounded = Keep + (Half & (Below | Keep));
    if (Rounded == 0) {  // all ones rounded up
        Rounded = IntegerBit;
        ++B;
    }
    return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)),
                    Rounded);
}

// Quotient and remainder of High x 2^64 / Divisor, High below Divisor.
constexpr void SoftExtended::DivideWide(std::uint64_t High, std::uint64_t Divisor,
                                        std::uint64_t& Quotient, std::uint64_t& Remainder) {
    soft_extended_detail::DivideWide(High, Divisor, Quotient, Remainder);
}
