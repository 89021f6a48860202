// The exact conversions of the software extended real: against the C library of a platform
// whose long double is the x87 format (there strtold and printf convert exactly), and on their
// own where rounding twice would show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

#include "ExactConversion.h"

namespace {

std::string Digits18(SoftExtended Value, int& N) {
    char Digits[18];
    ExtendedTo18Digits(Value, Digits, N);
    return std::string(Digits, 18);
}

struct DigitsCase {
    SoftExtended Value;
    const char* Digits;
    int N;
};

[[maybe_unused]] void PrintTo(const DigitsCase& Case, std::ostream* Out) {
    *Out << Case.Digits << " E" << Case.N;
}

class ExactDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(ExactDigits, RoundOnceToNearestEven) {
    int N = 0;
    EXPECT_EQ(Digits18(GetParam().Value, N), GetParam().Digits);
    EXPECT_EQ(N, GetParam().N);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactDigits,
    testing::Values(
        DigitsCase{SoftExtended(1), "100000000000000000", 1},
        DigitsCase{SoftExtended(2.5L), "250000000000000000", 1},
        // 19 digits ending in 5 are exact ties: to even, down and up
        DigitsCase{SoftExtended(std::uint64_t{1000000000000000005}), "100000000000000000", 19},
        DigitsCase{SoftExtended(std::uint64_t{1000000000000000015}), "100000000000000002", 19},
        // just above the tie
        DigitsCase{SoftExtended(std::uint64_t{10000000000000000051u}), "100000000000000001", 20},
        // 2^64 - 1 rounds up with a carry through the nines
        DigitsCase{SoftExtended(~std::uint64_t{0}), "184467440737095516", 20},
        DigitsCase{SoftExtended(std::uint64_t{999999999999999999}) + SoftExtended(0.5L),
                   "100000000000000000", 19},
        // the least normal, 3.36210314311209350626e-4932
        DigitsCase{SoftExtended::FromBits(1, SoftExtended::IntegerBit), "336210314311209351",
                   -4931},
        DigitsCase{std::numeric_limits<SoftExtended>::max(), "118973149535723177", 4933}));

struct TextCase {
    const char* Digits;
    long Exponent10;
    std::uint16_t SignExponent;
    std::uint64_t Significand;
};

[[maybe_unused]] void PrintTo(const TextCase& Case, std::ostream* Out) {
    const std::string Digits = Case.Digits;
    *Out << (Digits.size() > 24 ? Digits.substr(0, 20) + "..." : Digits) << "E" << Case.Exponent10;
}

class ExactFromDecimal : public testing::TestWithParam<TextCase> {};

TEST_P(ExactFromDecimal, GivesTheNearestExtended) {
    const TextCase& C = GetParam();
    const SoftExtended R = DecimalToExtended(false, C.Digits, C.Exponent10);
    EXPECT_EQ(R.SignExponent, C.SignExponent);
    EXPECT_EQ(R.Significand, C.Significand);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactFromDecimal,
    testing::Values(TextCase{"1", 0, 16383, SoftExtended::IntegerBit}, TextCase{"", 0, 0, 0},
                    TextCase{"000", 5, 0, 0},
                    // 1 + 2^-64 is halfway: even, down to 1; a digit further above it goes up
                    TextCase{"100000000000000000005421010862427522170037264004349708557128906250",
                             -65, 16383, SoftExtended::IntegerBit},
                    TextCase{"1000000000000000000054210108624275221700372640043497085571289062501",
                             -66, 16383, SoftExtended::IntegerBit | 1},
                    // 0.1 and 0.001 as the extended reals nearest to them
                    TextCase{"1", -1, 16379, 0xCCCCCCCCCCCCCCCDu},
                    TextCase{"1", -3, 16373, 0x83126E978D4FDF3Bu},
                    // the least denormal, and a value just over half of it
                    TextCase{"3645199531882474602528405933619419816", -4987, 0, 1},
                    TextCase{"19", -4952, 0, 1}, TextCase{"17", -4952, 0, 0},
                    TextCase{"2", 4932, 0x7FFF, SoftExtended::IntegerBit},
                    TextCase{"1", 100000, 0x7FFF, SoftExtended::IntegerBit},
                    TextCase{"1", -100000, 0, 0}));

// A million digits next to a halfway point: beyond the digits that can round, the rest only
// counts as zero or not.
struct LongTieCase {
    const char* Name;
    const char* Tie;    // the fraction digits of an exact halfway point above 1
    char Fill;          // the digits after it, to 10^6 digits in all
    std::size_t OneAt;  // where a digit 1 replaces the fill (0: nowhere)
    std::uint64_t Significand;
};
void PrintTo(const LongTieCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// 1 + 2^-64, halfway between 1 and its successor; 1 + 3 x 2^-64, between the next two.
const char* const EvenTie = "0000000000000000000542101086242752217003726400434970855712890625";
const char* const OddTie = "0000000000000000001626303258728256651011179201304912567138671875";
const char* const EvenTieLess = "0000000000000000000542101086242752217003726400434970855712890624";
const char* const OddTieLess = "0000000000000000001626303258728256651011179201304912567138671874";

std::string MillionDigitFraction(const LongTieCase& C) {
    std::string Fraction = C.Tie;
    Fraction.resize(1000000 - 1, C.Fill);
    if (C.OneAt != 0) Fraction[C.OneAt] = '1';
    return Fraction;
}

class MillionDigits : public testing::TestWithParam<LongTieCase> {};

TEST_P(MillionDigits, RoundAsTheirTieSays) {
    const std::string Fraction = MillionDigitFraction(GetParam());
    const SoftExtended R =
        DecimalToExtended(false, "1" + Fraction, -static_cast<long>(Fraction.size()));
    EXPECT_EQ(R.SignExponent, 16383);
    EXPECT_EQ(R.Significand, SoftExtended::IntegerBit | GetParam().Significand);
#if defined(__x86_64__) || defined(__i386__)
    // The C library on the unit's own format agrees.
    const long double Unit = std::strtold(("1." + Fraction).c_str(), nullptr);
    EXPECT_EQ(SoftExtended(Unit).Significand, R.Significand);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    NextToATie, MillionDigits,
    testing::Values(LongTieCase{"EvenTieExactlyGoesToEven", EvenTie, '0', 0, 0},
                    LongTieCase{"AboveTheEvenTieByTheLastDigit", EvenTie, '0', 999998, 1},
                    LongTieCase{"BelowTheEvenTieByNinesToTheEnd", EvenTieLess, '9', 0, 0},
                    LongTieCase{"OddTieExactlyGoesToEven", OddTie, '0', 0, 2},
                    LongTieCase{"AboveTheOddTieByTheLastDigit", OddTie, '0', 999998, 2},
                    LongTieCase{"BelowTheOddTieByNinesToTheEnd", OddTieLess, '9', 0, 1},
                    // a digit 1 among the digits that can round, and one just past them
                    LongTieCase{"AboveTheEvenTieWithinTheDigitsThatRound", EvenTie, '0', 11000, 1},
                    LongTieCase{"AboveTheEvenTieJustPastTheDigitsThatRound", EvenTie, '0', 11525,
                                1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ExactFromLongDecimal, AMegabyteOfDigitsGivesItsValue) {
    EXPECT_EQ(DecimalToExtended(false, std::string(1000000, '7'), 0),
              SoftExtended::Infinity(false));
    const SoftExtended R = DecimalToExtended(false, std::string(1000000, '7'), -1000000);
    int N = 0;
    EXPECT_EQ(Digits18(R, N), "777777777777777778");
    EXPECT_EQ(N, 0);
}

TEST(ExactExp, SmallArgumentsAndEnds) {
    EXPECT_EQ(ExactExp(SoftExtended(0)), SoftExtended(1));
    EXPECT_EQ(ExactExp(SoftExtended(0x1p-70L)), SoftExtended(1));
    EXPECT_EQ(ExactExp(-std::numeric_limits<SoftExtended>::infinity()), SoftExtended(0));
    SoftFaultFlags = 0;
    EXPECT_EQ(ExactExp(SoftExtended(12000)), std::numeric_limits<SoftExtended>::infinity());
    EXPECT_EQ(SoftFaultFlags, SoftOverflow);
    SoftFaultFlags = 0;
    EXPECT_EQ(ExactExp(SoftExtended(-12000)), SoftExtended(0));
    EXPECT_EQ(SoftFaultFlags, 0u);
}

#if defined(__x86_64__) || defined(__i386__)

// Against the C library on the unit's own format.
SoftExtended FromUnit(long double V) {
    return SoftExtended(V);
}

std::uint64_t CheckCount() {
    const char* Text = std::getenv("QUORVANE_SOFT_OPERATIONS");
    return Text ? std::strtoull(Text, nullptr, 10) / 100 : 3000;
}

TEST(ExactConversionAgainstLibrary, DecimalTextGivesWhatStrtoldGives) {
    std::mt19937_64 Random(4932);
    std::uint64_t Failures = 0;
    const std::uint64_t Count = CheckCount();
    for (std::uint64_t I = 0; I < Count; ++I) {
        std::string Digits;
        const int Length = 1 + static_cast<int>(Random() % (I % 8 == 0 ? 60 : 22));
        for (int K = 0; K < Length; ++K) Digits += static_cast<char>('0' + Random() % 10);
        if (I % 5 == 0) Digits += "5";  // near halfway more often
        long Exponent10;
        switch (I % 4) {
            case 0:
                Exponent10 = static_cast<long>(Random() % 80) - 40;
                break;
            case 1:
                Exponent10 = 4910 + static_cast<long>(Random() % 30) - Length;
                break;
            case 2:
                Exponent10 = -4930 - static_cast<long>(Random() % 40) - Length;
                break;
            default:
                Exponent10 = static_cast<long>(Random() % 9800) - 4900;
                break;
        }
        const std::string Text = Digits + "e" + std::to_string(Exponent10);
        const long double Unit = std::strtold(Text.c_str(), nullptr);
        const SoftExtended Soft = DecimalToExtended(false, Digits, Exponent10);
        if (!(FromUnit(Unit).SignExponent == Soft.SignExponent &&
              FromUnit(Unit).Significand == Soft.Significand) &&
            ++Failures <= 10)
            ADD_FAILURE() << Text;
    }
    EXPECT_EQ(Failures, 0u) << "of " << Count;
}

TEST(ExactConversionAgainstLibrary, EighteenDigitsAsPrintfGivesThem) {
    std::mt19937_64 Random(18);
    std::uint64_t Failures = 0;
    const std::uint64_t Count = CheckCount();
    for (std::uint64_t I = 0; I < Count; ++I) {
        std::uint64_t Significand = Random() | SoftExtended::IntegerBit;
        if (I % 3 == 0) Significand &= ~std::uint64_t{0} << (Random() % 64);  // short values
        const unsigned Exponent = I % 4 == 0 ? 1 + Random() % 0x7FFE : 16383 - 200 + Random() % 400;
        const SoftExtended Soft =
            SoftExtended::FromBits(static_cast<std::uint16_t>(Exponent), Significand);
        char Text[48];
        std::snprintf(Text, sizeof Text, "%.17Le", static_cast<long double>(Soft));
        std::string Expected = std::string(1, Text[0]) + std::string(Text + 2, 17);
        const int ExpectedN = static_cast<int>(std::strtol(Text + 20, nullptr, 10)) + 1;
        int N = 0;
        if ((Digits18(Soft, N) != Expected || N != ExpectedN) && ++Failures <= 10)
            ADD_FAILURE() << Text << " gave " << Digits18(Soft, N) << " e" << N;
    }
    EXPECT_EQ(Failures, 0u) << "of " << Count;
}

TEST(ExactConversionAgainstLibrary, ExpAgreesWithTheUnitsExponential) {
    // The unit's exponential is not rounded exactly everywhere: within one unit in the last
    // place, and for the example table's arguments bit for bit.
    for (int N = 1; N <= 10; ++N) {
        const SoftExtended Soft = ExactExp(SoftExtended(N));
        EXPECT_EQ(static_cast<long double>(Soft), std::exp(static_cast<long double>(N))) << N;
    }
    std::mt19937_64 Random(271828);
    int Different = 0;
    const int Count = 20000;
    for (int I = 0; I < Count; ++I) {
        const long double X = std::ldexp(static_cast<long double>(Random() >> 11) / 0x1p53L - 0.5L,
                                         static_cast<int>(Random() % 20) - 6);
        const long double Unit = std::exp(X);
        const long double Soft = static_cast<long double>(ExactExp(SoftExtended(X)));
        if (Unit != Soft) {
            ++Different;
            EXPECT_LE(std::fabs(Unit - Soft), std::ldexp(1.0L, std::ilogb(Unit) - 63)) << X;
        }
    }
    RecordProperty("ExpDifferentInLastPlace", Different);
}

#endif

}  // namespace
