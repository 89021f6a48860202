#pragma once
// The software extended real taken apart, for a long run of operations on normal numbers (the
// integrator's pass): sign, exponent and significand each in a register of their own, so that
// no operation unpacks its operands, tests them for the special cases or packs its result.
//
// It holds normal numbers and zeros only. An operation whose result the format holds otherwise
// (an overflow, a denormal) or that it does not take on (a product or quotient of a zero, a sum
// of two zeros) gives an out value instead, and so does every operation with an out operand:
// whatever was computed from one is out too. A comparison with an out operand marks the thread
// (SoftUnpackedUndecided). So a computation that left no mark and whose results all pack
// (Pack) has, to the bit, the results SoftExtended gives, and SoftExtended would have raised no
// fault in it; any other is to be done again with SoftExtended, which has the denormals, the
// special values and the fault flags.
//
// The operations are those a pass needs: sums, differences and products, products and
// quotients by integer constants (a power of two is exact; an odd divisor takes one division of
// the significand by it rather than the general quotient), comparisons and the absolute value.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "SoftExtended.h"

inline thread_local bool SoftUnpackedUndecided = false;

class SoftUnpacked {
public:
    std::uint64_t Significand = 0;  // integer bit set; 0 for a zero
    int Exponent = ZeroExponent;    // of the integer bit
    unsigned Sign = 0;              // 1 for negative

    static constexpr int MinExponent = 1 - SoftExtended::Bias;       // of the least normal
    static constexpr int MaxExponent = 0x7FFE - SoftExtended::Bias;  // of the largest
    // Far below and far above the normal ones: a sum or product of any two exponents still lies
    // outside the normal range, and nothing is computed from two out values without a fresh
    // out exponent, so none of them can grow without bound.
    static constexpr int ZeroExponent = -(1 << 20);
    static constexpr int OutExponent = 1 << 24;

    constexpr SoftUnpacked() = default;

    constexpr SoftUnpacked(SoftExtended V)  // NOLINT: a value of the other form, as it stands
        : Significand(V.Significand), Sign(V.Negative() ? 1u : 0u) {
        const unsigned B = V.Biased();
        if (B - 1u < 0x7FFEu && (V.Significand & SoftExtended::IntegerBit) != 0)
            Exponent = static_cast<int>(B) - SoftExtended::Bias;
        else
            Exponent = B == 0 && V.Significand == 0 ? ZeroExponent : OutExponent;
    }
    // The constants of the formulas.
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    constexpr SoftUnpacked(T Value)  // NOLINT: converts implicitly like a built-in real
        : SoftUnpacked(SoftExtended(Value)) {}

    // A normal number or a zero.
    constexpr bool In() const {
        return static_cast<unsigned>(Exponent - MinExponent) <=
                   static_cast<unsigned>(MaxExponent - MinExponent) ||
               Exponent == ZeroExponent;
    }

    // The value in the format, unless it is out.
    constexpr bool Pack(SoftExtended& Out) const {
        const std::uint16_t S = Sign != 0 ? 0x8000u : 0;
        if (Exponent == ZeroExponent) {
            Out = SoftExtended::FromBits(S, 0);
            return true;
        }
        if (!In()) return false;
        Out = SoftExtended::FromBits(
            static_cast<std::uint16_t>(S | static_cast<unsigned>(Exponent + SoftExtended::Bias)),
            Significand);
        return true;
    }

    [[gnu::always_inline]] friend constexpr SoftUnpacked operator+(SoftUnpacked A, SoftUnpacked B) {
        return Add(A, B);
    }
    [[gnu::always_inline]] friend constexpr SoftUnpacked operator-(SoftUnpacked A, SoftUnpacked B) {
        B.Sign ^= 1u;
        return Add(A, B);
    }
    [[gnu::always_inline]] friend constexpr SoftUnpacked operator*(SoftUnpacked A, SoftUnpacked B) {
        return RoundWide(A.Sign ^ B.Sign, A.Exponent + B.Exponent + 1,
                         soft_extended_detail::MulWide(A.Significand, B.Significand), false);
    }
    [[gnu::always_inline]] friend constexpr SoftUnpacked operator*(SoftUnpacked A, int N) {
        if (N > 0 && std::has_single_bit(static_cast<unsigned>(N))) {
            A.Exponent = InRange(A.Exponent + std::countr_zero(static_cast<unsigned>(N)));
            return A;
        }
        return A * SoftUnpacked(N);
    }
    [[gnu::always_inline]] friend constexpr SoftUnpacked operator/(SoftUnpacked A, int N) {
        return DivideByConstant(A, N);
    }
    friend constexpr SoftUnpacked operator-(SoftUnpacked A) {
        A.Sign ^= 1u;
        return A;
    }
    friend constexpr SoftUnpacked Abs(SoftUnpacked A) {
        A.Sign = 0;
        return A;
    }
    friend constexpr bool IsFinite(SoftUnpacked A) { return A.In(); }

