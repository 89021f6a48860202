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
//
// This header holds the type and its operators; the arithmetic lives in soft/, one header per
// job (rounding and packing, integers, addition, multiplication, division, comparison, the NaN
// rules, the host's long double), all inline.
#include <concepts>
#include <cstdint>
#include <limits>
#include <ostream>
#include <type_traits>

#include "soft/Aligned.h"
#include "soft/Wide.h"

inline constexpr unsigned SoftInvalid = 0x01;
inline constexpr unsigned SoftZeroDivide = 0x04;
inline constexpr unsigned SoftOverflow = 0x08;

inline thread_local unsigned SoftFaultFlags = 0;

// The exact conversions (ExactConversion.cpp) round their wide results with the arithmetic's
// own rounding; this class, defined there, is the only way in.
class SoftExactRounding;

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
            const std::uint64_t Magnitude = Negative ? 0 - static_cast<std::uint64_t>(Value)
                                                     : static_cast<std::uint64_t>(Value);
            *this = FromMagnitude(Negative, Magnitude);
        } else {
            *this = FromMagnitude(false, static_cast<std::uint64_t>(Value));
        }
    }

    template <std::floating_point T>
    constexpr SoftExtended(T Value)  // NOLINT: converts implicitly like a built-in real
        : SoftExtended(FromLongDouble(static_cast<long double>(Value))) {}

    // Volatile copies (the tests keep operands from being folded away). Templates, so that
    // the type keeps its trivial copies and travels in registers.
    template <std::same_as<SoftExtended> T>
    SoftExtended(const volatile T& Other)
        : Significand(Other.Significand), SignExponent(Other.SignExponent) {}
    template <std::same_as<SoftExtended> T>
    void operator=(const T& Other) volatile {
        Significand = Other.Significand;
        SignExponent = Other.SignExponent;
    }

    static constexpr SoftExtended FromBits(std::uint16_t SignExponent, std::uint64_t Significand) {
        SoftExtended R;
        R.SignExponent = SignExponent;
        R.Significand = Significand;
        return R;
    }

    // Exact on every platform: the host's long double holds every extended value.
    explicit operator long double() const { return ToLongDouble(*this); }
    explicit operator double() const { return static_cast<double>(ToLongDouble(*this)); }

    [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended A, SoftExtended B) {
        return Add(A, B, false);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended A, SoftExtended B) {
        return Add(A, B, true);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended A, SoftExtended B) {
        return Mul(A, B);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended A, SoftExtended B) {
        return Div(A, B);
    }
    // By an integer, as the formulas' constants are written: the same bits and faults as with
    // the integer converted, but a power of two changes the exponent alone and an odd divisor
    // below 2^32 takes one division of the significand by it (a product, for a constant)
    // instead of the general quotient, wherever the operand and the result are normal.
    template <std::integral T>
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended A, T N) {
        if (N > 0 && static_cast<std::uint64_t>(N) < (std::uint64_t{1} << 32))
            return MulSmall(A, static_cast<std::uint32_t>(N));
        return Mul(A, SoftExtended(N));
    }
    template <std::integral T>
    [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended A, T N) {
        if (N > 0 && static_cast<std::uint64_t>(N) < (std::uint64_t{1} << 32))
            return DivSmall(A, static_cast<std::uint32_t>(N));
        return Div(A, SoftExtended(N));
    }
    friend constexpr SoftExtended operator-(SoftExtended A) {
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
    friend constexpr bool operator==(SoftExtended A, SoftExtended B) {
        return Compare(A, B, false) == 0;
    }
    friend constexpr bool operator<(SoftExtended A, SoftExtended B) {
        return Compare(A, B, true) == -1;
    }
    friend constexpr bool operator>(SoftExtended A, SoftExtended B) {
        return Compare(A, B, true) == 1;
    }
    friend constexpr bool operator<=(SoftExtended A, SoftExtended B) {
        const int C = Compare(A, B, true);
        return C == -1 || C == 0;
    }
    friend constexpr bool operator>=(SoftExtended A, SoftExtended B) {
        const int C = Compare(A, B, true);
        return C == 1 || C == 0;
    }

    constexpr bool Negative() const { return (SignExponent & 0x8000u) != 0; }
    constexpr unsigned Biased() const { return SignExponent & 0x7FFFu; }

    // Rounded once towards +infinity (Upward) or towards -infinity, with the faults of the
    // operations rounded to nearest (soft/Directed.h): the bounds of the interval arithmetic,
    // bit for bit what the x87 unit gives with that rounding control.
    static constexpr SoftExtended AddDirected(SoftExtended A, SoftExtended B, bool Upward);
    static constexpr SoftExtended SubDirected(SoftExtended A, SoftExtended B, bool Upward);
    static constexpr SoftExtended MulDirected(SoftExtended A, SoftExtended B, bool Upward);
    static constexpr SoftExtended DivDirected(SoftExtended A, SoftExtended B, bool Upward);

    // The nearest 64-bit integer, ties to even, for a finite value within the signed range.
    constexpr std::int64_t RoundToNearestInteger() const;

    static constexpr SoftExtended Infinity(bool Sign) {
        return FromBits(Sign ? 0xFFFFu : 0x7FFFu, IntegerBit);
    }
    static constexpr SoftExtended DefaultNaN() { return FromBits(0xFFFFu, 0xC000000000000000u); }

    static constexpr int Bias = 16383;
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

    enum class Kind { Zero, Finite, Infinite, QNaN, SNaN, Rejected };

    static constexpr Kind KindOf(SoftExtended A) {
        const unsigned B = A.Biased();
        const std::uint64_t S = A.Significand;
        if (B == 0) return S == 0 ? Kind::Zero : Kind::Finite;
        if ((S & IntegerBit) == 0) return Kind::Rejected;
        if (B != 0x7FFFu) return Kind::Finite;
        if ((S << 1) == 0) return Kind::Infinite;
        return (S & (IntegerBit >> 1)) ? Kind::QNaN : Kind::SNaN;
    }

private:
    friend class SoftExactRounding;
    using U128 = soft_extended_detail::U128;

    static constexpr void Raise(unsigned Flags) {
        if (!std::is_constant_evaluated()) SoftFaultFlags |= Flags;
    }

    // Normal numbers: the fast paths of the arithmetic.
    static constexpr bool IsNormal(SoftExtended A) {
        return A.Biased() - 1u < 0x7FFEu && (A.Significand & IntegerBit) != 0;
    }

    // soft/RoundPack.h
    [[gnu::always_inline]] static constexpr SoftExtended RoundWide(bool Sign, int Exponent,
                                                                   U128 Wide, bool Sticky);
    static constexpr SoftExtended RoundPack(bool Sign, int Exponent, U128 Wide, bool Sticky);
    // What every rounding of a wide value shares: its leading bit to the top and the biased
    // exponent (a denormal's shifted to 0), and one unit added to the kept bits.
    static constexpr int ToRoundingPlace(int Exponent, U128& Wide, bool& Sticky);
    static constexpr void AddUnit(std::uint64_t& Keep, int& B);
    static constexpr void Normalise(SoftExtended A, int& Exp, std::uint64_t& Sig);
    static constexpr int ExpOf(SoftExtended A);

    // soft/Directed.h: RoundPack towards +infinity or -infinity.
    static constexpr SoftExtended RoundPackDirected(bool Sign, int Exponent, U128 Wide, bool Sticky,
                                                    bool Upward);
    static constexpr SoftExtended AddFiniteDirected(SoftExtended A, SoftExtended B, bool Upward);

    // soft/Integer.h
    static constexpr SoftExtended FromMagnitude(bool Sign, std::uint64_t Magnitude);

    // soft/NaNRules.h
    static constexpr SoftExtended NaNResult(SoftExtended A, Kind KA, SoftExtended B, Kind KB);

    // soft/Add.h
    [[gnu::always_inline]] static constexpr SoftExtended Add(SoftExtended A, SoftExtended B,
                                                             bool Subtract);
    [[gnu::always_inline]] static constexpr SoftExtended AddNormal(SoftExtended A, SoftExtended B);
    [[gnu::noinline]] static constexpr SoftExtended AddSpecial(SoftExtended A, SoftExtended B,
                                                               bool Subtract);
    static constexpr SoftExtended AddFinite(SoftExtended A, SoftExtended B);

    // soft/Multiply.h
    [[gnu::always_inline]] static constexpr SoftExtended Mul(SoftExtended A, SoftExtended B);
    [[gnu::noinline]] static constexpr SoftExtended MulSpecial(SoftExtended A, SoftExtended B);
    [[gnu::always_inline]] static constexpr SoftExtended MulSmall(SoftExtended A, std::uint32_t N);

    // soft/Divide.h
    [[gnu::always_inline]] static constexpr SoftExtended Div(SoftExtended A, SoftExtended B);
    [[gnu::noinline]] static constexpr SoftExtended DivSpecial(SoftExtended A, SoftExtended B);
    [[gnu::always_inline]] static constexpr SoftExtended DivSmall(SoftExtended A, std::uint32_t N);
    [[gnu::always_inline]] static constexpr SoftExtended DivFinite(bool Sign, int EA,
                                                                   std::uint64_t MA, int EB,
                                                                   std::uint64_t MB);
    static constexpr void DivideWide(std::uint64_t High, std::uint64_t Divisor,
                                     std::uint64_t& Quotient, std::uint64_t& Remainder);

    // soft/Compare.h: -1, 0, 1, or 2 for unordered.
    [[gnu::always_inline]] static constexpr int Compare(SoftExtended A, SoftExtended B,
                                                        bool Signalling);
    [[gnu::noinline]] static constexpr int CompareSpecial(SoftExtended A, SoftExtended B,
                                                          bool Signalling);
    static constexpr int CompareMagnitude(SoftExtended A, SoftExtended B);

    // soft/HostLongDouble.h
    static constexpr SoftExtended FromLongDouble(long double V);
    static constexpr SoftExtended FromBinary128(U128 Bits);
    static constexpr SoftExtended FromLongDoubleByValue(long double V);
    static long double ToLongDouble(SoftExtended A);
};

