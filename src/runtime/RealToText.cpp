/*
 * Turns an extended real into display text. Zeros, denormals, infinities, NaNs and encodings
 * without the integer bit are answered from the raw bits. Other values go by magnitude through one
 * binary-to-decimal rounding to 18 digits; the cut to 15 then works on the characters alone. The
 * decimal exponent N and the digits left after dropping trailing zeros choose between scientific
 * and fixed layout.
 */
#include "RealToText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ConversionSupport.h"
#include "DecimalSeparator.h"
#include "ExactConversion.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

constexpr int ShownDigits = 15;

struct Decimal18 {
    char Digits[18];  // d1 ... d18 of 0.d1...d18 x 10^N
    int N;
};

// The exact binary value rounded once to 18 significant digits; the C library rounds the exact
// expansion in the current rounding mode, which the scope makes to-nearest-even.
Decimal18 RoundTo18Digits(Extended Magnitude) {
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The C library would convert the host's long double, not this format.
    Decimal18 Exact{};
    ExtendedTo18Digits(Magnitude, Exact.Digits, Exact.N);
    return Exact;
#else
    char Text[48];
    {
        ConversionScope Scope;
        // The fixed offsets used on Text need a one-byte decimal point, so the thread's locale is
        // switched for this call and put back afterwards.
        locale_t Previous = uselocale(ClassicLocale());
        std::snprintf(Text, sizeof Text, "%.17Le", Magnitude);
        uselocale(Previous);
    }
    // Text is "d.ddddddddddddddddde[+-]x..."
    Decimal18 Result{};
    Result.Digits[0] = Text[0];
    std::memcpy(Result.Digits + 1, Text + 2, 17);
    // The printed exponent belongs to d.ddd, N to 0.dddd: 1.5e+02 gives N = 3.
    Result.N = static_cast<int>(std::strtol(Text + 20, nullptr, 10)) + 1;
    return Result;
#endif
}

}  // namespace

std::string RealToText(Extended Value, char Separator) {
    unsigned char Bytes[sizeof(Extended)];
    std::memcpy(Bytes, &Value, sizeof Bytes);
    std::uint64_t Significand;
    std::memcpy(&Significand, Bytes, sizeof Significand);
    const unsigned SignExponent = Bytes[8] | (Bytes[9] << 8);
    const unsigned Biased = SignExponent & 0x7FFFu;
    const bool Negative = (SignExponent & 0x8000u) != 0;
    constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

    // Negative zero and negative denormals also come out without a sign.
    if (Biased == 0) return "0";
    if (Biased == 0x7FFFu) {
        if (Significand == IntegerBit) return Negative ? "-INF" : "INF";
        return "NAN";
    }
    // Without the integer bit the unit rejects the encoding as an operand.
    if ((Significand & IntegerBit) == 0) return "NAN";

    Decimal18 Rounded = RoundTo18Digits(Abs(Value));
    char* Digits = Rounded.Digits;
    int Count = ShownDigits;
    int N = Rounded.N;
    if (Digits[ShownDigits] >= '5') {
        int I = ShownDigits - 1;
        while (I >= 0 && Digits[I] == '9') Digits[I--] = '0';
        if (I >= 0) {
            ++Digits[I];
        } else {
            // All 15 digits were nines: 9.99...9 with N = 1 becomes the single digit 1 with N = 2,
            // shown as 10.
            Digits[0] = '1';
            Count = 1;
            ++N;
        }
    }
    while (Count > 1 && Digits[Count - 1] == '0') --Count;

    std::string Out;
    if (Negative) Out += '-';
    if (N > ShownDigits || N < -3) {
        Out += Digits[0];
        if (Count > 1) {
            Out += Separator;
            Out.append(Digits + 1, static_cast<std::size_t>(Count - 1));
        }
        Out += 'E';
        int Exponent = N - 1;
        if (Exponent < 0) {
            Out += '-';
            Exponent = -Exponent;
        }
        Out += std::to_string(Exponent);
    } else if (N <= 0) {
        // Digits 12 with N = -3 give 0.00012: -N zeros stand between separator and digits.
        Out += '0';
        Out += Separator;
        Out.append(static_cast<std::size_t>(-N), '0');
        Out.append(Digits, static_cast<std::size_t>(Count));
    } else if (Count <= N) {
        // An integer, so no separator: digits 12 with N = 4 are padded to 1200.
        Out.append(Digits, static_cast<std::size_t>(Count));
        Out.append(static_cast<std::size_t>(N - Count), '0');
    } else {
        Out.append(Digits, static_cast<std::size_t>(N));
        Out += Separator;
        Out.append(Digits + N, static_cast<std::size_t>(Count - N));
    }
    return Out;
}

std::string RealToText(Extended Value) {
    return RealToText(Value, DecimalSeparator());
}

QUORVANE_EXTENDED_NAMESPACE_END
