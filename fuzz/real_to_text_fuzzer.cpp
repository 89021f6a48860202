// RealToText against the number-text rules applied to the exact value of any 80-bit pattern.
//
// Input: one head byte (bit 0: the separator, comma or full stop; the rest: how the pattern is
// made), then the ten raw bytes of the pattern or the choices of a generator aimed at the
// decimal halfway places (18th and 16th digits), the form thresholds and the ends of the range.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "RealToText.h"

namespace {

// The extended real nearest to Digits x 10^Exponent, moved by Steps ulps.
ExtendedBits NearDecimal(const std::string& Digits, long Exponent, int Steps, bool Negative) {
    mpz_class Num(Digits, 10), Den(1), Ten;
    mpz_ui_pow_ui(Ten.get_mpz_t(), 10,
                  static_cast<unsigned long>(Exponent < 0 ? -Exponent : Exponent));
    if (Exponent > 0)
        Num *= Ten;
    else
        Den = Ten;
    ExtendedBits B;
    if (!NearestExtended(Num, Den, Negative, B)) {
        B.Significand = ~std::uint64_t{0};
        B.SignExponent = static_cast<std::uint16_t>(0x7FFE | (Negative ? 0x8000 : 0));
    }
    long double V = ValueOf(B);
    for (; Steps > 0; --Steps) V = std::nextafter(V, INFINITY);
    for (; Steps < 0; ++Steps) V = std::nextafter(V, -INFINITY);
    return BitsOf(V);
}

std::string RandomDigits(FuzzedDataProvider& P, std::size_t Count) {
    std::string D(1, static_cast<char>('1' + P.ConsumeIntegralInRange<int>(0, 8)));
    while (D.size() < Count) D += static_cast<char>('0' + P.ConsumeIntegralInRange<int>(0, 9));
    return D;
}

long AnyExponent(FuzzedDataProvider& P) {
    switch (P.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return P.ConsumeIntegralInRange<long>(-4970, 4915);
        case 1:
            return P.ConsumeIntegralInRange<long>(-40, 20);
        default:
            return P.ConsumeBool() ? P.ConsumeIntegralInRange<long>(4900, 4915)
                                   : P.ConsumeIntegralInRange<long>(-4970, -4940);
    }
}

ExtendedBits Steered(int Mode, FuzzedDataProvider& P) {
    const bool Negative = P.ConsumeBool();
    const int Steps = P.ConsumeIntegralInRange<int>(-3, 3);
    switch (Mode) {
        case 0: {  // halfway at the 19th digit: the 18-digit rounding decides
            static const char* const Tails[] = {"5", "50", "49", "51", "4999999", "5000001"};
            return NearDecimal(RandomDigits(P, 18) + Tails[P.ConsumeIntegralInRange<int>(0, 5)],
                               AnyExponent(P), Steps, Negative);
        }
        case 1: {  // the 16th digit at 5 or 4 with various tails: the 15-digit cut decides
            static const char* const Tails[] = {"5",    "500",      "499",     "4999",
                                                "5000", "50000000", "49999999"};
            return NearDecimal(RandomDigits(P, 15) + Tails[P.ConsumeIntegralInRange<int>(0, 6)],
                               AnyExponent(P), Steps, Negative);
        }
        case 2: {  // fifteen nines and then a carry, around the thresholds of the two forms
            static const char* const Nines[] = {"9999999999999995",
                                                "99999999999999949999",
                                                "999999999999999",
                                                "99999999999999950001",
                                                "1",
                                                "10000000000000005"};
            static const long Places[] = {-22, -21, -20, -19, -18, -17, -16, -5, -4,
                                          -3,  0,   1,   14,  15,  16,  17,  18};
            long E =
                P.ConsumeBool() ? Places[P.ConsumeIntegralInRange<int>(0, 16)] : AnyExponent(P);
            return NearDecimal(Nines[P.ConsumeIntegralInRange<int>(0, 5)], E, Steps, Negative);
        }
        default: {  // the ends of the range and of the denormals, moved by a few ulps
            ExtendedBits B = PickFinite(P);
            if (Negative) B.SignExponent |= 0x8000;
            long double V = ValueOf(B);
            for (int S = Steps; S > 0; --S) V = std::nextafter(V, INFINITY);
            for (int S = Steps; S < 0; ++S) V = std::nextafter(V, -INFINITY);
            return BitsOf(V);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    // The head byte is taken from the front so that a seed reads as it is written.
    const std::uint8_t Head = Data[0];
    FuzzedDataProvider P(Data + 1, Size - 1);
    const char Separator = (Head & 1) ? '.' : ',';
    ExtendedBits B;
    const int Mode = (Head >> 1) % 8;
    if (Mode < 4) {
        // Any pattern at all: unnormals, pseudo-denormals, signalling NaNs included.
        B.Significand = P.ConsumeIntegral<std::uint64_t>();
        B.SignExponent = P.ConsumeIntegral<std::uint16_t>();
    } else {
        B = Steered(Mode - 4, P);
    }
    const std::string Got = RealToText(ValueOf(B), Separator);
    const std::string Want = OracleRealToText(B, Separator);
    if (Got != Want)
        Mismatch("pattern " + Describe(B) + " separator '" + Separator + "': text " +
                 Printable(Got) + ", must be " + Printable(Want));
    return 0;
}