// The special cases are declared noinline above, to keep them out of the fast paths; being
// constexpr, their definitions are inline as well, which GCC would warn about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "soft/RoundPack.h"
#include "soft/Integer.h"
#include "soft/NaNRules.h"
#include "soft/Add.h"
#include "soft/Multiply.h"
#include "soft/Divide.h"
#include "soft/Compare.h"
#include "soft/HostLongDouble.h"
#include "soft/Directed.h"
#pragma GCC diagnostic pop

inline std::ostream& operator<<(std::ostream& Out, SoftExtended Value) {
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
    static constexpr SoftExtended min() {
        return SoftExtended::FromBits(1, SoftExtended::IntegerBit);
    }
    static constexpr SoftExtended max() {
        return SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0});
    }
    static constexpr SoftExtended lowest() {
        return SoftExtended::FromBits(0xFFFE, ~std::uint64_t{0});
    }
    static constexpr SoftExtended epsilon() {
        return SoftExtended::FromBits(16383 - 63, SoftExtended::IntegerBit);
    }
    static constexpr SoftExtended infinity() { return SoftExtended::Infinity(false); }
    static constexpr SoftExtended quiet_NaN() {
        return SoftExtended::FromBits(0x7FFF, 0xC000000000000000u);
    }
    static constexpr SoftExtended signaling_NaN() {
        return SoftExtended::FromBits(0x7FFF, 0xA000000000000000u);
    }
    static constexpr SoftExtended denorm_min() { return SoftExtended::FromBits(0, 1); }
};
