// Go!: the three result lists after a run, the conversion errors, the refused and the failing
// runs.
#include <gtest/gtest.h>

#include "AppTesting.h"

#include <QTest>
#include <string>

#include "Application.h"
#include "ErrorText.h"
#include "GoldenValues.h"
#include "MainWindowFixture.h"
#include "RunLimits.h"
#include "TextToReal.h"

namespace {

// Index i holds point i + 1, so the prefixes run from "y(1)=" to "y(101)=". The size is asserted
// first because the indexing below relies on it. A failed ASSERT leaves only this helper, and the
// calling test goes on to the next list.
void ExpectCompleteList(const TMemo* Memo, const std::string& Letter) {
    const auto Lines = LinesOf(Memo);
    ASSERT_EQ(Lines.size(), 102u) << Letter;
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(Lines[i].rfind(Letter + "(" + std::to_string(i + 1) + ")=", 0), 0u)
            << Letter << " line " << i << ": " << Lines[i];
    EXPECT_EQ(Lines[101], "");
    // The caret stays on the empty last line.
    EXPECT_TRUE(Memo->textCursor().atEnd()) << Letter;
}

// The lists start with stale text, so a run that added to them instead of replacing their content
// would fail on the line count.
TEST_F(MainWindow, GoFillsEachListWithOneLinePerPoint) {
    FillListsWithStaleText();
    Go();
    EXPECT_TRUE(ErrorBoxes().empty());
    ExpectCompleteList(Form1->Memo1, "y");
    ExpectCompleteList(Form1->Memo2, "z");
    ExpectCompleteList(Form1->Memo3, "w");

    EXPECT_EQ(Form1->Memo1->Line(0), GoldenListLine("go.row.1", 'y'));
    EXPECT_EQ(Form1->Memo2->Line(0), GoldenListLine("go.row.1", 'z'));
    EXPECT_EQ(Form1->Memo3->Line(0), GoldenListLine("go.row.1", 'w'));
    EXPECT_EQ(Form1->Memo1->Line(1), GoldenListLine("go.row.2", 'y'));
    EXPECT_EQ(Form1->Memo2->Line(1), GoldenListLine("go.row.2", 'z'));
    EXPECT_EQ(Form1->Memo3->Line(1), GoldenListLine("go.row.2", 'w'));
    // Every line ends in a line break, the last one included.
    const std::string Text = Form1->Memo1->Text();
    // The 25 characters are the 23 of the first line and the two of its break.
    EXPECT_EQ(Text.substr(0, 25), GoldenListLine("go.row.1", 'y') + "\r\n");
    EXPECT_EQ(Text.substr(Text.size() - 2), "\r\n");
}

// The inputs are retyped because the design texts with their comma are refused under a point, as
// the DesignTextsUnderAPoint case shows. The expected lines are the same golden ones put through
// WithPoint, so the separator must govern the output as well as the input.
TEST_F(MainWindow, NumbersTypedWithThePointConvertUnderAPointSeparator) {
    SetDecimalSeparator('.');
    Form1->Edit1->SetText("0.000001");
    Form1->Edit2->SetText("0.001");
    Go();
    EXPECT_TRUE(ErrorBoxes().empty());
    ASSERT_EQ(Form1->Memo1->LineCount(), 102);
    EXPECT_EQ(Form1->Memo1->Line(0), WithPoint(GoldenListLine("go.row.1", 'y')));
    EXPECT_EQ(Form1->Memo2->Line(1), WithPoint(GoldenListLine("go.row.2", 'z')));
}

// A second run that appended would leave 203 lines, 101 + 101 and the empty one. The assertion on
// 102 keeps the test from comparing two empty results.
TEST_F(MainWindow, TwoRunsInARowLeaveIdenticalLists) {
    Go();
    const std::string Y = Form1->Memo1->Text(), Z = Form1->Memo2->Text(), W = Form1->Memo3->Text();
    ASSERT_EQ(Form1->Memo1->LineCount(), 102);
    Go();
    EXPECT_EQ(Form1->Memo1->Text(), Y);
    EXPECT_EQ(Form1->Memo2->Text(), Z);
    EXPECT_EQ(Form1->Memo3->Text(), W);
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(MainWindow, ClearEmptiesTheListsAndKeepsTheInputs) {
    Go();
    ASSERT_EQ(Form1->Memo3->LineCount(), 102);
    Click(Form1->BitBtn5);
    EXPECT_TRUE(ListsEmpty());
    // An empty list still counts one line, the empty one holding the caret.
    EXPECT_EQ(Form1->Memo1->LineCount(), 1);
    EXPECT_EQ(Form1->Edit1->Text(), "0,000001");
    EXPECT_EQ(Form1->Edit2->Text(), "0,001");
    Go();
    EXPECT_EQ(Form1->Memo2->LineCount(), 102);
}

// One box and 22 lines in each list mean 21 finished passes and the empty last line. The equal
// lengths show that the failing pass left no line in one list that the others lack.
TEST_F(MainWindow, OverflowKeepsTheLinesOfTheFinishedPasses) {
    Form1->Edit2->SetText("0,05");
    Go();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].Caption, "Quorvane");
    EXPECT_EQ(ErrorBoxes()[0].Text, "Floating point overflow.");
    for (const TMemo* Memo : {Form1->Memo1, Form1->Memo2, Form1->Memo3}) {
        const auto Lines = LinesOf(Memo);
        ASSERT_EQ(Lines.size(), 22u);
        // Index 20 is the 21st point; position 1 skips the letter, so one check serves all three
        // lists.
        EXPECT_EQ(Lines[20].substr(1, 5), "(21)=");
        EXPECT_EQ(Lines[21], "");
    }
    // The window is still usable: the next run with the design step completes.
    Form1->Edit2->SetText("0,001");
    Go();
    EXPECT_EQ(Form1->Memo1->LineCount(), 102);
}

