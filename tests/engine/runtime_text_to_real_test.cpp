/*
 * Tests TextToReal by tables: valid texts must give the nearest Extended with the right sign, and
 * invalid ones must raise EConvertError with a message quoting the text unchanged. Each row feeds
 * a parameterized test, and ErrorOf turns the exception into a string that is compared with
 * MessageFor. Separate tests cover texts with NUL characters, the separator used when none is
 * passed, and independence from rounding mode, exception flags and locale. Those that change such
 * settings put them back.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>

#include "DecimalSeparator.h"
#include "Errors.h"
#include "TextToReal.h"

namespace {

struct ValidCase {
    const char* Text;
    char Separator;
    Extended Value;
};

// Printed by googletest when a row fails; 21 digits are enough to tell apart two neighbouring
// reals with a 64-bit significand.
std::ostream& operator<<(std::ostream& Out, const ValidCase& Case) {
    return Out << '"' << Case.Text << "\" sep '" << Case.Separator << "' -> "
               << std::setprecision(21) << Case.Value;
}

std::string MessageFor(const std::string& Text) {
    return "'" + Text + "' is not a valid floating point value";
}

// Runs the conversion and returns the error message, or "" when it converted.
std::string ErrorOf(const std::string& Text, char Separator) {
    try {
        TextToReal(Text, Separator);
    } catch (const EConvertError& Error) {
        return Error.Message();
    }
    return "";
}

class TextToRealValid : public testing::TestWithParam<ValidCase> {};

// Equality of extended reals is bit equality here: no case expects a zero of the other sign.
TEST_P(TextToRealValid, GivesTheNearestExtended) {
    const ValidCase& Case = GetParam();
    const Extended Value = TextToReal(Case.Text, Case.Separator);
    EXPECT_EQ(Value, Case.Value);
    // The two zeros compare equal, so only the sign shows that "-0" kept its minus.
    EXPECT_EQ(SignBit(Value), SignBit(Case.Value));
}

// The 30-digit integer needs more than 64 significant bits and so must be rounded, while
// 9223372036854775807, which is 2^63 - 1, fits exactly.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TextToRealValid,
    testing::Values(
        ValidCase{"0,000001", ',', 0.000001L}, ValidCase{"0,001", ',', 0.001L},
        ValidCase{"0,2676", ',', 0.2676L}, ValidCase{"0,1442", ',', 0.1442L},
        ValidCase{"0,5591", ',', 0.5591L}, ValidCase{"0,1", ',', 0.1L}, ValidCase{"2,5", ',', 2.5L},
        ValidCase{"-0,75", ',', -0.75L}, ValidCase{"+3", ',', 3.0L}, ValidCase{"-3", ',', -3.0L},
        ValidCase{"00012", ',', 12.0L}, ValidCase{"0", ',', 0.0L}, ValidCase{"-0", ',', -0.0L},
        ValidCase{"123456789012345678901234567890", ',', 123456789012345678901234567890.0L},
        ValidCase{"9223372036854775807", ',', 9223372036854775807.0L},
        ValidCase{"2,718281828459045235360287", ',', 2.718281828459045235360287L},
        ValidCase{"2.5", '.', 2.5L}, ValidCase{"0.2676", '.', 0.2676L}));

// Spaces at either end are dropped, and digits may be absent on one side of the separator or on
// both: a lone separator is zero, even with an exponent after it as in ",E3".
INSTANTIATE_TEST_SUITE_P(SpacesAndSeparator, TextToRealValid,
                         testing::Values(ValidCase{"  12,5  ", ',', 12.5L},
                                         ValidCase{" -1 ", ',', -1.0L}, ValidCase{",", ',', 0.0L},
                                         ValidCase{"+,", ',', 0.0L}, ValidCase{"5,", ',', 5.0L},
                                         ValidCase{",5", ',', 0.5L}, ValidCase{"-,25", ',', -0.25L},
                                         ValidCase{".", '.', 0.0L}, ValidCase{",E3", ',', 0.0L}));

// An exponent mark without digits counts as exponent zero. In "0E4999" the exponent before the
// last digit is 499, still below 500, so that digit is taken. Range is judged on the finished
// number: "0,0000001E4935" is 10^-7 times 10^4935, or 10^4928, and fits although 10^4935 alone
// would not.
INSTANTIATE_TEST_SUITE_P(
    Exponents, TextToRealValid,
    testing::Values(
        ValidCase{"1E5", ',', 1e5L}, ValidCase{"1e-5", ',', 1e-5L},
        ValidCase{"2,5E+3", ',', 2500.0L}, ValidCase{"1E", ',', 1.0L}, ValidCase{"1e+", ',', 1.0L},
        ValidCase{"1E-", ',', 1.0L}, ValidCase{"1E ", ',', 1.0L}, ValidCase{"1E+0010", ',', 1e10L},
        ValidCase{"1E00000000000000000001", ',', 10.0L}, ValidCase{"1E0499", ',', 1e499L},
        ValidCase{"1E500", ',', 1e500L}, ValidCase{"1E-500", ',', 1e-500L},
        ValidCase{"0E4999", ',', 0.0L}, ValidCase{"0,0000001E4935", ',', 1e4928L},
        ValidCase{"1E-4950", ',', 1e-4950L},  // a denormal
        ValidCase{"1E-4999", ',', 0.0L},      // underflow is not an error
        ValidCase{"1,189731495357231765E4932", ',', std::numeric_limits<Extended>::max()}));

struct InvalidCase {
    const char* Text;
    char Separator;
};

std::ostream& operator<<(std::ostream& Out, const InvalidCase& Case) {
    return Out << '"' << Case.Text << "\" sep '" << Case.Separator << '\'';
}

class TextToRealInvalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(TextToRealInvalid, RaisesConvertErrorQuotingTheWholeText) {
    // A text that converts yields "" from ErrorOf, which cannot equal the expected message, so a
    // wrong acceptance fails too.
    EXPECT_EQ(ErrorOf(GetParam().Text, GetParam().Separator), MessageFor(GetParam().Text));
}

// Spaces are allowed at the ends only, and tabs, line ends and the no-break space are not trimmed
// at all. "E5" fails for want of a digit or separator before the mark. The no-break space literal
// is split because a hex escape would swallow the digit 1 after it.
INSTANTIATE_TEST_SUITE_P(
    Grammar, TextToRealInvalid,
    testing::Values(InvalidCase{"", ','}, InvalidCase{" ", ','}, InvalidCase{"   ", ','},
                    InvalidCase{"+", ','}, InvalidCase{"-", ','}, InvalidCase{" - ", ','},
                    InvalidCase{"E5", ','}, InvalidCase{"e", ','}, InvalidCase{"--1", ','},
                    InvalidCase{"+-1", ','}, InvalidCase{"1-", ','}, InvalidCase{"1 2", ','},
                    InvalidCase{" 1 E5", ','}, InvalidCase{"1E 5", ','}, InvalidCase{"1E+-5", ','},
                    InvalidCase{"1E5,5", ','}, InvalidCase{"1,2,3", ','}, InvalidCase{"1x", ','},
                    InvalidCase{"\t1", ','}, InvalidCase{"1\t", ','}, InvalidCase{"1\n", ','},
                    InvalidCase{"\xc2\xa0"
                                "1",
                                ','}));

INSTANTIATE_TEST_SUITE_P(OtherSeparatorAndGrouping, TextToRealInvalid,
                         testing::Values(InvalidCase{"1.5", ','}, InvalidCase{"0.000001", ','},
                                         InvalidCase{".", ','}, InvalidCase{"1,5", '.'},
                                         InvalidCase{"1 000", ','}, InvalidCase{"1.000,5", ','},
                                         InvalidCase{"1,000.5", '.'}));

// The C library's own extras are not numbers here.
INSTANTIATE_TEST_SUITE_P(LibraryExtras, TextToRealInvalid,
                         testing::Values(InvalidCase{"inf", ','}, InvalidCase{"INF", ','},
                                         InvalidCase{"-infinity", ','}, InvalidCase{"nan", ','},
                                         InvalidCase{"NAN", ','}, InvalidCase{"0x10", ','},
                                         InvalidCase{"0x1p3", '.'}));

// The largest value is about 1,18973149535723176502E4932. The text ending in 7651 lies more than
// half a step above it and rounds out of range, while the shorter one ending in 765 in the valid
// table still rounds to the maximum.
INSTANTIATE_TEST_SUITE_P(OutOfRange, TextToRealInvalid,
                         testing::Values(InvalidCase{"1E4933", ','}, InvalidCase{"-1E4933", ','},
                                         InvalidCase{"1,2E4932", ','},
                                         InvalidCase{"1,1897314953572317651E4932", ','},
                                         InvalidCase{"1E4999", ','}, InvalidCase{"1E4990", ','}));

// Exponent digits stop once the exponent read so far reaches 500; a digit after that is left
// over, whatever the value would have been.
INSTANTIATE_TEST_SUITE_P(ExponentDigitsLeftOver, TextToRealInvalid,
                         testing::Values(InvalidCase{"1E5000", ','}, InvalidCase{"1E-5000", ','},
                                         InvalidCase{"0E49999", ','}, InvalidCase{"0E5000", ','},
                                         InvalidCase{"1E00000050000", ','}));

TEST(TextToRealMessage, KeepsTheTextUnchanged) {
    EXPECT_EQ(ErrorOf("  1,5.  ", ','), "'  1,5.  ' is not a valid floating point value");
    EXPECT_EQ(ErrorOf("", ','), "'' is not a valid floating point value");
    // The length of 2 keeps the NUL in the string; as a plain C string this would be "1" and would
    // convert.
    EXPECT_THROW(TextToReal(std::string("1\0", 2), ','), EConvertError);
}

TEST(TextToRealMessage, KeepsATextWithNulWhole) {
    const std::string Text("0,000001\0x", 10);
    const std::string Whole = "'" + Text + "' is not a valid floating point value";
    try {
        TextToReal(Text, ',');
        ADD_FAILURE() << "converted";
    } catch (const Exception& Error) {
        EXPECT_EQ(Error.Message(), Whole);
        // Built with a length, because a string made from the pointer alone would stop at the NUL.
        EXPECT_EQ(std::string(Error.what(), Whole.size()), Whole);  // what() holds every character
        const Exception Copy = Error;
        EXPECT_EQ(Copy.Message(), Whole);
    }
}

class TextToRealCurrentSeparator : public testing::Test {
protected:
    void SetUp() override { Saved = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(Saved); }
    char Saved = '.';
};

TEST_F(TextToRealCurrentSeparator, CommaAcceptsCommaOnly) {
    SetDecimalSeparator(',');
    EXPECT_EQ(TextToReal("2,5"), 2.5L);
    EXPECT_THROW(TextToReal("2.5"), EConvertError);
}

TEST_F(TextToRealCurrentSeparator, PointAcceptsPointOnly) {
    SetDecimalSeparator('.');
    EXPECT_EQ(TextToReal("2.5"), 2.5L);
    EXPECT_THROW(TextToReal("2,5"), EConvertError);
}

TEST(TextToRealEnvironment, IgnoresRoundingModeAndKeepsFlags) {
    const int SavedMode = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
    // A flag raised beforehand shows whether the conversion preserves the caller's flags or just
    // clears them all.
    std::feraiseexcept(FE_DIVBYZERO);
    const Extended Tenth = TextToReal("0,1", ',');
    bool Rejected = false;
    try {
        TextToReal("1E4933", ',');
    } catch (const EConvertError&) {
        Rejected = true;
    }
    // Both are read before the restoring calls below overwrite them, and the checks wait until the
    // normal mode is back.
    const int Mode = std::fegetround();
    const int Flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(SavedMode);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(Tenth, 0.1L);  // 0.1L lies above 1/10: rounding down would give the one below
    EXPECT_TRUE(Rejected);
    EXPECT_EQ(Mode, FE_DOWNWARD);
    EXPECT_EQ(Flags, FE_DIVBYZERO);  // the overflow of the rejected text leaves no trace
}

TEST(TextToRealEnvironment, IgnoresTheUserLocale) {
    locale_t Russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
    if (Russian == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    // uselocale changes the calling thread only. Russian uses a decimal comma, so a conversion
    // that followed the locale would stop at the point in "2.5" and accept "2,5".
    locale_t Previous = uselocale(Russian);
    const Extended Point = TextToReal("2.5", '.');
    const std::string CommaError = ErrorOf("2,5", '.');
    // The old locale goes back first, since freeing one that is still in use is undefined.
    uselocale(Previous);
    freelocale(Russian);
    EXPECT_EQ(Point, 2.5L);
    EXPECT_EQ(CommaError, MessageFor("2,5"));
}

}  // namespace
