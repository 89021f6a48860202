#pragma once
// The x87 80-bit extended real computed in software, for processors without that format:
// sign, 15-bit exponent (bias 16383), 64-bit significand with its explicit integer bit.
// Every operation rounds once to nearest with ties to even at 64 bits, with denormal results
// as the unit gives them when underflow is masked, infinities, NaNs as the unit propagates them
// (a signalling NaN is quietened; of two NaNs the one with the larger significand wins) and
// the unit's default NaN for an invalid operation. Encodings the unit rejects as operands
// (unnormals, pseudo-infinities, pseudo-NaNs) give the default NaN with invalid operation.
//
// Faults are kept in sticky flags of their own (SoftFaultFlags), with the bit values of the
// unit's status word: invalid operation, division by zero, overflow. Underflow and inexact
// are not kept: they are never faults.
//
// The memory layout is the unit's: significand in bytes 0-7, sign and exponent in bytes 8-9.
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <type_traits>

namespace soft_extended_detail {
using U128 = unsigned __int128;
}

inline constexpr unsigned SoftInvalid = 0x01;
inline constexpr unsigned SoftZeroDivide = 0x04;
inline constexpr unsigned SoftOverflow = 0x08;

inline thread_local unsigned SoftFaultFlags = 0;

class alignas(16) SoftExtended {
public:
    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;

    constexpr SoftExtended() = default;

    template <std::integral T>
    constexpr SoftExtended(T Value)  // NOLINT: converts implicitly like a built-in real
    {
        if constexpr (std::is_signed_v<T>) {
            const bool Negative = Value < 0;
            const std::uint64_t Magnitude =
                Negative ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
            *this = FromMagnitude(Negative, Magnitude);
        } else {
            *this = FromMagnitude(false, static_cast<std::uint64_t>(Value));
        }
    }

    template <std::floating_point T>
    constexpr SoftExtended(T Value)  // NOLINT: converts implicitly like a built-in real
        : SoftExtended(FromLongDouble(static_cast<long double>(Value)))
    {
    }

    // Volatile copies (the tests keep operands from being folded away). Templates, so that
    // the type keeps its trivial copies and travels in registers.
    template <std::same_as<SoftExtended> T>
    SoftExtended(const volatile T& Other) : Significand(Other.Significand), SignExponent(Other.SignExponent)
    {
    }
    template <std::same_as<SoftExtended> T>
    void operator=(const T& Other) volatile
    {
        Significand = Other.Significand;
        SignExponent = Other.SignExponent;
    }

    static constexpr SoftExtended FromBits(std::uint16_t SignExponent, std::uint64_t Significand)
    {
        SoftExtended R;
        R.SignExponent = SignExponent;
        R.Significand = Significand;
        return R;
    }

    // Exact on every platform: the host's long double holds every extended value.
    explicit operator long double() const { return ToLongDouble(*this); }
    explicit operator double() const { return static_cast<double>(ToLongDouble(*this)); }

