/*
 * Converts between decimal text and 80-bit patterns with exact GMP integers, so rounding always
 * starts from a true ratio. Reading splits the text into digits and a power of ten, forms a
 * fraction and lets NearestExtended round it to a 64-bit significand. Writing turns the pattern
 * into a fraction A / B, scales that to eighteen digits and rounds those to fifteen. Nothing is
 * kept between calls.
 */
#include "ExactOracle.h"

namespace {

constexpr int ExponentBias = 16383;
constexpr int SignificandBits = 64;
// The value of a pattern is Significand * 2^(Biased - Bias - 63), a denormal's with Biased = 1.
constexpr long LeastUlpExponent = 1 - ExponentBias - (SignificandBits - 1);          // -16445
constexpr long GreatestUlpExponent = 0x7FFE - ExponentBias - (SignificandBits - 1);  // 16320

mpz_class Pow(unsigned long Base, unsigned long Exponent) {
    mpz_class R;
    mpz_ui_pow_ui(R.get_mpz_t(), Base, Exponent);
    return R;
}

// Bits must not be negative, as the cast to an unsigned count would make it huge; callers check
// the sign first.
mpz_class Shifted(const mpz_class& V, long Bits) {
    mpz_class R;
    mpz_mul_2exp(R.get_mpz_t(), V.get_mpz_t(), static_cast<mp_bitcnt_t>(Bits));
    return R;
}

std::uint64_t ToU64(const mpz_class& V) {
    static_assert(sizeof(unsigned long) == 8);
    return mpz_get_ui(V.get_mpz_t());
}

const mpz_class TwoTo63 = Shifted(1, 63);
const mpz_class TwoTo64 = Shifted(1, 64);

// Numerator / (Denominator * 2^Exponent), cut towards zero, with the remainder.
void DivideAtUlp(const mpz_class& Numerator, const mpz_class& Denominator, long Exponent,
                 mpz_class& Quotient, mpz_class& Remainder, mpz_class& Divisor) {
    const mpz_class Num = Exponent < 0 ? Shifted(Numerator, -Exponent) : Numerator;
    // Divisor goes back to the caller because Remainder / Divisor is the part of an ulp cut off,
    // which decides the rounding.
    Divisor = Exponent > 0 ? Shifted(Denominator, Exponent) : Denominator;
    mpz_fdiv_qr(Quotient.get_mpz_t(), Remainder.get_mpz_t(), Num.get_mpz_t(), Divisor.get_mpz_t());
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

}  // namespace

bool NearestExtended(const mpz_class& Numerator, const mpz_class& Denominator, bool Negative,
                     ExtendedBits& Result) {
    // Find the ulp exponent K that puts the significand in [2^63, 2^64), then no lower than the
    // denormals' fixed ulp.
    long K = static_cast<long>(mpz_sizeinbase(Numerator.get_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(Denominator.get_mpz_t(), 2)) - 63;
    // The bit lengths put the first quotient between 2^62 and 2^64, so K starts right or one too
    // high. For 1/3 it starts at 1 - 2 - 63 = -64, but 2^64 / 3 is below 2^63, so K becomes -65. A
    // zero Numerator would never settle.
    mpz_class Q, R, Divisor;
    for (;;) {
        DivideAtUlp(Numerator, Denominator, K, Q, R, Divisor);
        if (Q >= TwoTo64)
            ++K;
        else if (Q < TwoTo63)
            --K;
        else
            break;
    }
    if (K < LeastUlpExponent) {
        K = LeastUlpExponent;
        // Dividing the exact ratio again, instead of shifting Q, keeps the remainder true and the
        // rounding single.
        DivideAtUlp(Numerator, Denominator, K, Q, R, Divisor);
    }
    const int Half = cmp(mpz_class(R * 2), Divisor);
    if (Half > 0 || (Half == 0 && mpz_odd_p(Q.get_mpz_t()))) ++Q;
    // All ones rounded up need a 65th bit; 2^63 one exponent higher is the same value. The
    // overflow test comes after this, since the carry can pass the limit.
    if (Q == TwoTo64) {
        Q = TwoTo63;
        ++K;
    }
    if (K > GreatestUlpExponent) return false;
    Result.Significand = ToU64(Q);
    unsigned Biased = 0;
    // Below 2^63 the exponent field stays 0, for a denormal or zero. For the value 1, K is -63 and
    // the field -63 + 16445 + 1 = 16383.
    if (Q >= TwoTo63) Biased = static_cast<unsigned>(K - LeastUlpExponent + 1);
    Result.SignExponent = static_cast<std::uint16_t>(Biased | (Negative ? 0x8000u : 0u));
    return true;
}

TextReading OracleTextToReal(const std::string& Text, char Separator) {
    TextReading Invalid;
    Invalid.Message = "'" + Text + "' is not a valid floating point value";

    // Spaces (code 32) may surround the number; everything between must be the number.
    std::size_t B = 0, E = Text.size();
    while (B < E && Text[B] == ' ') ++B;
    while (E > B && Text[E - 1] == ' ') --E;

    std::size_t I = B;
    bool Negative = false;
    if (I < E && (Text[I] == '+' || Text[I] == '-')) Negative = Text[I++] == '-';
    // Digits from both sides of the separator run together: "-12,5e-1" gives 125 with one fraction
    // digit, so Scale is -1 - 1 = -2 and the magnitude 125 / 100.
    std::string Mantissa;
    while (I < E && IsDigit(Text[I])) Mantissa += Text[I++];
    const bool HasIntegerDigits = !Mantissa.empty();
    long FractionDigits = 0;
    bool HasSeparator = false;
    if (I < E && Text[I] == Separator) {
        HasSeparator = true;
        ++I;
        while (I < E && IsDigit(Text[I])) {
            Mantissa += Text[I++];
            ++FractionDigits;
        }
    }
    if (!HasIntegerDigits && !HasSeparator) return Invalid;
    long Exponent = 0;
    if (I < E && (Text[I] == 'E' || Text[I] == 'e')) {
        ++I;
        bool NegativeExponent = false;
        if (I < E && (Text[I] == '+' || Text[I] == '-')) NegativeExponent = Text[I++] == '-';
        // The largest magnitude is 4999: 499 still admits a digit, while 5000 stops at 500 and its
        // last 0 fails the end test below.
        long Magnitude = 0;
        // A digit is taken only while the exponent so far is below 500.
        while (I < E && IsDigit(Text[I]) && Magnitude < 500)
            Magnitude = Magnitude * 10 + (Text[I++] - '0');
        Exponent = NegativeExponent ? -Magnitude : Magnitude;
    }
    if (I != E) return Invalid;

    TextReading Valid;
    Valid.Valid = true;
    // A lone separator leaves Mantissa empty and lands here too. Zero must return now because
    // NearestExtended needs a positive Numerator.
    const std::size_t FirstNonZero = Mantissa.find_first_not_of('0');
    if (FirstNonZero == std::string::npos) {
        Valid.Bits.SignExponent = Negative ? 0x8000 : 0;
        return Valid;
    }
    const mpz_class Digits(Mantissa.substr(FirstNonZero), 10);
    const long Scale = Exponent - FractionDigits;
    const mpz_class Numerator = Scale > 0 ? mpz_class(Digits * Pow(10, Scale)) : Digits;
    const mpz_class Denominator = Scale < 0 ? Pow(10, -Scale) : mpz_class(1);
    if (!NearestExtended(Numerator, Denominator, Negative, Valid.Bits)) return Invalid;
    return Valid;
}

std::string OracleRealToText(ExtendedBits Bits, char Separator) {
    const bool Negative = (Bits.SignExponent & 0x8000u) != 0;
    const long Biased = Bits.SignExponent & 0x7FFF;
    const bool IntegerBit = (Bits.Significand >> 63) != 0;
    // Denormals are written as zero as well, and the sign is dropped.
    if (Biased == 0) return "0";
    if (Biased == 0x7FFF) {
        if (Bits.Significand == (std::uint64_t{1} << 63)) return Negative ? "-INF" : "INF";
        return "NAN";
    }
    if (!IntegerBit) return "NAN";  // an unnormal: the unit takes it for an invalid operand

    // The exact magnitude A / B.
    const long Binary = Biased - ExponentBias - (SignificandBits - 1);
    const mpz_class Significand(static_cast<unsigned long>(Bits.Significand));
    const mpz_class A = Binary > 0 ? Shifted(Significand, Binary) : Significand;
    const mpz_class B = Binary < 0 ? Shifted(1, -Binary) : mpz_class(1);

    // A / B >= 10^M ?
    auto AtLeastPowerOfTen = [&](long M) {
        // Multiplying across instead of dividing keeps the comparison exact, and the sign of M
        // decides which side takes the power.
        if (M >= 0) return A >= B * Pow(10, M);
        return A * Pow(10, -M) >= B;
    };
    // 0.d1d2... x 10^N: 10^(N-1) <= A/B < 10^N.
    long N = (Biased - ExponentBias) * 30103 / 100000;  // a first guess, corrected below
    while (AtLeastPowerOfTen(N)) ++N;
    while (!AtLeastPowerOfTen(N - 1)) --N;

    // Eighteen digits, ties to even.
    const long Shift = 18 - N;
    // With 10^(N-1) <= A/B < 10^N, scaling by 10^(18-N) leaves exactly eighteen digits before the
    // point. For 2.5, N is 1 and Q becomes 250000000000000000.
    const mpz_class Num = Shift > 0 ? mpz_class(A * Pow(10, Shift)) : A;
    const mpz_class Den = Shift < 0 ? mpz_class(B * Pow(10, -Shift)) : B;
    mpz_class Q, R;
    mpz_fdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), Num.get_mpz_t(), Den.get_mpz_t());
    const int Half = cmp(mpz_class(R * 2), Den);
    if (Half > 0 || (Half == 0 && mpz_odd_p(Q.get_mpz_t()))) ++Q;
    if (Q == Pow(10, 18)) {
        Q = Pow(10, 17);
        ++N;
    }
    // Rounding twice is part of the result: 1.0000000000000049999 first becomes
    // 1.00000000000000500, whose sixteenth digit then rounds up, though the exact value lies below
    // the half.
    std::string Digits = Q.get_str();  // 18 digits

