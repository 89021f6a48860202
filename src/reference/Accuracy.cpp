#include "Accuracy.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "ExactConversion.h"
#include "FixedPoint.h"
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

// Error <= HalfUnit(Exponent10) for a finite Error >= 0. The half unit 5 x 10^e lies inside
// [2^a, 2^(a + 1)), a = floor(log2(5 x 10^e)) = floor((e + 1) log2 10 - 1), and never within a
// factor of 1 + 7E-10 of either end but at e = -1 (0.5): the nearest |(e + 1) log2 10 - m| for
// |e| < 16,000 is above 1E-5, where the double's product is wrong by less than 1E-11. So an
// error of another binary exponent is decided by the exponents alone, and the exact conversion
// (HalfUnit beyond the exact powers of ten) is left to an error within a factor 2 of the half
// unit: of the four comparisons of a value far below 1, at most one. The answer is the exact
// comparison's in every case.
bool WithinHalfUnit(Extended Error, int Exponent10) {
    const bool Exact = (Exponent10 >= 0 && Exponent10 < ExactPowersOfTen) ||
                       (Exponent10 < 0 && -Exponent10 - 1 <= ExactPowersOfTen);
    if (!Exact) {
        const double Log2 = (Exponent10 + 1) * 3.321928094887362 - 1;
        const double Floor = std::floor(Log2);
        const double Fraction = Log2 - Floor;
        std::uint64_t Significand;
        int Biased;
        bool Negative;
        fixed_point::Unpack(Error, Significand, Biased, Negative);
        // Normal errors and half units only, well inside the range (a denormal half unit is
        // rounded coarsely).
        if (Fraction > 1e-9 && Fraction < 1 - 1e-9 && Floor > -16380 && Floor < 16380 &&
            Biased > 0) {
            const int E = Biased - 16383;  // Error is in [2^E, 2^(E + 1))
            const int A = static_cast<int>(Floor);
            if (E < A) return true;
            if (E > A) return false;
        }
    }
    return Error <= HalfUnit(Exponent10);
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
        if (WithinHalfUnit(Error, N - K - 1))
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
