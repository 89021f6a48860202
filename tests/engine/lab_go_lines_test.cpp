// The lines a Go! run shows: the three lists' lines and the table's rows, on the golden digits of
// the design inputs, under either separator, and up to the fault of a run that overflows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SeparatorTesting.h"
#include "DecimalSeparator.h"
#include "ErrorText.h"
#include "Errors.h"
#include "GoLines.h"
#include "GoldenValues.h"
#include "ResultLines.h"
#include "ShownTexts.h"

namespace {

// Gathers what a run shows and compares it with golden texts. RunLines hands RunGoLines a callback
// that stores each interval's list lines together with the table row made from the same state. An
// exception ends the run, but what was stored before it stays, so a test can check both the
// finished intervals and the error text.
struct Seen {
    std::vector<IntervalLines> Lines;  // of intervals 1, 2, ... in order
    std::vector<std::string> Rows;     // the table's rows of the same states
    std::string Error;                 // as the error box shows it
};

Seen RunLines(const std::string& Eps, const std::string& HMin) {
    Seen S;
    PassWatch Watch;
    try {
        RunGoLines(Eps, HMin, Watch, [&S](int N, const IntervalLines& L, const SystemState& State) {
            // Interval numbers must start at 1 and have no gaps; the tests rely on this when they
            // read interval N at index N - 1.
            EXPECT_EQ(N, int(S.Lines.size()) + 1);
            S.Lines.push_back(L);
            S.Rows.push_back(TableRow(N, State));
        });
    } catch (const Exception& E) {
        // A cancel is shown as an empty text too, so an empty Error alone does not prove a full
        // run; the tests check the number of lines as well.
        S.Error = ShownErrorText(E);
    }
    return S;
}

class GoLines : public CommaSeparatorTest {};

TEST_F(GoLines, TheDesignInputsGiveTheGoldenLinesOfAllIntervals) {
    const Seen S = RunLines(DefaultEpsText, DefaultHMinText);
    EXPECT_EQ(S.Error, "");
    // ASSERT, because index 100 is read below and would be out of range after a shorter run.
    ASSERT_EQ(S.Lines.size(), 101u);
    for (const int N : {1, 2, 101}) {
        const std::string Row = "go.row." + std::to_string(N);
        const IntervalLines& L = S.Lines[N - 1];
        // The golden texts hold no line breaks: list lines end in CR LF, table rows in LF alone.
        EXPECT_EQ(L.Y, GoldenListLine(Row, 'y') + "\r\n");
        EXPECT_EQ(L.Z, GoldenListLine(Row, 'z') + "\r\n");
        EXPECT_EQ(L.W, GoldenListLine(Row, 'w') + "\r\n");
        EXPECT_EQ(S.Rows[N - 1], Golden(Row) + "\n");
    }
    EXPECT_EQ(TableHeader(), "x;y;z;w\n");
}

TEST_F(GoLines, ThePointSeparatorGoesIntoEveryNumber) {
    // Must come before the run, whose inputs are written with a point too.
    const SeparatorInForce Point('.');
    const Seen S = RunLines("0.000001", "0.001");
    ASSERT_EQ(S.Lines.size(), 101u);
    EXPECT_EQ(S.Lines[0].Y, WithPoint(GoldenListLine("go.row.1", 'y')) + "\r\n");
    EXPECT_EQ(S.Lines[1].Z, WithPoint(GoldenListLine("go.row.2", 'z')) + "\r\n");
    EXPECT_EQ(S.Rows[100], WithPoint(Golden("go.row.101")) + "\n");
}

TEST_F(GoLines, AnOverflowEndsTheRunAfterTheLinesOfTheIntervalsDone) {
    const Seen S = RunLines(DefaultEpsText, "0,05");
    EXPECT_EQ(S.Error, "Floating point overflow.");
    // The golden count is a text, so the size is turned into one. A mismatch stops the test before
    // the fixed indexes 19 and 20 are read.
    ASSERT_EQ(std::to_string(S.Lines.size()), Golden("overflow.intervals"));
    EXPECT_EQ(S.Lines[19].W, "w(20)=-0,56884954513678\r\n");
    EXPECT_EQ(S.Lines[20].Y, GoldenListLine("overflow.row.21", 'y') + "\r\n");
    EXPECT_EQ(S.Lines[20].Z, GoldenListLine("overflow.row.21", 'z') + "\r\n");
    EXPECT_EQ(S.Lines[20].W, GoldenListLine("overflow.row.21", 'w') + "\r\n");
    EXPECT_EQ(S.Rows[20], Golden("overflow.row.21") + "\n");
}

TEST_F(GoLines, AnInputThatIsNoNumberGivesNoLines) {
    const Seen S = RunLines("abc", DefaultHMinText);
    EXPECT_TRUE(S.Lines.empty());
    // The message ends in a letter, so the shown text gains a full stop.
    EXPECT_EQ(S.Error, "'abc' is not a valid floating point value.");
}

TEST(ResultLine, NumbersTheLetterAndEndsWithTheListsLineBreak) {
    const SeparatorInForce Comma(',');
    // Both values are exact in binary, so no rounding blurs the expected text; -2 shows that a
    // whole number gets no separator.
    EXPECT_EQ(ResultLine('y', 7, 0.5L), "y(7)=0,5\r\n");
    EXPECT_EQ(ResultLine('w', 101, -2), "w(101)=-2\r\n");
}

TEST(ShownTexts, TheDesignTextsOfTheTwoBoxes) {
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(DefaultEpsText, "0,000001");
    EXPECT_STREQ(DefaultHMinText, "0,001");
}

}  // namespace
