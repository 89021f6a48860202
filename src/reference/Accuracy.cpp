#include "Accuracy.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "ExactConversion.h"
#include "PowerOfTen.h"
#include "RealToText.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

constexpr int ShownDigits = 15;

// N for the printed text of a finite nonzero value: its first significant digit is the one of
// 10^(N - 1), so that its k-th has a unit of 10^(N - k).
int LeadingPlace(const std::string& Text) {
    std::size_t Start = Text[0] == '-' ? 1 : 0;
    const std::size_t E = Text.find('E');
    if (E != std::string::npos) return std::atoi(Text.c_str() + E + 1) + 1;
    const std::size_t Point = Text.find('.');
    const std::size_t IntegerEnd = Point == std::string::npos ? Text.size() : Point;
    if (Text.compare(Start, IntegerEnd - Start, "0") != 0)
        return static_cast<int>(IntegerEnd - Start);
    std::size_t P = Point + 1;
    while (Text[P] == '0') ++P;
    return -static_cast<int>(P - Point - 1);
}

// 5 x 10^Exponent10, half a unit of the digit of 10^(Exponent10 + 1), as its nearest extended
// real, the same on every platform. Where the powers of ten are exact, one rounded operation
// gives it: 5 x 10^e is itself exact up to e = 26, and 5 x 10^-e = 1 / (2 x 10^(e - 1)) with an
// exact divisor up to e = 28. Beyond that, the exact conversion, some thirty times slower.
Extended HalfUnit(int Exponent10) {
    if (Exponent10 >= 0 && Exponent10 < ExactPowersOfTen)
        return Extended(5) * PowerOfTen(Exponent10);
    if (Exponent10 < 0 && -Exponent10 - 1 <= ExactPowersOfTen)
        return Extended(1) / (Extended(2) * PowerOfTen(-Exponent10 - 1));
    const SoftExtended Half = DecimalToExtended(false, "5", Exponent10);
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    return static_cast<long double>(Half);
#else
    return Half;
#endif
}

}  // namespace

ValueAccuracy JudgeError(Extended Value, Extended Reference, Extended Spread) {
    ValueAccuracy Result;
    Result.Error =
        IsFinite(Value) ? Abs(Value - Reference) : std::numeric_limits<Extended>::infinity();
    Result.Reliable = IsFinite(Reference) && IsFinite(Spread) && !(Spread > Result.Error / 10);
    return Result;
}

int CorrectDigits(Extended Value, Extended Error) {
    if (!IsFinite(Error)) return 0;
    const std::string Text = RealToText(Value, '.');
    if (Text == "0") return Error == Extended(0) ? ShownDigits : 0;
    // The k-th digit is right when Error <= 5 x 10^(N - k - 1); that holds for every k up to the
    // answer and for none beyond it.
    const int N = LeadingPlace(Text);
    int Low = 0, High = ShownDigits;
    while (Low < High) {
        const int K = (Low + High + 1) / 2;
        if (Error <= HalfUnit(N - K - 1))
            Low = K;
        else
            High = K - 1;
    }
    return Low;
}

ValueAccuracy JudgeValue(Extended Value, Extended Reference, Extended Spread) {
    ValueAccuracy Result = JudgeError(Value, Reference, Spread);
    Result.Digits = CorrectDigits(Value, Result.Error);
    return Result;
}

QUORVANE_EXTENDED_NAMESPACE_END
