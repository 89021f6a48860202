// TextToReal against the exact reading: valid or invalid as the grammar says, the exact message
// for an invalid text, and for a valid one the nearest extended real (ties to even, -0 kept).
//
// Input: one head byte (bit 0: the separator, comma or full stop; the rest: how the text is
// made), then either the raw text or the choices of a generator that aims at the hard places.
#include <cstdint>
#include <string>

#include "Errors.h"
#include "FuzzSupport.h"
#include "TextToReal.h"

namespace {

char Other(char Separator) {
    return Separator == ',' ? '.' : ',';
}

// Digits x 10^Exponent written in one of the ways a user could type it.
std::string Render(const std::string& Digits, long Exponent, char Separator,
                   FuzzedDataProvider& P) {
    const long Length = static_cast<long>(Digits.size());
    const long Point = Length + Exponent;  // digits before the separator
    const char ExpLetter = P.ConsumeBool() ? 'E' : 'e';
    auto ExponentText = [&](long E) {
        std::string T(1, ExpLetter);
        if (E < 0)
            T += '-';
        else if (P.ConsumeBool())
            T += '+';
        T.append(P.ConsumeIntegralInRange<std::size_t>(0, 3), '0');
        return T + std::to_string(E < 0 ? -E : E);
    };
    switch (P.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            if (Point > -6000 && Point < 6000) {
                if (Point <= 0) {
                    return (P.ConsumeBool() ? "0" : "") + std::string(1, Separator) +
                           std::string(static_cast<std::size_t>(-Point), '0') + Digits;
                }
                if (Point >= Length) {
                    std::string T =
                        Digits + std::string(static_cast<std::size_t>(Point - Length), '0');
                    if (P.ConsumeBool()) T += Separator;
                    return T;
                }
                return Digits.substr(0, Point) + Separator + Digits.substr(Point);
            }
            [[fallthrough]];
        case 1: {
            std::string T = Digits.substr(0, 1);
            if (Length > 1 || P.ConsumeBool()) T += Separator + Digits.substr(1);
            return T + ExponentText(Point - 1);
        }
        default:
            return Digits + ExponentText(Exponent);
    }
}

// Signs, spaces, leading zeros, and now and then a fault a user makes.
std::string Decorate(std::string Text, char Separator, FuzzedDataProvider& P) {
    const int Flags = P.ConsumeIntegral<std::uint8_t>();
    if (Flags & 1) Text = std::string(P.ConsumeIntegralInRange<std::size_t>(1, 1000), '0') + Text;
    if (Flags & 2) Text = (Flags & 4 ? "-" : "+") + Text;
    if (Flags & 8) Text = std::string(P.ConsumeIntegralInRange<std::size_t>(1, 3), ' ') + Text;
    if (Flags & 16) Text += std::string(P.ConsumeIntegralInRange<std::size_t>(1, 3), ' ');
    if ((Flags & 0xE0) == 0xE0 && !Text.empty()) {
        const std::size_t At = P.ConsumeIntegralInRange<std::size_t>(0, Text.size() - 1);
        static const char Faults[] = {' ', '\t', '\0', '+', '-', 'E', 'x', '0', '5'};
        switch (P.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: {
                const std::size_t Sep = Text.find(Separator);
                if (Sep != std::string::npos) Text[Sep] = Other(Separator);
                break;
            }
            case 1:
                Text.insert(At, 1,
                            Faults[P.ConsumeIntegralInRange<std::size_t>(0, sizeof Faults - 1)]);
                break;
            case 2:
                Text.erase(At, 1);
                break;
            default:
                Text.insert(At, 1, Separator);
                break;
        }
    }
    return Text;
}

// A value next to a midpoint between neighbouring extended reals: the midpoint, one unit of the
// last decimal place either side, or the midpoint cut or rounded to a few significant digits.
std::string NearMidpoint(char Separator, FuzzedDataProvider& P) {
    const ExtendedBits B = PickFinite(P);
    mpz_class Digits;
    long Exponent = 0;
    const int Halves = P.ConsumeIntegralInRange<int>(0, 2);  // the value, the midpoint, the next
    ExactDecimal(B, Halves, Digits, Exponent);
    switch (P.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            break;
        case 1:
            Digits -= 1;
            break;
        case 2:
            Digits += 1;
            break;
        case 3: {
            std::string D = DigitsOf(Digits);
            const std::size_t Keep = P.ConsumeIntegralInRange<std::size_t>(1, 40);
            if (D.size() > Keep) {
                Exponent += static_cast<long>(D.size() - Keep);
                Digits = mpz_class(D.substr(0, Keep), 10) + P.ConsumeIntegralInRange<int>(0, 1);
            }
            break;
        }
        default: {
            // Zeros that change nothing, then perhaps one more digit far down.
            const std::size_t Zeros = P.ConsumeIntegralInRange<std::size_t>(1, 30);
            mpz_class Ten;
            mpz_ui_pow_ui(Ten.get_mpz_t(), 10, Zeros);
            Digits = Digits * Ten + P.ConsumeIntegralInRange<int>(0, 9);
            Exponent -= static_cast<long>(Zeros);
            break;
        }
    }
    std::string D = DigitsOf(Digits);
    if (D.empty()) D = "0";
    return Render(D, Exponent, Separator, P);
}

// 15 to 20 significant digits whose tail sits at a decimal halfway place (16th, 18th, 19th).
std::string NearDecimalHalfway(char Separator, FuzzedDataProvider& P) {
    std::string D(1, static_cast<char>('1' + P.ConsumeIntegralInRange<int>(0, 8)));
    const std::size_t Lead = P.ConsumeIntegralInRange<std::size_t>(14, 18);
    while (D.size() < Lead) D += static_cast<char>('0' + P.ConsumeIntegralInRange<int>(0, 9));
    static const char* const Tails[] = {"5", "50", "49", "51", "4999", "5001", "9", "0", ""};
    D += Tails[P.ConsumeIntegralInRange<std::size_t>(0, 8)];
    long Exponent;
    switch (P.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            Exponent = P.ConsumeIntegralInRange<long>(-4975, 4950);
            break;
        case 1:
            Exponent = P.ConsumeIntegralInRange<long>(-40, 10);
            break;
        case 2:
            Exponent = P.ConsumeIntegralInRange<long>(4910, 4935);
            break;  // the top
        default:
            Exponent = P.ConsumeIntegralInRange<long>(-4975, -4930);
            break;  // denormals
    }
    return Render(D, Exponent, Separator, P);
}

// Around the exponent reading limit and the ends of the range.
std::string NearExponentLimit(char Separator, FuzzedDataProvider& P) {
    static const char* const Mantissas[] = {
        "1", "0",      "9", "1,18973149535723176502", "3,6451995318824746", ",0001", "0,", "1,",
        ",", "100000", "5"};
    std::string M = Mantissas[P.ConsumeIntegralInRange<std::size_t>(0, 10)];
    for (char& C : M)
        if (C == ',') C = Separator;
    static const long Exponents[] = {0,    1,    9,    49,   50,   499,  500,  501,  509,  4931,
                                     4932, 4933, 4950, 4951, 4952, 4999, 5000, 5001, 49999};
    std::string E = P.ConsumeBool() ? "E" : "e";
    if (P.ConsumeBool()) E += P.ConsumeBool() ? '-' : '+';
    E.append(P.ConsumeIntegralInRange<std::size_t>(0, 4), '0');
    const long X = P.ConsumeBool() ? Exponents[P.ConsumeIntegralInRange<std::size_t>(0, 18)]
                                   : P.ConsumeIntegralInRange<long>(0, 99999);
    if (P.ConsumeIntegralInRange<int>(0, 7) != 0) E += std::to_string(X);
    return M + E;
}

// Long runs of digits, the exponent perhaps making up for them.
std::string LongDigits(char Separator, FuzzedDataProvider& P) {
    const std::size_t Zeros = P.ConsumeIntegralInRange<std::size_t>(0, 6000);
    std::string Digits;
    const std::size_t Count = P.ConsumeIntegralInRange<std::size_t>(1, 60);
    for (std::size_t I = 0; I < Count; ++I)
        Digits += static_cast<char>('0' + P.ConsumeIntegralInRange<int>(0, 9));
    std::string T;
    if (P.ConsumeBool()) {
        T = std::string(1, Separator) + std::string(Zeros, '0') + Digits;
        if (P.ConsumeBool()) T += "E" + std::to_string(P.ConsumeIntegralInRange<long>(0, 4999));
    } else {
        T = Digits + std::string(Zeros, '0');
        if (P.ConsumeBool()) T += "E-" + std::to_string(P.ConsumeIntegralInRange<long>(0, 4999));
    }
    return T;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    // The head byte is taken from the front so that a seed reads as it is written.
    const std::uint8_t Head = Data[0];
    FuzzedDataProvider P(Data + 1, Size - 1);
    const char Separator = (Head & 1) ? '.' : ',';
    std::string Text;
    switch ((Head >> 1) % 8) {
        case 3:
            Text = Decorate(NearMidpoint(Separator, P), Separator, P);
            break;
        case 4:
            Text = Decorate(NearDecimalHalfway(Separator, P), Separator, P);
            break;
        case 5:
            Text = Decorate(NearExponentLimit(Separator, P), Separator, P);
            break;
        case 6:
            Text = Decorate(LongDigits(Separator, P), Separator, P);
            break;
        default:
            Text = P.ConsumeRemainingBytesAsString();
            break;
    }

    const TextReading Want = OracleTextToReal(Text, Separator);
    try {
        const ExtendedBits Got = BitsOf(TextToReal(Text, Separator));
        if (!Want.Valid)
            Mismatch("text " + Printable(Text) + " separator '" + Separator + "': read as " +
                     Describe(Got) + ", must be invalid");
        if (!(Got == Want.Bits))
            Mismatch("text " + Printable(Text) + " separator '" + Separator + "': read as " +
                     Describe(Got) + ", nearest is " + Describe(Want.Bits));
    } catch (const EConvertError& Error) {
        if (Want.Valid)
            Mismatch("text " + Printable(Text) + " separator '" + Separator +
                     "': refused, nearest is " + Describe(Want.Bits));
        if (Error.Message() != Want.Message)
            Mismatch("text " + Printable(Text) + ": message " + Printable(Error.Message()) +
                     ", must be " + Printable(Want.Message));
    }
    return 0;
}
