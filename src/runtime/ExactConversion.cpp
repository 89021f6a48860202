#include "ExactConversion.h"

#include <algorithm>
#include <cstdint>

#include "BigInteger.h"
#include "ExactRounding.h"

namespace {

using exact_arithmetic::Big;
using exact_arithmetic::QuietRoundPack;
using soft_extended_detail::U128;

SoftExtended SignedZero(bool Negative) {
    return SoftExtended::FromBits(Negative ? 0x8000 : 0, 0);
}

// Significant digits beyond which a decimal only matters as "is any of the rest non-zero".
//
// Rounding to nearest changes its result only at the midpoints between neighbouring extended
// values (and at the midpoint between zero and the least denormal, and the one above the largest
// finite value, where it turns infinite). Each is M = m x 2^k with m odd, m < 2^65 and
// k >= -16446 (half the least denormal, 2^-16445). For k < 0, M = m x 5^-k / 10^-k, whose
// significant digits are those of m x 5^-k: at most floor(65 log10 2 + 16446 log10 5) + 1 =
// floor(19.57 + 11495.27) + 1 = 11515. For k >= 0, M is an integer below 2^16384: at most 4933
// digits. So no boundary has more than 11515 significant digits.
//
// Let t be the text's first K >= 11515 significant digits and u the unit of the K-th, so the
// value v lies in [t, t + u), all of it with the leading digit where t has it. A boundary M in
// that range has the same leading digit place and at most K digits, so it is a multiple of u:
// M = t. Then v and v' = t + u/10 (when a digit after the K-th is non-zero; v' = v = t
// otherwise) lie on the same side of every boundary, both above M = t or both equal to it,
// and round alike. K = 11520, a few to spare.
constexpr std::size_t SignificantDigitsThatRound = 11520;

}  // namespace

SoftExtended DecimalToExtended(bool Negative, const std::string& Digits, long Exponent10) {
    std::size_t First = 0;
    while (First < Digits.size() && Digits[First] == '0') ++First;
    if (First == Digits.size()) return SignedZero(Negative);
    // The value lies in [10^(P-1), 10^P): far outside the range the answer is known.
    const long P = static_cast<long>(Digits.size() - First) + Exponent10;
    if (P > 4933) return SoftExtended::Infinity(Negative);
    if (P < -4951) return SignedZero(Negative);  // below half the least denormal

    // Beyond the digits that round, one digit 1 stands for any non-zero rest (see above).
    std::size_t Last = Digits.size();
    bool StickyDigit = false;
    if (Last - First > SignificantDigitsThatRound) {
        Last = First + SignificantDigitsThatRound;
        StickyDigit = Digits.find_first_not_of('0', Last) != std::string::npos;
        Exponent10 += static_cast<long>(Digits.size() - Last) - (StickyDigit ? 1 : 0);
    }

    Big Numerator;
    std::uint32_t Chunk = 0;
    int InChunk = 0;
    for (std::size_t I = First; I < Last + (StickyDigit ? 1 : 0); ++I) {
        const std::uint32_t Digit = I < Last ? static_cast<std::uint32_t>(Digits[I] - '0') : 1;
        Chunk = Chunk * 10 + Digit;
        if (++InChunk == 9) {
            Numerator.MulAddSmall(1000000000u, Chunk);
            Chunk = 0;
            InChunk = 0;
        }
    }
    if (InChunk != 0) {
        std::uint32_t Scale = 1;
        for (int I = 0; I < InChunk; ++I) Scale *= 10;
        Numerator.MulAddSmall(Scale, Chunk);
    }
    Big Denominator(1);
    if (Exponent10 >= 0)
        Numerator = Big::Multiply(Numerator, Big::PowerOf(10, Exponent10));
    else
        Denominator = Big::PowerOf(10, -Exponent10);

    // Scale so that the quotient has 66 or 67 bits: 64 kept, a rounding bit, one to spare.
    const int Scale = Denominator.BitLength() - Numerator.BitLength() + 66;
    if (Scale > 0)
        Numerator.ShiftLeft(Scale);
    else
        Denominator.ShiftLeft(-Scale);
    U128 Quotient = 0;
    for (int Bit = 67; Bit >= 0; --Bit) {
        Big Shifted = Denominator;
        Shifted.ShiftLeft(Bit);
        if (Big::Compare(Numerator, Shifted) >= 0) {
            Numerator.Subtract(Shifted);
            Quotient |= U128(1) << Bit;
        }
    }
    // value = Quotient x 2^-Scale (+ the remainder)
    return QuietRoundPack(Negative, 127 - Scale, Quotient, !Numerator.IsZero());
}

