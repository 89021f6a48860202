// The software extended real's conversions (exact integer arithmetic, ExactConversion.cpp)
// against the x87 build's (the C library's, exact on the unit), both ways: a text read by
// TextToReal must give the same value or the same message on both paths, any 80-bit pattern the
// same number text from RealToText, and the exponential the same special results and faults,
// the same bits for the arguments the program uses (1 ... 10) and otherwise at most one unit
// in the last place apart (the library's exponential is not rounded exactly; the software
// one is).
//
// Input: one head byte (bit 0: the separator; the rest: which conversion, and how the input
// is made), then a raw text or pattern, or the choices of a generator.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "Errors.h"
#include "Exponential.h"
#include "ExtendedBits.h"
#include "FloatingPointFaults.h"
#include "RealToText.h"
#include "SoftPath.h"
#include "TextToReal.h"
#include "UnitFaults.h"

namespace {

// What the software path gave, as a pattern.
ExtendedBits PatternOf(const SoftPathReal& R) {
    return {R.SignExponent, R.Significand};
}

std::string Quoted(const std::string& Text) {
    std::string Out = "\"";
    for (const char C : Text.substr(0, 300)) {
        if (C >= 32 && C < 127 && C != '"' && C != '\\') {
            Out += C;
        } else {
            char Esc[8];
            std::snprintf(Esc, sizeof Esc, "\\x%02X", static_cast<unsigned char>(C));
            Out += Esc;
        }
    }
    return Out + (Text.size() > 300 ? "...\"" : "\"");
}

[[noreturn]] void Mismatch(const std::string& What) {
    std::fprintf(stderr, "\n*** THE SOFTWARE PATH DIFFERS FROM THE UNIT'S ***\n%s\n", What.c_str());
    std::fflush(stderr);
    std::abort();
}

// A number as a user could type it, near the places where reading is hard: long digit
// strings, halfway points, the ends of the range and of the denormals, odd exponents.
std::string NumberText(FuzzedDataProvider& P, char Separator) {
    std::string T;
    if (P.ConsumeBool()) T += std::string(P.ConsumeIntegralInRange<std::size_t>(0, 2), ' ');
    if (P.ConsumeBool()) T += P.ConsumeBool() ? '-' : '+';
    const std::size_t Whole = P.ConsumeIntegralInRange<std::size_t>(0, 25);
    for (std::size_t I = 0; I < Whole; ++I)
        T += static_cast<char>('0' + P.ConsumeIntegralInRange<int>(0, 9));
    if (P.ConsumeBool()) {
        T += P.ConsumeIntegralInRange<int>(0, 15) == 0 ? (Separator == ',' ? '.' : ',') : Separator;
        const std::size_t Fraction = P.ConsumeIntegralInRange<std::size_t>(0, 40);
        for (std::size_t I = 0; I < Fraction; ++I)
            T += static_cast<char>('0' + P.ConsumeIntegralInRange<int>(0, 9));
    }
    if (P.ConsumeBool()) {
        T += P.ConsumeBool() ? 'E' : 'e';
        if (P.ConsumeBool()) T += P.ConsumeBool() ? '-' : '+';
        static const int Ends[] = {0,    1,    18,   308,  4931, 4932, 4933,
                                   4950, 4951, 4952, 4966, 499,  500,  501};
        const int E = P.ConsumeBool() ? Ends[P.ConsumeIntegralInRange<int>(0, 13)] +
                                            P.ConsumeIntegralInRange<int>(-25, 2)
                                      : P.ConsumeIntegralInRange<int>(0, 6000);
        T += std::to_string(E < 0 ? -E : E);
    }
    if (P.ConsumeBool()) T += ' ';
    return T;
}

void CompareReading(const std::string& Text, char Separator) {
    std::string UnitMessage, SoftMessage;
    ExtendedBits Unit;
    bool UnitOk = true;
    try {
        Unit = BitsOf(TextToReal(Text, Separator));
    } catch (const Exception& E) {
        UnitOk = false;
        UnitMessage = E.Message();
    }
    SoftPathReal Soft;
    const bool SoftOk = SoftPathTextToReal(Text, Separator, Soft, SoftMessage);
    if (UnitOk != SoftOk || UnitMessage != SoftMessage)
        Mismatch("text " + Quoted(Text) + " separator '" + Separator + "': unit " +
                 (UnitOk ? "reads it" : Quoted(UnitMessage)) + ", software " +
                 (SoftOk ? "reads it" : Quoted(SoftMessage)));
    if (UnitOk && !(Unit == PatternOf(Soft)))
        Mismatch("text " + Quoted(Text) + " separator '" + Separator + "': unit " + Describe(Unit) +
                 ", software " + Describe(PatternOf(Soft)));
}

void CompareText(ExtendedBits B, char Separator) {
    const std::string Unit = RealToText(ValueOf(B), Separator);
    const std::string Soft = SoftPathRealToText(B.SignExponent, B.Significand, Separator);
    if (Unit != Soft)
        Mismatch("pattern " + Describe(B) + " separator '" + Separator + "': unit " + Quoted(Unit) +
                 ", software " + Quoted(Soft));
}

void CompareExp(ExtendedBits B, bool Exact) {
    long double U = 0;
    const int Faults = UnitFaultsOf([&] { U = Exp(ValueOf(B)); });
    const ExtendedBits Unit = BitsOf(U);
    const SoftPathReal Soft = SoftPathExp(B.SignExponent, B.Significand);
    const long double S = ValueOf(PatternOf(Soft));
    // Neighbours in the format: the ordering of finite positive values is that of their bits.
    const bool Near = std::isfinite(U) && std::isfinite(S) && U > 0 && S > 0 &&
                      (std::nextafter(U, INFINITY) == S || std::nextafter(U, 0.0L) == S);
    const bool Same = Unit == PatternOf(Soft);
    const bool BothNaN = std::isnan(U) && std::isnan(S);
    const bool Overflow = (Faults & FE_OVERFLOW) != 0,
               SoftOverflowed = (Soft.Faults & FE_OVERFLOW) != 0;  // the same bit values
    if (!(Same || BothNaN || (!Exact && Near)) || Overflow != SoftOverflowed)
        Mismatch("exp of " + Describe(B) + ": unit " + Describe(Unit) + " faults " +
                 std::to_string(Faults) + ", software " + Describe(PatternOf(Soft)) + " faults " +
                 std::to_string(Soft.Faults));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    static const bool Ready = (InitFloatingPoint(), true);
    (void)Ready;
    const std::uint8_t Head = Data[0];
    FuzzedDataProvider P(Data + 1, Size - 1);
    const char Separator = (Head & 1) ? '.' : ',';
    switch ((Head >> 1) % 6) {
        case 0:  // any text at all
            CompareReading(P.ConsumeRemainingBytesAsString(), Separator);
            break;
        case 1:
        case 2:
            CompareReading(NumberText(P, Separator), Separator);
            break;
        case 3: {  // any pattern to text, and its text read back on both paths
            ExtendedBits B;
            B.Significand = P.ConsumeIntegral<std::uint64_t>();
            B.SignExponent = P.ConsumeIntegral<std::uint16_t>();
            if (P.ConsumeBool() && (B.SignExponent & 0x7FFF) != 0)
                B.Significand |= std::uint64_t{1} << 63;
            CompareText(B, Separator);
            CompareReading(RealToText(ValueOf(B), Separator), Separator);
            break;
        }
        case 4: {  // the exponential: the program's arguments exactly, others near one
            if (P.ConsumeBool()) {
                const int N = P.ConsumeIntegralInRange<int>(1, 10);
                CompareExp(BitsOf(static_cast<long double>(N)), true);
            } else {
                ExtendedBits B;
                B.Significand = P.ConsumeIntegral<std::uint64_t>() | (std::uint64_t{1} << 63);
                B.SignExponent = static_cast<std::uint16_t>(
                    (P.ConsumeBool() ? 0x8000 : 0) |
                    (0x3FFF - 70 + P.ConsumeIntegralInRange<int>(0, 84)));
                CompareExp(B, false);
            }
            break;
        }
        default: {  // any value through the exponential: specials, overflow, underflow (the
                    // encodings the unit rejects are left out: what the library makes of them
                    // is its own business)
            ExtendedBits B;
            B.Significand = P.ConsumeIntegral<std::uint64_t>();
            B.SignExponent = P.ConsumeIntegral<std::uint16_t>();
            if ((B.SignExponent & 0x7FFF) != 0) B.Significand |= std::uint64_t{1} << 63;
            CompareExp(B, false);
            break;
        }
    }
    return 0;
}