    friend constexpr bool operator<(SoftUnpacked A, SoftUnpacked B) { return Compare(A, B) == -1; }
    friend constexpr bool operator>(SoftUnpacked A, SoftUnpacked B) { return Compare(A, B) == 1; }
    friend constexpr bool operator<=(SoftUnpacked A, SoftUnpacked B) {
        const int C = Compare(A, B);
        return C == -1 || C == 0;
    }
    friend constexpr bool operator>=(SoftUnpacked A, SoftUnpacked B) {
        const int C = Compare(A, B);
        return C == 1 || C == 0;
    }

private:
    using U128 = soft_extended_detail::U128;
    static constexpr std::uint64_t IntegerBit = SoftExtended::IntegerBit;

    constexpr SoftUnpacked(std::uint64_t M, int E, unsigned S)
        : Significand(M), Exponent(E), Sign(S) {}

    // The exponent of an exact result before its rounding, out unless the rounded result is
    // surely normal whichever way it rounds (the largest exponent is left to SoftExtended).
    static constexpr int InRange(int E) {
        return static_cast<unsigned>(E - MinExponent) <
                       static_cast<unsigned>(MaxExponent - MinExponent)
                   ? E
                   : OutExponent;
    }

    // Keep x 2^(E - 63) with the bits of Rest below it (and more when Sticky), rounded to
    // nearest even.
    [[gnu::always_inline]] static constexpr SoftUnpacked Round(unsigned Sign, int E,
                                                               std::uint64_t Keep,
                                                               std::uint64_t Rest, bool Sticky) {
        // Up when Rest, the sticky bit folded into its last place, is above half a unit, or
        // at half of one with Keep odd.
        Rest |= static_cast<std::uint64_t>(Sticky);
        Keep += Rest > IntegerBit - (Keep & 1);
        E = InRange(E);
        if (Keep == 0) {  // all ones rounded up
            Keep = IntegerBit;
            ++E;
        }
        return {Keep, E, Sign};
    }

    // Wide x 2^(Exponent - 127), its leading bit 127 or 126: which one is a coin toss for the
    // branch predictor, so arithmetic decides.
    [[gnu::always_inline]] static constexpr SoftUnpacked RoundWide(unsigned Sign, int Exponent,
                                                                   U128 Wide, bool Sticky) {
        const std::uint64_t High = static_cast<std::uint64_t>(Wide >> 64),
                            Low = static_cast<std::uint64_t>(Wide);
        const std::uint64_t Down = 1 - (High >> 63);
        return Round(Sign, Exponent - static_cast<int>(Down), (High << Down) | ((Low >> 63) & Down),
                     Low << Down, Sticky);
    }

    // B's sign that of the term added. The order of the exponents, a carry and a lost place
    // are branches: at each of a pass's additions they fall the same way from one pass to the
    // next (the values change little), so the branch predictor learns them, and a learnt
    // branch costs less than computing both ways (a quarter of the pass). The order of equal
    // exponents' significands in a cancellation is a coin toss: arithmetic decides it. The
    // sums and differences are those of SoftExtended (soft/Aligned.h).
    [[gnu::always_inline]] static constexpr SoftUnpacked Add(SoftUnpacked A, SoftUnpacked B) {
        // The larger exponent first; a zero's exponent is below every other, an out one's
        // above. Of equal exponents the larger significand matters only to a difference
        // (below).
        if (A.Exponent < B.Exponent) std::swap(A, B);
        std::uint64_t MA = A.Significand, MB = B.Significand;
        const int EA = A.Exponent, EB = B.Exponent;
        const unsigned D = static_cast<unsigned>(EA - EB);
        const bool Alike = A.Sign == B.Sign;
        unsigned Sign = A.Sign;
        if (Alike) {
            // B below half a unit in A's last place leaves A (a zero B among them); a B just
            // within it is rare enough for the general alignment.
            if (D >= 64) {
                if (D >= 65) return {MA, EA, Sign};
                const soft_extended_detail::AlignedSum S =
                    soft_extended_detail::AddAligned(MA, MB, D);
                return Round(Sign, EA + static_cast<int>(S.Shift), S.Keep, S.Rest, S.Sticky);
            }
            // MB / 2^D = Shifted + Guard / 2^64 exactly.
            const std::uint64_t Shifted = MB >> D;
            const std::uint64_t Guard = (MB << 1) << (63 - D);  // 0 when D is 0
            const std::uint64_t Sum = MA + Shifted;
            if (Sum < MA)  // a carry: one place to the right
                return Round(Sign, EA + 1, (Sum >> 1) | IntegerBit, (Guard >> 1) | (Sum << 63),
                             (Guard & 1) != 0);
            return Round(Sign, EA, Sum, Guard, false);
        }
        // B below half a unit in the last place below A leaves A, a power of two included.
        if (D >= 66) return {MA, EA, Sign};
        if (D < 2) {
            // Cancellation: any number of places lost, and at most one bit below the last
            // place, so no general rounding. Of equal exponents, B's significand may be the
            // larger: then the two change places, and the sign is B's.
            const std::uint64_t Below = 0 - static_cast<std::uint64_t>((D == 0) & (MA < MB));
            const std::uint64_t Swapped = (MA ^ MB) & Below;
            MA ^= Swapped;
            MB ^= Swapped;
            Sign ^= static_cast<unsigned>(Below & 1);
            const soft_extended_detail::ShortDifference Exact =
                soft_extended_detail::SubtractNear(MA, MB, D);
            const std::uint64_t High = Exact.High, Low = Exact.Low;
            if (High != 0) {
                // 2^64 <= Exact < 2^65 - 2^63: halved with ties to even, no carry out.
                std::uint64_t Keep = (Low >> 1) | IntegerBit;
                Keep += Low & Keep & 1;
                return {Keep, EA, Sign};
            }
            // Exact cancellation is +0 to nearest; of out values, out.
            if (Low == 0) return {0, SoftUnpacked(MA, EA, 0).In() ? ZeroExponent : OutExponent, 0};
            const int Lead = std::countl_zero(Low);
            return {Low << Lead, InRange(EB - Lead), Sign};
        }
        if (D < 64) {
            // MB / 2^D = Shifted + Guard / 2^64 exactly; the difference exceeds 2^62, so at
            // most one place is lost.
            const std::uint64_t Shifted = MB >> D, Guard = MB << (64 - D);
            const std::uint64_t Difference = MA - Shifted - (Guard != 0);
            const std::uint64_t Rest = 0 - Guard;
            if ((Difference >> 63) == 0)
                return Round(Sign, EA - 1, (Difference << 1) | (Rest >> 63), Rest << 1, false);
            return Round(Sign, EA, Difference, Rest, false);
        }
        const soft_extended_detail::WideDifference S = soft_extended_detail::SubtractFar(MA, MB, D);
        return RoundWide(Sign, EA + S.Up, S.Wide, false);
    }

