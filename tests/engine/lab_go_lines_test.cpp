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
#include "ResultLines.h"
#include "ShownTexts.h"

namespace {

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
            EXPECT_EQ(N, int(S.Lines.size()) + 1);
            S.Lines.push_back(L);
            S.Rows.push_back(TableRow(N, State));
        });
    } catch (const Exception& E) {
        S.Error = ShownErrorText(E);
    }
    return S;
}

class GoLines : public CommaSeparatorTest {};

TEST_F(GoLines, TheDesignInputsGiveTheGoldenLinesOfAllIntervals) {
    const Seen S = RunLines(DefaultEpsText, DefaultHMinText);
    EXPECT_EQ(S.Error, "");
    ASSERT_EQ(S.Lines.size(), 101u);
    const struct {
        int N;
        const char *Y, *Z, *W, *Row;
    } Golden[] = {
        {1, "y(1)=0,0264769727841993\r\n", "z(1)=0,344778574932769\r\n",
         "w(1)=0,688027789468426\r\n",
         "1;0,0264769727841993;0,344778574932769;0,688027789468426\n"},
        {2, "y(2)=-0,344204058636577\r\n", "z(2)=0,260371434073359\r\n",
         "w(2)=0,739668887408542\r\n",
         "2;-0,344204058636577;0,260371434073359;0,739668887408542\n"},
        {101, "y(101)=0,274796559773939\r\n", "z(101)=0,394967156106326\r\n",
         "w(101)=0,745526843706237\r\n",
         "101;0,274796559773939;0,394967156106326;0,745526843706237\n"},
    };
    for (const auto& G : Golden) {
        const IntervalLines& L = S.Lines[G.N - 1];
        EXPECT_EQ(L.Y, G.Y);
        EXPECT_EQ(L.Z, G.Z);
        EXPECT_EQ(L.W, G.W);
        EXPECT_EQ(S.Rows[G.N - 1], G.Row);
    }
    EXPECT_EQ(TableHeader(), "x;y;z;w\n");
}

TEST_F(GoLines, ThePointSeparatorGoesIntoEveryNumber) {
    const SeparatorInForce Point('.');
    const Seen S = RunLines("0.000001", "0.001");
    ASSERT_EQ(S.Lines.size(), 101u);
    EXPECT_EQ(S.Lines[0].Y, "y(1)=0.0264769727841993\r\n");
    EXPECT_EQ(S.Lines[1].Z, "z(2)=0.260371434073359\r\n");
    EXPECT_EQ(S.Rows[100], "101;0.274796559773939;0.394967156106326;0.745526843706237\n");
}

TEST_F(GoLines, AnOverflowEndsTheRunAfterTheLinesOfTheIntervalsDone) {
    const Seen S = RunLines(DefaultEpsText, "0,05");
    EXPECT_EQ(S.Error, "Floating point overflow.");
    ASSERT_EQ(S.Lines.size(), 21u);
    EXPECT_EQ(S.Lines[19].W, "w(20)=-0,56884954513678\r\n");
    EXPECT_EQ(S.Lines[20].Y, "y(21)=-0,00875794527356031\r\n");
    EXPECT_EQ(S.Lines[20].Z, "z(21)=0,0025335951046867\r\n");
    EXPECT_EQ(S.Lines[20].W, "w(21)=-8,6765258451131\r\n");
    EXPECT_EQ(S.Rows[20], "21;-0,00875794527356031;0,0025335951046867;-8,6765258451131\n");
}

TEST_F(GoLines, AnInputThatIsNoNumberGivesNoLines) {
    const Seen S = RunLines("abc", DefaultHMinText);
    EXPECT_TRUE(S.Lines.empty());
    EXPECT_EQ(S.Error, "'abc' is not a valid floating point value.");
}

TEST(ResultLine, NumbersTheLetterAndEndsWithTheListsLineBreak) {
    const SeparatorInForce Comma(',');
    EXPECT_EQ(ResultLine('y', 7, 0.5L), "y(7)=0,5\r\n");
    EXPECT_EQ(ResultLine('w', 101, -2), "w(101)=-2\r\n");
}

TEST(ShownTexts, TheDesignTextsOfTheTwoBoxes) {
    EXPECT_STREQ(DefaultEpsText, "0,000001");
    EXPECT_STREQ(DefaultHMinText, "0,001");
}

}  // namespace