// Box is the whole expected message, quoting the refused text exactly as it was typed, blanks
// included.
struct BadInput {
    const char* Name;
    char Separator;
    const char* Accuracy;
    const char* MinStep;
    const char* Box;
};
PRINTED_BY_NAME(BadInput)

class MainWindowBadInput : public MainWindow, public ::testing::WithParamInterface<BadInput> {};

// The stale text must vanish although no pass runs: a failed conversion may not leave old results
// looking like the answer to the new inputs.
TEST_P(MainWindowBadInput, ShowsTheConversionErrorAndLeavesTheListsEmpty) {
    const BadInput& C = GetParam();
    SetDecimalSeparator(C.Separator);
    Form1->Edit1->SetText(C.Accuracy);
    Form1->Edit2->SetText(C.MinStep);
    FillListsWithStaleText();
    Go();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].Caption, "Quorvane");
    EXPECT_EQ(ErrorBoxes()[0].Text, C.Box);
    EXPECT_TRUE(ListsEmpty());
    // The texts are the user's: nothing corrects them.
    EXPECT_EQ(Form1->Edit1->Text(), C.Accuracy);
    EXPECT_EQ(Form1->Edit2->Text(), C.MinStep);
}

// The last case fixes the order of conversion: with both texts invalid, the single box quotes the
// accuracy, so the minimum step is not reported.
INSTANTIATE_TEST_SUITE_P(
    Conversion, MainWindowBadInput,
    ::testing::Values(BadInput{"EmptyAccuracy", ',', "", "0,001",
                               "'' is not a valid floating point value."},
                      BadInput{"DesignTextsUnderAPoint", '.', "0,000001", "0,001",
                               "'0,000001' is not a valid floating point value."},
                      BadInput{"InvalidMinimumStep", ',', "0,000001", "0.001",
                               "'0.001' is not a valid floating point value."},
                      BadInput{"EmptyMinimumStep", ',', "0,000001", "",
                               "'' is not a valid floating point value."},
                      BadInput{"BothInvalidQuotesTheAccuracy", ',', " 1 x", "step",
                               "' 1 x' is not a valid floating point value."}),
    [](const ::testing::TestParamInfo<BadInput>& Info) { return std::string(Info.param.Name); });

struct EndlessInput {
    const char* Name;
    const char* Accuracy;
    const char* MinStep;
};
PRINTED_BY_NAME(EndlessInput)

class MainWindowEndless : public MainWindow, public ::testing::WithParamInterface<EndlessInput> {};

// The expected message is taken from RefuseEndlessRun itself, called with the numbers these texts
// convert to. A change of its wording therefore needs no change here, while a run that skipped the
// refusal would still fail.
TEST_P(MainWindowEndless, IsRefusedBeforeTheFirstPass) {
    const EndlessInput& C = GetParam();
    std::string Expected;
    try {
        RefuseEndlessRun(TextToReal(C.Accuracy, ','), TextToReal(C.MinStep, ','), 0, 101);
        // FAIL() returns from the test, so a pair of inputs that is accepted never goes on to be
        // compared with an empty message.
        FAIL() << "these inputs were expected to be refused";
    } catch (const ENeverEnds& E) {
        Expected = E.Message();
    }
    Form1->Edit1->SetText(C.Accuracy);
    Form1->Edit2->SetText(C.MinStep);
    FillListsWithStaleText();
    Go();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].Text, ErrorBoxText(Expected));
    EXPECT_TRUE(ListsEmpty());
}

// In the last case 1E-30 is far below the precision of a floating point number near 1, so adding
// it there leaves x as it was.
INSTANTIATE_TEST_SUITE_P(Limits, MainWindowEndless,
                         ::testing::Values(EndlessInput{"BothZero", "0", "0"},
                                           EndlessInput{"BothNegative", "-1", "-0,5"},
                                           EndlessInput{"StepTooSmallToMoveX", "0", "1E-30"}),
                         [](const ::testing::TestParamInfo<EndlessInput>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST_F(MainWindow, AStalledRunStopsWithItsMessageAndKeepsTheLinesBefore) {
    // With no minimum step the step of [1, 2] shrinks until it no longer moves x.
    Form1->Edit1->SetText("0,01");
    // Zero is accepted here because the accuracy is positive, unlike in the BothZero case, so the
    // run starts and stops only later.
    Form1->Edit2->SetText("0");
    FillListsWithStaleText();
    Go();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    const std::string& Text = ErrorBoxes()[0].Text;
    // rfind with position 0 tests for a beginning. Only the start of the message and its advice
    // are checked, leaving the text between them free.
    EXPECT_EQ(Text.rfind("Расчёт остановлен на отрезке [1; 2]", 0), 0u) << Text;
    EXPECT_NE(Text.find("Задайте больший мин. шаг."), std::string::npos) << Text;
    for (const TMemo* Memo : {Form1->Memo1, Form1->Memo2, Form1->Memo3}) {
        const auto Lines = LinesOf(Memo);
        // One finished pass and the empty last line: the stall comes in the second interval, so
        // point 1 stays and point 2 is not written.
        ASSERT_EQ(Lines.size(), 2u);
        EXPECT_EQ(Lines[0].substr(1, 4), "(1)=");
    }
}

}  // namespace
