#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <ostream>

#include "DecimalSeparator.h"

namespace {

struct SeparatorTextCase {
    const char* Text;
    char Separator;
};

std::ostream& operator<<(std::ostream& Out, const SeparatorTextCase& Case) {
    return Out << (Case.Text ? Case.Text : "(null)") << " -> '" << Case.Separator << '\'';
}

class SeparatorFromText : public testing::TestWithParam<SeparatorTextCase> {};

TEST_P(SeparatorFromText, TakesExactlyOneByteElseFullStop) {
    EXPECT_EQ(DecimalSeparatorFromText(GetParam().Text), GetParam().Separator);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeparatorFromText,
    testing::Values(SeparatorTextCase{",", ','}, SeparatorTextCase{".", '.'},
                    SeparatorTextCase{"'", '\''}, SeparatorTextCase{"", '.'},
                    SeparatorTextCase{nullptr, '.'}, SeparatorTextCase{",,", '.'},
                    SeparatorTextCase{"\xd9\xab",
                                      '.'}));  // the Arabic separator: two bytes in UTF-8

class SeparatorFromLocale : public testing::Test {
protected:
    void SetUp() override { SavedSeparator = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(SavedSeparator); }

    // Reads the separator with the calling thread switched to the named locale; '\0' when that
    // locale is not installed.
    static char ReadUnder(const char* Name) {
        locale_t Locale = newlocale(LC_ALL_MASK, Name, static_cast<locale_t>(nullptr));
        if (Locale == static_cast<locale_t>(nullptr)) return '\0';
        locale_t Previous = uselocale(Locale);
        const char Read = ReadDecimalSeparatorFromLocale();
        uselocale(Previous);
        freelocale(Locale);
        return Read;
    }

    char SavedSeparator = '.';
};

// Other tests change the setting, so the default is seen in a freshly started copy of the program.
TEST(SeparatorDefault, IsTheFullStopBeforeAnyReading) {
    // A re-executed child is surely fresh. Under user-mode emulation a foreign program cannot be
    // re-executed; there ctest's process for this one test is fresh already, and a forked child
    // inherits nothing else.
    if (std::getenv("QUORVANE_NO_REEXEC") == nullptr)
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(DecimalSeparator() == '.' ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(SeparatorFromLocale, ClassicLocaleGivesFullStop) {
    SetDecimalSeparator(',');
    EXPECT_EQ(ReadUnder("C"), '.');
    EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(SeparatorFromLocale, RussianLocaleGivesComma) {
    SetDecimalSeparator('.');
    const char Read = ReadUnder("ru_RU.UTF-8");
    if (Read == '\0') GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    EXPECT_EQ(Read, ',');
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(SeparatorFromLocale, EnglishLocaleGivesFullStop) {
    SetDecimalSeparator(',');
    const char Read = ReadUnder("en_US.UTF-8");
    if (Read == '\0') GTEST_SKIP() << "en_US.UTF-8 is not installed";
    EXPECT_EQ(Read, '.');
    EXPECT_EQ(DecimalSeparator(), '.');
}

}  // namespace