    // A / N for a positive N = Odd x 2^Twos, Odd below 2^32. Significand x 2^64 / Odd is
    // (Q x 2^64 + R x 2^64) / Odd with Q, R the quotient and remainder of the significand by
    // Odd, and R x 2^64 / Odd = R x M + (R x m) / Odd with 2^64 = Odd x M + m: one division of
    // 64 bits by the constant, which the compiler makes a product. The remainder R x m mod Odd
    // is nonzero exactly when R is, and then it is below every bit kept.
    [[gnu::always_inline]] static constexpr SoftUnpacked DivideByConstant(SoftUnpacked A, int N) {
        const unsigned Twos = static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(N)));
        const std::uint64_t Odd = static_cast<unsigned>(N) >> Twos;
        if (Odd == 1) {
            A.Exponent = InRange(A.Exponent - static_cast<int>(Twos));
            return A;
        }
        const std::uint64_t Q = A.Significand / Odd, R = A.Significand % Odd;
        const std::uint64_t M = ~std::uint64_t{0} / Odd, m = 0 - Odd * M;
        const std::uint64_t Low = R * M + R * m / Odd;
        // Q lies in [2^63 / Odd, 2^64 / Odd): Lead places to the left put its leading bit at
        // 63. A zero or out operand is out whatever the shifts give.
        const int Lead = std::countl_zero(Q) & 63;
        const std::uint64_t Keep = (Q << Lead) | ((Low >> ((64 - Lead) & 63)) & (0 - (Lead != 0)));
        return Round(A.Sign, A.Exponent - static_cast<int>(Twos) - Lead, Keep, Low << Lead, R != 0);
    }

    // -1, 0, 1 (equal zeros whatever their signs), or 2 and the mark for an out operand.
    static constexpr int Compare(SoftUnpacked A, SoftUnpacked B) {
        if (!A.In() || !B.In()) {
            if (!std::is_constant_evaluated()) SoftUnpackedUndecided = true;
            return 2;
        }
        if ((A.Significand | B.Significand) == 0) return 0;
        const auto Key = [](SoftUnpacked V) {
            return (U128(static_cast<unsigned>(V.Exponent - ZeroExponent)) << 64) | V.Significand;
        };
        const int Magnitude = static_cast<int>(Key(A) > Key(B)) - static_cast<int>(Key(A) < Key(B));
        if (A.Sign != B.Sign) return A.Sign != 0 ? -1 : 1;
        return A.Sign != 0 ? -Magnitude : Magnitude;
    }
};

// N values taken apart for the unpacked arithmetic; whether all of them are normal or zero (one
// that is not is left to the packed arithmetic by the caller).
inline bool UnpackAll(const SoftExtended* From, std::size_t N, SoftUnpacked* To) {
    bool In = true;
    for (std::size_t C = 0; C < N; ++C) {
        To[C] = From[C];
        In = To[C].In() && In;
    }
    return In;
}
