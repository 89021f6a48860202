// The own-system window's texts that are more than constants: the first text of the editor, the
// place of an error, the tooltip of a digits cell, a step in 6 digits, an example's name.
#include <gtest/gtest.h>

#include "DecimalSeparator.h"
#include "OwnSystemTexts.h"
#include "SystemText.h"

namespace {

// The editor's first text is the program's own system with the main window's settings, so that
// Решить at once (with the main window's scheme) gives the main window's lists.
TEST(OwnStartText, IsTheProgramsSystemWithTheMainWindowsSettings) {
    const TypedSystem S = ReadSystem(OwnStartText);
    EXPECT_EQ(S.Names, (std::vector<std::string>{"y", "z", "w"}));
    ASSERT_EQ(S.Initial.size(), 3u);
    EXPECT_EQ(S.Initial[0], ReadSystem("y' = y\ny(0) = 0.2676").Initial[0]);
    EXPECT_EQ(S.X0, 0);
    EXPECT_EQ(*S.To, 101);
    EXPECT_EQ(*S.Every, 1);
    EXPECT_EQ(*S.Eps, ReadSystem("y' = y\ny(0) = 1\neps = 0,000001").Eps);
    EXPECT_EQ(*S.HMin, ReadSystem("y' = y\ny(0) = 1\nhmin = 0,001").HMin);
    EXPECT_FALSE(S.Method);  // the scheme comes from the window's list
}

TEST(OwnErrorMessage, NamesLineAndColumnOrTheWholeText) {
    EXPECT_EQ(OwnErrorMessage(3, 7, "ожидается ')'"), "Строка 3, столбец 7: ожидается ')'");
    EXPECT_EQ(OwnErrorMessage(0, 0, "нет уравнений"), "нет уравнений");
    EXPECT_EQ(OwnPlaceText(12, 1), "12:1");
    EXPECT_EQ(OwnPlaceText(0, 0), "");
}

TEST(OwnErrorTooltip, GivesTheFigureOnlyForAReliableEstimate) {
    EXPECT_EQ(OwnErrorTooltip({}, false), "Погрешность не оценивалась");
    EXPECT_EQ(OwnErrorTooltip({false, 1, 3}, true), "Оценка погрешности ненадёжна");
    EXPECT_EQ(OwnErrorTooltip({true, 0, 15}, true), "Оценка погрешности: 0");
}

TEST(OwnTitleWithFile, MarksUnsavedChanges) {
    EXPECT_EQ(OwnTitleWithFile("lorenz.txt", true), "Своя система уравнений — lorenz.txt*");
    EXPECT_EQ(OwnTitleWithFile("", false), "Своя система уравнений — без имени");
}

// The table's steps: 6 significant digits of the full text, rounded on its decimal digits (a
// tie in the 7th to even, as no binary value in between would), the exponent as the program
// writes it; the full text is the file's and the tooltip's.
TEST(OwnShortStep, KeepsSixSignificantDigits) {
    const char Kept = DecimalSeparator();
    SetDecimalSeparator(',');
    const std::pair<const char*, const char*> Cases[] = {
        {"0,00156250000000022", "0,0015625"},
        {"0,1", "0,1"},
        {"4,33680868994202E-19", "4,33681E-19"},
        {"0,0000123456789", "1,23457E-5"},
        {"1234567", "1,23457E6"},
        {"123456", "123456"},
        {"120000", "120000"},
        {"0,0999999999999999", "0,1"},
        {"0,000123456789", "0,000123457"},
        // Ties in the 7th digit: to the even 6th, whatever the nearest double is.
        {"1,23456500000000", "1,23456"},
        {"1,23457500000000", "1,23458"},
        {"2,50000500000000E-7", "2,5E-7"},
        {"1,23456500000001", "1,23457"},
        {"1,23457499999999", "1,23457"},
        // The carry of 9s into a new first digit, and across the forms' borders.
        {"9,99999500000000", "10"},
        {"9,99999499999999", "9,99999"},
        {"999999,500000000", "1E6"},
        {"999998,500000000", "999998"},
        {"0,0000999999500000000", "0,0001"},
        {"9,99999500000000E-19", "1E-18"},
        {"-0,00123456750000", "-0,00123457"},
        {"0", "0"},
        {"0,000", "0"},
        {"", ""},
        {"?", "?"},
        {",", ","},
        {"1E", "1E"},
        {"1,5x", "1,5x"},
    };
    for (const auto& [Full, Shown] : Cases) EXPECT_EQ(OwnShortStep(Full), Shown) << Full;
    SetDecimalSeparator('.');
    EXPECT_EQ(OwnShortStep("0.00156250000000022"), "0.0015625");
    SetDecimalSeparator(Kept);
}

// The examples' first line, a comment, is the name; a text without one has none.
TEST(OwnExampleName, IsTheFirstCommentLine) {
    EXPECT_EQ(OwnExampleName("# Гармонический осциллятор\ny' = z\n"), "Гармонический осциллятор");
    EXPECT_EQ(OwnExampleName("#Система Лоренца.\r\na' = 1\n"), "Система Лоренца");
    EXPECT_EQ(OwnExampleName("\xEF\xBB\xBF# С меткой порядка байтов  \n"),
              "С меткой порядка байтов");
    EXPECT_EQ(OwnExampleName("# Одна строка"), "Одна строка");
    EXPECT_EQ(OwnExampleName("y' = y\n# не первая строка\n"), "");
    EXPECT_EQ(OwnExampleName("#   \ny' = y\n"), "");
    EXPECT_EQ(OwnExampleName(""), "");
}

}  // namespace