    // Fifteen digits, up exactly when the sixteenth is 5 or more.
    const bool Up = Digits[15] >= '5';
    mpz_class Fifteen(Digits.substr(0, 15), 10);
    if (Up) ++Fifteen;
    if (Fifteen == Pow(10, 15)) {
        Digits = "1";
        ++N;
    } else {
        Digits = Fifteen.get_str();
    }
    while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();

    std::string Out = Negative ? "-" : "";
    // N is tested after the carries, so 999999999999999.9 has moved from 15 to 16 and prints as
    // 1E15. At the low end 0.0001 has N = -3 and stays fixed.
    if (N > 15 || N < -3) {
        Out += Digits.substr(0, 1);
        if (Digits.size() > 1) Out += Separator + Digits.substr(1);
        Out += "E" + std::to_string(N - 1);  // to_string gives "-" for negatives, no "+"
        return Out;
    }
    if (N <= 0)
        return Out + "0" + Separator + std::string(static_cast<std::size_t>(-N), '0') + Digits;
    // Trailing zeros were stripped, so 100 arrives as "1" with N = 3 and is padded back; 1234.5
    // splits "12345" after four digits.
    std::string Whole = Digits.substr(0, std::min<std::size_t>(Digits.size(), N));
    Whole.resize(static_cast<std::size_t>(N), '0');
    Out += Whole;
    if (Digits.size() > static_cast<std::size_t>(N)) Out += Separator + Digits.substr(N);
    return Out;
}
