/*
 * Pins down the text that RealToText produces for an extended real, character for character.
 * Tables of value and text pairs go through one parameterized check with a comma separator,
 * grouped by the rule they exercise: special values, carries, the fixed/scientific border and
 * dropped zeros. Separate tests cover the choice of separator and independence from the
 * floating-point environment and the thread's locale. Those that change the separator, rounding
 * mode or locale put the old setting back, because later tests in the same process would otherwise
 * inherit it.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <iomanip>
#include <limits>
#include <ostream>

#include "DecimalSeparator.h"
#include "RealToText.h"

namespace {

using Limits = std::numeric_limits<Extended>;

// One table row. Text is a bare pointer, so rows must point at storage that outlives the test run,
// as string literals do.
struct NumberTextCase {
    Extended Value;
    const char* Text;  // with a comma separator
};

// GoogleTest finds this operator by argument lookup and uses it to print the row when a case
// fails.
std::ostream& operator<<(std::ostream& Out, const NumberTextCase& Case) {
    // 21 significant digits are enough to tell apart any two values with a 64-bit significand, so
    // neighbouring inputs don't print alike.
    return Out << std::setprecision(21) << Case.Value << " -> \"" << Case.Text << '"';
}

class RealToTextTable : public testing::TestWithParam<NumberTextCase> {};

TEST_P(RealToTextTable, GivesTheShownText) {
    EXPECT_EQ(RealToText(GetParam().Value, ','), GetParam().Text);
}

// At most 15 significant digits survive, and leading zeros don't count towards them:
// 0.0123456789012345 keeps all its digits, while 123456789012345678 is cut after ...345, the next
// digit 6 rounds it up to ...346, and the exponent becomes 17.
INSTANTIATE_TEST_SUITE_P(
    GeneralExamples, RealToTextTable,
    testing::Values(NumberTextCase{2.5L, "2,5"}, NumberTextCase{-0.75L, "-0,75"},
                    NumberTextCase{100.0L, "100"}, NumberTextCase{0.0001L, "0,0001"},
                    NumberTextCase{0.00009L, "9E-5"},
                    NumberTextCase{999999999999999.0L, "999999999999999"},
                    NumberTextCase{1e15L, "1E15"},
                    NumberTextCase{123456789012345678.0L, "1,23456789012346E17"},
                    NumberTextCase{2.718281828459045235360287471352662498L, "2,71828182845905"},
                    NumberTextCase{0.0123456789012345L, "0,0123456789012345"},
                    NumberTextCase{0.2676L, "0,2676"}));

// Zero loses its sign and so does NaN, but infinity keeps it. Denormals of either sign give "0":
// half of Limits::min() is already one, while Limits::min() itself is still written out in full.
INSTANTIATE_TEST_SUITE_P(SpecialValues, RealToTextTable,
                         testing::Values(NumberTextCase{0.0L, "0"}, NumberTextCase{-0.0L, "0"},
                                         NumberTextCase{Limits::denorm_min(), "0"},
                                         NumberTextCase{-Limits::denorm_min(), "0"},
                                         NumberTextCase{Limits::min() / 2.0L, "0"},
                                         NumberTextCase{Limits::min(), "3,36210314311209E-4932"},
                                         NumberTextCase{Limits::max(), "1,18973149535723E4932"},
                                         NumberTextCase{-Limits::max(), "-1,18973149535723E4932"},
                                         NumberTextCase{Limits::infinity(), "INF"},
                                         NumberTextCase{-Limits::infinity(), "-INF"},
                                         NumberTextCase{Limits::quiet_NaN(), "NAN"},
                                         NumberTextCase{-Limits::quiet_NaN(), "NAN"}));

// A carry out of fifteen nines gives "1" one place higher, which can move the text across the
// fixed/scientific border either way.
INSTANTIATE_TEST_SUITE_P(CarryOutOfNines, RealToTextTable,
                         testing::Values(NumberTextCase{9999999999999995.0L, "1E16"},
                                         NumberTextCase{999999999999999.5L, "1E15"},
                                         NumberTextCase{0.99999999999999995L, "1"},
                                         NumberTextCase{-9.9999999999999999L, "-10"},
                                         NumberTextCase{0.0009999999999999999L, "0,001"},
                                         NumberTextCase{0.000099999999999999999L, "0,0001"},
                                         NumberTextCase{99999999999999.95L, "100000000000000"}));

// Fixed form covers decimal exponents from -4 to 14, anything outside is scientific. The exponent
// alone decides, not the length: 0.00012345 stays fixed with eight decimals, while 0.00001 becomes
// 1E-5. A positive exponent gets no plus sign or padding.
INSTANTIATE_TEST_SUITE_P(
    FixedAndScientificBorders, RealToTextTable,
    testing::Values(NumberTextCase{0.000123L, "0,000123"},
                    NumberTextCase{0.00012345L, "0,00012345"}, NumberTextCase{0.00001L, "1E-5"},
                    NumberTextCase{-0.000012345L, "-1,2345E-5"},
                    NumberTextCase{123456789012345.0L, "123456789012345"},
                    NumberTextCase{100000000000000.0L, "100000000000000"},
                    NumberTextCase{1234567890123456.0L, "1,23456789012346E15"},
                    NumberTextCase{1e16L, "1E16"}, NumberTextCase{1e100L, "1E100"},
                    NumberTextCase{1e-100L, "1E-100"}, NumberTextCase{1.5e300L, "1,5E300"},
                    NumberTextCase{0.5L, "0,5"}, NumberTextCase{1.0L, "1"},
                    NumberTextCase{-1.0L, "-1"}));

// Only zeros after the separator go, and the separator goes with them when nothing is left behind
// it; the zero in 120 is part of the integer and must stay.
INSTANTIATE_TEST_SUITE_P(TrailingZerosDropped, RealToTextTable,
                         testing::Values(NumberTextCase{0.1L, "0,1"}, NumberTextCase{1.1L, "1,1"},
                                         NumberTextCase{10.5L, "10,5"},
                                         NumberTextCase{1000.25L, "1000,25"},
                                         NumberTextCase{120.0L, "120"},
                                         NumberTextCase{1.2e20L, "1,2E20"}));

// The 15-digit cut looks at the 16th digit of the 18-digit rounding, not at the exact value:
// ...4995 becomes ...500 first and then rounds up, where exact rounding would go down.
INSTANTIATE_TEST_SUITE_P(
    SixteenthDigitOnly, RealToTextTable,
    testing::Values(NumberTextCase{1234567890123454995.0L, "1,23456789012346E18"},
                    NumberTextCase{1234567890123454994.0L, "1,23456789012345E18"},
                    NumberTextCase{0xd.31b7177f0276c0fp-3L,
                                   "1,64927500110963"},  // 1.6492750011096249956...
                    NumberTextCase{1234567890123455000.0L, "1,23456789012346E18"},
                    NumberTextCase{1234567890123445000.0L, "1,23456789012345E18"}));

TEST(RealToTextSeparator, UsesTheGivenCharacter) {
    EXPECT_EQ(RealToText(2.5L, '.'), "2.5");
    EXPECT_EQ(RealToText(-1.5e300L, '.'), "-1.5E300");
    EXPECT_EQ(RealToText(0.0001L, '.'), "0.0001");
}

// The separator is shared state, so it is saved first and restored last. EXPECT_EQ doesn't leave
// the test on failure, so the restoring call is still reached.
TEST(RealToTextSeparator, OneArgumentFormUsesTheCurrentSeparator) {
    const char Saved = DecimalSeparator();
    SetDecimalSeparator(',');
    EXPECT_EQ(RealToText(2.5L), "2,5");
    SetDecimalSeparator('.');
    EXPECT_EQ(RealToText(2.5L), "2.5");
    SetDecimalSeparator(Saved);
}

// The text must not follow the caller's rounding mode: under rounding down the 18-digit step
// would keep ...499 and the cut would then go down.
TEST(RealToTextEnvironment, RoundingModeAndFlagsAreLeftAsFound) {
    const int SavedMode = std::fegetround();
    // A fatal check is fine here: if the mode can't be set, nothing has changed yet and there is
    // nothing to restore.
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    // Start from no flags, so that whatever is found after the call was raised by it.
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::string Text = RealToText(0xd.31b7177f0276c0fp-3L, ',');
    // Mode and flags are read straight after the call, before the mode is restored and before the
    // test framework runs code of its own.
    const int Mode = std::fegetround();
    const int Flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(SavedMode);
    // With the caller's mode in effect the last digit would be 2 instead of 3.
    EXPECT_EQ(Text, "1,64927500110963");
    EXPECT_EQ(Mode, FE_DOWNWARD);
    // FE_ALL_EXCEPT includes the inexact flag, so even the rounding to 15 digits must leave no
    // trace.
    EXPECT_EQ(Flags, 0);
}

// The Russian locale writes a decimal comma and groups thousands, so 2.5 with '.' would expose a
// borrowed separator and 1234.5 borrowed grouping.
TEST(RealToTextEnvironment, IgnoresTheUserLocale) {
    locale_t Russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
    if (Russian == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    // uselocale switches the calling thread only and returns the locale to go back to.
    locale_t Previous = uselocale(Russian);
    const std::string Point = RealToText(2.5L, '.');
    const std::string Comma = RealToText(1234.5L, ',');
    // The thread must leave the locale before freelocale, since freeing one still in use is
    // undefined.
    uselocale(Previous);
    freelocale(Russian);
    EXPECT_EQ(Point, "2.5");
    EXPECT_EQ(Comma, "1234,5");
}

}  // namespace