    [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended A, SoftExtended B) { return Add(A, B, false); }
    [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended A, SoftExtended B) { return Add(A, B, true); }
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended A, SoftExtended B) { return Mul(A, B); }
    [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended A, SoftExtended B) { return Div(A, B); }
    friend constexpr SoftExtended operator-(SoftExtended A)
    {
        A.SignExponent ^= 0x8000u;
        return A;
    }
    friend constexpr SoftExtended operator+(SoftExtended A) { return A; }
    constexpr SoftExtended& operator+=(SoftExtended B) { return *this = *this + B; }
    constexpr SoftExtended& operator-=(SoftExtended B) { return *this = *this - B; }
    constexpr SoftExtended& operator*=(SoftExtended B) { return *this = *this * B; }
    constexpr SoftExtended& operator/=(SoftExtended B) { return *this = *this / B; }

    // As the compiler writes them for the unit: equality tests are quiet (invalid operation
    // only for signalling NaNs and rejected encodings), the orderings signal for every NaN.
    // Unordered operands compare false (unequal).
    friend constexpr bool operator==(SoftExtended A, SoftExtended B) { return Compare(A, B, false) == 0; }
    friend constexpr bool operator<(SoftExtended A, SoftExtended B) { return Compare(A, B, true) == -1; }
    friend constexpr bool operator>(SoftExtended A, SoftExtended B) { return Compare(A, B, true) == 1; }
    friend constexpr bool operator<=(SoftExtended A, SoftExtended B)
    {
        const int C = Compare(A, B, true);
        return C == -1 || C == 0;
    }
    friend constexpr bool operator>=(SoftExtended A, SoftExtended B)
    {
        const int C = Compare(A, B, true);
        return C == 1 || C == 0;
    }

    // -1, 0, 1, or 2 for unordered.
    [[gnu::always_inline]] static constexpr int Compare(SoftExtended A, SoftExtended B, bool Signalling)
    {
        if (IsNormal(A) && IsNormal(B)) {
            const bool SA = A.Negative();
            if (SA != B.Negative()) return SA ? -1 : 1;
            const int M = CompareMagnitude(A, B);
            return SA ? -M : M;
        }
        return CompareSpecial(A, B, Signalling);
    }

    [[gnu::noinline]] static constexpr int CompareSpecial(SoftExtended A, SoftExtended B, bool Signalling)
    {
        const Kind KA = KindOf(A), KB = KindOf(B);
        if (KA >= Kind::QNaN || KB >= Kind::QNaN) {
            if (Signalling || KA >= Kind::SNaN || KB >= Kind::SNaN) Raise(SoftInvalid);
            return 2;
        }
        if (KA == Kind::Zero && KB == Kind::Zero) return 0;
        const bool SA = A.Negative(), SB = B.Negative();
        if (KA == Kind::Zero) return SB ? 1 : -1;
        if (KB == Kind::Zero) return SA ? -1 : 1;
        if (SA != SB) return SA ? -1 : 1;
        const int M = CompareMagnitude(A, B);
        return SA ? -M : M;
    }

    constexpr bool Negative() const { return (SignExponent & 0x8000u) != 0; }
    constexpr unsigned Biased() const { return SignExponent & 0x7FFFu; }

    // The nearest 64-bit integer, ties to even, for a finite value within the signed range.
    constexpr std::int64_t RoundToNearestInteger() const
    {
        const int E = static_cast<int>(Biased() == 0 ? 1 : Biased()) - Bias;
        std::uint64_t Whole;
        if (E >= 63) {
            Whole = Significand << (E - 63);
        } else if (E < -1) {
            Whole = 0;
        } else {
            const int Shift = 63 - E;  // 1 ... 64
            Whole = Shift == 64 ? 0 : Significand >> Shift;
            const std::uint64_t Fraction = Significand << (64 - Shift);
            const bool Half = (Fraction >> 63) != 0;
            const bool Rest = (Fraction << 1) != 0;
            if (Half && (Rest || (Whole & 1))) ++Whole;
        }
        return static_cast<std::int64_t>(Negative() ? 0 - Whole : Whole);
    }

    // RoundPack for a Wide whose leading bit is bit 127 or 126, without shifts by a variable
    // count when the result is normal: the common case of products, sums and quotients.
    [[gnu::always_inline]] static constexpr SoftExtended RoundWide(bool Sign, int Exponent,
                                                                   soft_extended_detail::U128 Wide,
                                                                   bool Sticky)
    {
        const bool Top = (Wide >> 127) != 0;
        int B = Exponent + Bias - (Top ? 0 : 1);
        if (static_cast<unsigned>(B - 1) >= 0x7FFDu) return RoundPack(Sign, Exponent, Wide, Sticky);
        std::uint64_t Keep = static_cast<std::uint64_t>(Top ? Wide >> 64 : Wide >> 63);
        const std::uint64_t Rest = static_cast<std::uint64_t>(Top ? Wide : Wide << 1);
        if ((Rest >> 63) && ((Rest << 1) != 0 || Sticky || (Keep & 1))) {
            if (++Keep == 0) {
                Keep = IntegerBit;
                ++B;
            }
        }
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)), Keep);
    }

    // value = (-1)^Sign x Wide x 2^(Exponent - 127) (+ a nonzero rest below when Sticky),
    // rounded to nearest even; overflow gives an infinity, tiny results denormals.
    static constexpr SoftExtended RoundPack(bool Sign, int Exponent, soft_extended_detail::U128 Wide,
                                            bool Sticky)
    {
        using soft_extended_detail::U128;
        if (Wide == 0) return FromBits(Sign ? 0x8000u : 0, 0);  // only a vanishing rest
        const int Lead = Clz128(Wide);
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
        std::uint64_t Keep = static_cast<std::uint64_t>(Wide >> 64);
        const std::uint64_t Rest = static_cast<std::uint64_t>(Wide);
        const bool Half = (Rest >> 63) != 0;
        const bool Below = (Rest << 1) != 0 || Sticky;
        if (Half && (Below || (Keep & 1))) {
            ++Keep;
            if (Keep == 0) {
                Keep = IntegerBit;
                ++B;
            } else if (B == 0 && (Keep & IntegerBit)) {
                B = 1;
            }
        }
        if (B >= 0x7FFF) {
            Raise(SoftOverflow);
            return Infinity(Sign);
        }
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) | static_cast<unsigned>(B)),
                        Keep);
    }

    static constexpr SoftExtended Infinity(bool Sign)
    {
        return FromBits(Sign ? 0xFFFFu : 0x7FFFu, IntegerBit);
    }
    static constexpr SoftExtended DefaultNaN() { return FromBits(0xFFFFu, 0xC000000000000000u); }

    static constexpr int Bias = 16383;
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

    enum class Kind { Zero, Finite, Infinite, QNaN, SNaN, Rejected };

    // Normal numbers: the fast paths of the arithmetic.
    static constexpr bool IsNormal(SoftExtended A)
    {
        return A.Biased() - 1u < 0x7FFEu && (A.Significand & IntegerBit) != 0;
    }

    static constexpr Kind KindOf(SoftExtended A)
    {
        const unsigned B = A.Biased();
        const std::uint64_t S = A.Significand;
        if (B == 0) return S == 0 ? Kind::Zero : Kind::Finite;
        if ((S & IntegerBit) == 0) return Kind::Rejected;
        if (B != 0x7FFFu) return Kind::Finite;
        if ((S << 1) == 0) return Kind::Infinite;
        return (S & (IntegerBit >> 1)) ? Kind::QNaN : Kind::SNaN;
    }