void ExtendedTo18Digits(SoftExtended Magnitude, char Digits[18], int& N) {
    int E = static_cast<int>(Magnitude.Biased() == 0 ? 1 : Magnitude.Biased()) -
            SoftExtended::Bias - 63;
    Big Value(Magnitude.Significand);
    int Point = 0;  // value = Value x 10^Point
    if (E >= 0) {
        Value.ShiftLeft(E);
    } else {
        // m x 2^E = m x 5^-E x 10^E
        Value = Big::Multiply(Value, Big::PowerOf(5, -E));
        Point = E;
    }
    std::string Text;  // decimal digits, least significant first
    while (!Value.IsZero()) {
        std::uint32_t Part = Value.DivSmall(1000000000u);
        for (int I = 0; I < 9; ++I) {
            Text += static_cast<char>('0' + Part % 10);
            Part /= 10;
        }
    }
    while (!Text.empty() && Text.back() == '0') Text.pop_back();
    std::reverse(Text.begin(), Text.end());
    N = static_cast<int>(Text.size()) + Point;
    if (Text.size() <= 18) {
        Text.append(18 - Text.size(), '0');
        std::copy(Text.begin(), Text.begin() + 18, Digits);
        return;
    }
    const char Next = Text[18];
    const bool Rest = Text.find_first_not_of('0', 19) != std::string::npos;
    bool Up = Next > '5' || (Next == '5' && (Rest || (Text[17] - '0') % 2 == 1));
    std::copy(Text.begin(), Text.begin() + 18, Digits);
    for (int I = 17; Up && I >= 0; --I) {
        if (Digits[I] == '9') {
            Digits[I] = '0';
        } else {
            ++Digits[I];
            Up = false;
        }
    }
    if (Up) {  // 999...9 became 10^18
        Digits[0] = '1';
        ++N;
    }
}

SoftExtended ExactExp(SoftExtended X) {
    using Kind = SoftExtended::Kind;
    const Kind K = SoftExtended::KindOf(X);
    if (K >= Kind::QNaN) return X + X;  // the arithmetic's own NaN rules
    if (K == Kind::Infinite) return X.Negative() ? SoftExtended(0) : X;
    if (K == Kind::Zero) return SoftExtended(1);

    const bool Negative = X.Negative();
    const int E = static_cast<int>(X.Biased() == 0 ? 1 : X.Biased()) - SoftExtended::Bias;
    // Below 2^-66 the result is 1 to nearest; far beyond the range the ends are known.
    if (E < -66) return SoftExtended(1);
    if (E > 14) {
        if (Negative) return SoftExtended(0);
        return SoftExactRounding::RoundPack(false, 0x7FFF, U128(1) << 127, false);  // overflows
    }

    // Fixed point with F fractional bits: |X| < 2^15 and its last bit is at least 2^-129.
    constexpr int F = 320;
    Big Magnitude(X.Significand);
    Magnitude.ShiftLeft(F + E - 63);
    static const Big Ln2 = [] {
        // ln 2 x 2^320, rounded down
        Big R;
        const char* Hex =
            "b17217f7d1cf79abc9e3b39803f2f6af40f343267298b62d8a0d175b8baafa2be7b876206debac98";
        for (const char* C = Hex; *C; ++C) {
            const std::uint32_t Digit =
                static_cast<std::uint32_t>(*C <= '9' ? *C - '0' : *C - 'a' + 10);
            R.MulAddSmall(16, Digit);
        }
        return R;
    }();

    // exp(X) = 2^n exp(r) with 0 <= r < ln 2: n = floor(X / ln 2).
    long Guess = static_cast<long>(static_cast<long double>(X) / 0.6931471805599453094172321L);
    if (Negative) Guess = -Guess;
    long Count = Guess > 0 ? Guess : 0;  // multiples of ln 2 in |X|, found exactly
    Big Multiple = Big::Multiply(Ln2, Big(static_cast<std::uint64_t>(Count)));
    while (Count > 0 && Big::Compare(Multiple, Magnitude) > 0) {
        --Count;
        Multiple.Subtract(Ln2);
    }
    for (;;) {
        Big Next = Multiple;
        Next.Add(Ln2);
        if (Big::Compare(Next, Magnitude) > 0) break;
        Multiple = Next;
        ++Count;
    }
    long Power;
    Big Rest;
    if (!Negative) {
        // |X| = Count ln 2 + Rest
        Power = Count;
        Rest = Magnitude;
        Rest.Subtract(Multiple);
    } else if (Big::Compare(Multiple, Magnitude) == 0) {
        Power = -Count;
    } else {
        // -|X| = -(Count + 1) ln 2 + ((Count + 1) ln 2 - |X|)
        Power = -(Count + 1);
        Rest = Multiple;
        Rest.Add(Ln2);
        Rest.Subtract(Magnitude);
    }

    // The series of exp(Rest); every term is smaller than the one before.
    Big Sum(1);
    Sum.ShiftLeft(F);
    Big Term = Sum;
    for (std::uint32_t I = 1; !Term.IsZero(); ++I) {
        Term = Big::Multiply(Term, Rest);
        Term.ShiftRight(F);
        Term.DivSmall(I);
        Sum.Add(Term);
    }
    int Shift = 0;
    bool Sticky = false;
    const U128 Top = Sum.Top128(Shift, Sticky);
    // value = Top x 2^(Shift + Power - F); the series is never exact, so the rest is nonzero.
    return SoftExactRounding::RoundPack(false, static_cast<int>(Shift + Power - F + 127), Top,
                                        true);
}
