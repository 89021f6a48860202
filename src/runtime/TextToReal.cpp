/*
 * Parses decimal text into its sign, digit string and power of ten, then converts these in one
 * rounding. TextToReal scans left to right with a single index, and every rejection goes through
 * Invalid, which throws with the whole text. DecimalToReal takes the pieces without checking them,
 * so its callers must pass decimal digits only.
 */
#include "TextToReal.h"

#include <cmath>
#include <cstdlib>

#include "ConversionSupport.h"
#include "DecimalSeparator.h"
#include "ExactConversion.h"
#include "Errors.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

constexpr int ExponentReadLimit = 500;

[[noreturn]] void Invalid(const std::string& Text) {
    throw EConvertError("'" + Text + "' is not a valid floating point value");
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

}  // namespace

Extended DecimalToReal(bool Negative, const std::string& Digits, long Exponent10) {
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The C library would round to the host's long double first and then again to this format.
    return DecimalToExtended(Negative, Digits, Exponent10);
#else
    // The leading 0 gives strtold_l a number to read even when Digits is empty, and leaves the
    // value unchanged otherwise.
    std::string Plain = Negative ? "-0" : "0";
    Plain += Digits;
    Plain += 'e';
    Plain += std::to_string(Exponent10);
    ConversionScope Scope;
    return strtold_l(Plain.c_str(), nullptr, ClassicLocale());
#endif
}

Extended TextToReal(const std::string& Text, char Separator) {
    // The grammar is checked here; the C library only converts the rebuilt text, so it never
    // gets to accept its own extras (inf, nan, hexadecimal, the locale's separator).
    const std::size_t End = Text.size();
    std::size_t P = 0;
    while (P < End && Text[P] == ' ') ++P;

    std::string Plain;
    if (P < End && (Text[P] == '+' || Text[P] == '-')) {
        if (Text[P] == '-') Plain += '-';
        ++P;
    }
    const std::size_t IntegerStart = P;
    while (P < End && IsDigit(Text[P])) ++P;
    const std::size_t IntegerEnd = P;
    bool HasSeparator = false;
    std::size_t FractionStart = P;
    if (P < End && Text[P] == Separator) {
        HasSeparator = true;
        FractionStart = ++P;
        while (P < End && IsDigit(Text[P])) ++P;
    }
    const std::size_t FractionEnd = P;
    // A separator alone is enough: "." passes with no digits and converts to zero, while an empty
    // text or "E5" is rejected.
    if (IntegerEnd == IntegerStart && !HasSeparator) Invalid(Text);

    bool NegativeExponent = false;
    int Exponent = 0;
    if (P < End && (Text[P] == 'E' || Text[P] == 'e')) {
        ++P;
        if (P < End && (Text[P] == '+' || Text[P] == '-')) {
            NegativeExponent = Text[P] == '-';
            ++P;
        }
        // The test comes before each digit, so Exponent stays at most 4999. "4932" is read whole,
        // but "5000" stops at 500 and its last 0 fails the end check below.
        while (P < End && IsDigit(Text[P]) && Exponent < ExponentReadLimit)
            Exponent = Exponent * 10 + (Text[P++] - '0');
    }
    while (P < End && Text[P] == ' ') ++P;
    if (P != End) Invalid(Text);

    const std::string Digits = Text.substr(IntegerStart, IntegerEnd - IntegerStart) +
                               Text.substr(FractionStart, FractionEnd - FractionStart);
    // Joining the fraction to the integer digits scales by its length: "12.5e3" gives "125" and 3
    // - 1 = 2.
    const long Exponent10 =
        (NegativeExponent ? -Exponent : Exponent) - static_cast<long>(FractionEnd - FractionStart);
    // Plain holds at most the minus sign, so non-empty means negative.
    const Extended Value = DecimalToReal(!Plain.empty(), Digits, Exponent10);
    if (IsInf(Value)) Invalid(Text);
    return Value;
}

Extended TextToReal(const std::string& Text) {
    return TextToReal(Text, DecimalSeparator());
}

QUORVANE_EXTENDED_NAMESPACE_END