private:
    static constexpr void Raise(unsigned Flags)
    {
        if (!std::is_constant_evaluated()) SoftFaultFlags |= Flags;
    }

    static constexpr int Clz128(soft_extended_detail::U128 V)
    {
        const std::uint64_t High = static_cast<std::uint64_t>(V >> 64);
        return High != 0 ? std::countl_zero(High)
                         : 64 + std::countl_zero(static_cast<std::uint64_t>(V));
    }

    static constexpr SoftExtended FromMagnitude(bool Sign, std::uint64_t Magnitude)
    {
        if (Magnitude == 0) return FromBits(Sign ? 0x8000u : 0, 0);
        const int Lead = std::countl_zero(Magnitude);
        return FromBits(static_cast<std::uint16_t>((Sign ? 0x8000u : 0) |
                                                   static_cast<unsigned>(Bias + 63 - Lead)),
                        Magnitude << Lead);
    }

    // Finite nonzero operands as Sig x 2^(Exp - 63) with the integer bit set.
    static constexpr void Normalise(SoftExtended A, int& Exp, std::uint64_t& Sig)
    {
        Exp = static_cast<int>(A.Biased() == 0 ? 1 : A.Biased()) - Bias;
        Sig = A.Significand;
        const int Lead = std::countl_zero(Sig);
        Sig <<= Lead;
        Exp -= Lead;
    }

    // Magnitudes of two finite nonzero values: -1, 0, 1.
    static constexpr int CompareMagnitude(SoftExtended A, SoftExtended B)
    {
        const unsigned EA = A.Biased() == 0 ? 1 : A.Biased();
        const unsigned EB = B.Biased() == 0 ? 1 : B.Biased();
        if (EA != EB) return EA < EB ? -1 : 1;
        if (A.Significand != B.Significand) return A.Significand < B.Significand ? -1 : 1;
        return 0;
    }

    // The unit's answer when an operand is not a number (KA or KB at least QNaN).
    static constexpr SoftExtended NaNResult(SoftExtended A, Kind KA, SoftExtended B, Kind KB)
    {
        if (KA == Kind::Rejected || KB == Kind::Rejected) {
            Raise(SoftInvalid);
            return DefaultNaN();
        }
        if (KA == Kind::SNaN || KB == Kind::SNaN) Raise(SoftInvalid);
        constexpr std::uint64_t Quiet = IntegerBit >> 1;
        const bool NaNA = KA >= Kind::QNaN, NaNB = KB >= Kind::QNaN;
        SoftExtended R = A;
        if (NaNA && NaNB) {
            // A quiet NaN wins over a signalling one, else the larger significand.
            if (KA != KB) {
                if (KB == Kind::QNaN) R = B;
            } else if (B.Significand > A.Significand ||
                       (B.Significand == A.Significand && !B.Negative() && A.Negative())) {
                R = B;
            }
        } else if (NaNB) {
            R = B;
        }
        R.Significand |= Quiet;
        return R;
    }

    [[gnu::always_inline]] static constexpr SoftExtended Add(SoftExtended A, SoftExtended B, bool Subtract)
    {
        if (IsNormal(A) && IsNormal(B)) {
            if (Subtract) B.SignExponent ^= 0x8000u;
            return AddNormal(A, B);
        }
        return AddSpecial(A, B, Subtract);
    }

    // Both normal, B's sign already that of the term added.
    static constexpr SoftExtended AddNormal(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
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

    [[gnu::noinline]] static constexpr SoftExtended AddSpecial(SoftExtended A, SoftExtended B, bool Subtract)
    {
        using soft_extended_detail::U128;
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
    static constexpr SoftExtended AddFinite(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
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

    // Unbiased exponent of the significand's bit 63 (denormals share the smallest one).
    static constexpr int ExpOf(SoftExtended A)
    {
        return static_cast<int>(A.Biased() == 0 ? 1 : A.Biased()) - Bias;
    }

    [[gnu::always_inline]] static constexpr SoftExtended Mul(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
        if (IsNormal(A) && IsNormal(B))
            return RoundWide(A.Negative() != B.Negative(), ExpOf(A) + ExpOf(B) + 1,
                             U128(A.Significand) * B.Significand, false);
        return MulSpecial(A, B);
    }

    [[gnu::noinline]] static constexpr SoftExtended MulSpecial(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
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
        return RoundPack(Sign, EA + EB + 1, U128(MA) * MB, false);
    }

    [[gnu::always_inline]] static constexpr SoftExtended Div(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
        if (IsNormal(A) && IsNormal(B)) {
            const bool Sign = A.Negative() != B.Negative();
            // A power of two divides exactly (unless the result leaves the range).
            if (B.Significand == IntegerBit)
                return RoundPack(Sign, ExpOf(A) - ExpOf(B) + 1, U128(A.Significand) << 63, false);
            return DivFinite(Sign, ExpOf(A), A.Significand, ExpOf(B), B.Significand);
        }
        return DivSpecial(A, B);
    }

    [[gnu::noinline]] static constexpr SoftExtended DivSpecial(SoftExtended A, SoftExtended B)
    {
        using soft_extended_detail::U128;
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
    static constexpr SoftExtended DivFinite(bool Sign, int EA, std::uint64_t MA, int EB, std::uint64_t MB)
    {
        using soft_extended_detail::U128;
        // MA / MB lies in (1/2, 2): 65 quotient bits give the rounding bit, the rest is sticky.
        U128 Quotient;
        std::uint64_t Remainder;
        int Shift = 64;
        const bool Above = MA >= MB;
        // MA x 2^64 / MB = 2^64 (when MA >= MB) + (MA mod MB) x 2^64 / MB, a 64-bit quotient.
        const std::uint64_t High = Above ? MA - MB : MA;
        std::uint64_t Low = 0;
#if defined(__x86_64__)
        if (!std::is_constant_evaluated()) {
            asm("divq %[d]" : "=a"(Low), "=d"(Remainder) : "a"(std::uint64_t{0}), "d"(High), [d] "r"(MB) : "cc");
        } else
#endif
        {
            const U128 Numerator = U128(High) << 64;
            Low = static_cast<std::uint64_t>(Numerator / MB);
            Remainder = static_cast<std::uint64_t>(Numerator % MB);
        }
        Quotient = (Above ? U128(1) << 64 : U128(0)) | Low;
        if (!Above) {
            // One more quotient bit: twice the remainder against the divisor.
            const bool Bit = Remainder >= MB - Remainder;
            Remainder = Bit ? Remainder - (MB - Remainder) : Remainder * 2;
            Quotient = (Quotient << 1) | (Bit ? 1 : 0);
            Shift = 65;
        }
        return RoundWide(Sign, EA - EB - Shift + 64, Quotient << 63, Remainder != 0);
    }

    static constexpr SoftExtended FromLongDouble(long double V)
    {
        if constexpr (std::numeric_limits<long double>::digits == 64) {
            if (!std::is_constant_evaluated()) {
                SoftExtended R;
                const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(&V);
                std::memcpy(&R.Significand, Bytes, 8);
                std::memcpy(&R.SignExponent, Bytes + 8, 2);
                return R;
            }
        } else if constexpr (std::numeric_limits<long double>::digits == 113) {
            if (!std::is_constant_evaluated()) return FromBinary128(std::bit_cast<soft_extended_detail::U128>(V));
        }
        return FromLongDoubleByValue(V);
    }

    // IEEE binary128 bits, rounded once to the extended format.
    static constexpr SoftExtended FromBinary128(soft_extended_detail::U128 Bits)
    {
        using soft_extended_detail::U128;
        const bool Sign = (Bits >> 127) != 0;
        const int B = static_cast<int>((Bits >> 112) & 0x7FFF);
        const U128 Fraction = Bits & ((U128(1) << 112) - 1);
        if (B == 0x7FFF) {
            if (Fraction == 0) return Infinity(Sign);
            return FromBits(Sign ? 0xFFFFu : 0x7FFFu,
                            IntegerBit | (IntegerBit >> 1) | static_cast<std::uint64_t>(Fraction >> 49));
        }
        if (B == 0 && Fraction == 0) return FromBits(Sign ? 0x8000u : 0, 0);
        const U128 Wide = (B == 0 ? Fraction : (Fraction | (U128(1) << 112))) << 15;
        // Wide x 2^(E - 127) with E chosen so that bit 127 would have the weight of the
        // leading bit of a normal binary128 number.
        const int E = (B == 0 ? 1 : B) - 16383;
        return RoundPack(Sign, E, Wide, false);
    }

    // The same by arithmetic alone, for constant evaluation.
    static constexpr SoftExtended FromLongDoubleByValue(long double V)
    {
        using soft_extended_detail::U128;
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

    static long double ToLongDouble(SoftExtended A)
    {
        if constexpr (std::numeric_limits<long double>::digits == 64) {
            long double R = 0;
            unsigned char* Bytes = reinterpret_cast<unsigned char*>(&R);
            std::memcpy(Bytes, &A.Significand, 8);
            std::memcpy(Bytes + 8, &A.SignExponent, 2);
            return R;
        } else {
            using soft_extended_detail::U128;
            const Kind K = KindOf(A);
            const U128 SignBit = U128(A.Negative() ? 1 : 0) << 127;
            if (K == Kind::Zero) return std::bit_cast<long double>(SignBit);
            if (K == Kind::Infinite)
                return std::bit_cast<long double>(SignBit | (U128(0x7FFF) << 112));
            if (K != Kind::Finite)  // every NaN, quiet, its payload kept
                return std::bit_cast<long double>(SignBit | (U128(0x7FFF) << 112) |
                                                  (U128(1) << 111) |
                                                  (U128(A.Significand & ~(3ull << 62)) << 49));
            int E = 0;
            std::uint64_t M = 0;
            Normalise(A, E, M);
            if (E + 16383 > 0)
                return std::bit_cast<long double>(SignBit |
                                                  (U128(static_cast<unsigned>(E + 16383)) << 112) |
                                                  ((U128(M) << 49) & ((U128(1) << 112) - 1)));
            // Below the normal range both formats share, a denormal of binary128 holds it
            // exactly: M x 2^(E - 63) = F x 2^-16494.
            const int Shift = E + 16431;
            const U128 F = Shift >= 0 ? U128(M) << Shift : U128(M) >> -Shift;
            return std::bit_cast<long double>(SignBit | F);
        }
    }
};

inline std::ostream& operator<<(std::ostream& Out, SoftExtended Value)
{
    return Out << static_cast<long double>(Value);
}

template <>
class std::numeric_limits<SoftExtended> {
public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr std::float_denorm_style has_denorm = std::denorm_present;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr SoftExtended min() { return SoftExtended::FromBits(1, SoftExtended::IntegerBit); }
    static constexpr SoftExtended max() { return SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0}); }
    static constexpr SoftExtended lowest() { return SoftExtended::FromBits(0xFFFE, ~std::uint64_t{0}); }
    static constexpr SoftExtended epsilon() { return SoftExtended::FromBits(16383 - 63, SoftExtended::IntegerBit); }
    static constexpr SoftExtended infinity() { return SoftExtended::Infinity(false); }
    static constexpr SoftExtended quiet_NaN() { return SoftExtended::FromBits(0x7FFF, 0xC000000000000000u); }
    static constexpr SoftExtended signaling_NaN() { return SoftExtended::FromBits(0x7FFF, 0xA000000000000000u); }
    static constexpr SoftExtended denorm_min() { return SoftExtended::FromBits(0, 1); }
};
