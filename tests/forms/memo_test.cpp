// Lists: lines divided by CR LF, setting line i in place, the caret after a write, Clear.
#include <gtest/gtest.h>
#include <ostream>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <string>
#include "Memo.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

// Deliberately not derived from testing::Test: the two fixtures below combine it with
// TestWithParam and with Test, and a second Test base would make them ambiguous.
class MemoFixture {
protected:
    MemoFixture() {
        Form.SetClientSize(400, 300);
        Memo = new TMemo(&Form);
        Memo->SetBounds(8, 8, 161, 193);
        Form.Show();
    }
    // The caret as (line, column in characters).
    std::pair<int, int> Caret() const {
        // A block is one line of the list however many rows it wraps to, so the caret's line
        // number matches the index given to SetLine.
        const QTextCursor C = Memo->textCursor();
        return {C.blockNumber(), C.positionInBlock()};
    }
    TForm Form;
    TMemo* Memo;
};

struct SetLineCase {
    const char* Name;
    const char* Before;
    // Zero-based. The line must exist already, since SetLine does not create missing ones.
    int Index;
    const char* Written;
    const char* After;
    int Lines;  // line count afterwards
    int CaretLine;
    int CaretColumn;
};
void PrintTo(const SetLineCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class SetLine : public MemoFixture, public testing::TestWithParam<SetLineCase> {};

TEST_P(SetLine, ReplacesLineCharactersAndLeavesCaretAfterInsertedText) {
    const SetLineCase& C = GetParam();
    Memo->SetText(C.Before);
    Memo->SetLine(C.Index, C.Written);
    EXPECT_EQ(Memo->Text(), C.After);
    EXPECT_EQ(Memo->LineCount(), C.Lines);
    EXPECT_EQ(Caret(), std::make_pair(C.CaretLine, C.CaretColumn));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetLine,
    testing::Values(
        // An empty list has one empty line 0; writing a text ending in CR LF appends a line.
        SetLineCase{"EmptyList", "", 0, "y(1)=0,5\r\n", "y(1)=0,5\r\n", 2, 1, 0},
        // A text ending in CR LF is followed by an empty last line, which can be written.
        SetLineCase{"EmptyLastLine", "a\r\nb\r\n", 2, "c\r\n", "a\r\nb\r\nc\r\n", 4, 3, 0},
        SetLineCase{"MiddleLine", "a\r\nbb\r\nc", 1, "XYZ", "a\r\nXYZ\r\nc", 3, 1, 3},
        // The line break after the replaced characters stays after the inserted text.
        SetLineCase{"DesignLine", "Memo1\r\n", 0, "exp(1)=2,7\r\n", "exp(1)=2,7\r\n\r\n", 3, 1, 0},
        SetLineCase{"BreakInsideText", "a\r\nb", 0, "P\r\nQ", "P\r\nQ\r\nb", 3, 1, 1},
        SetLineCase{"EmptyText", "abc\r\ndef", 1, "", "abc\r\n", 2, 1, 0},
        SetLineCase{"LastLineWithoutBreak", "abc\r\ndef", 1, "gh", "abc\r\ngh", 2, 1, 2},
        SetLineCase{"CaretCountsCharacters", "x", 0, "Очистить", "Очистить", 1, 0, 8},
        SetLineCase{"BareLineFeed", "a", 0, "b\nc", "b\r\nc", 2, 1, 1}),
    [](const testing::TestParamInfo<SetLineCase>& Info) { return std::string(Info.param.Name); });

class MemoLines : public MemoFixture, public testing::Test {};

TEST_F(MemoLines, MissingLineChangesNothing) {
    Memo->SetText("a\r\nb");
    QTextCursor Start = Memo->textCursor();
    // The caret is put at a known place, after the a, so that a rejected write that still moved it
    // would be noticed. Index 2 is the first one past the two lines.
    Start.setPosition(1);
    Memo->setTextCursor(Start);
    for (int Index : {2, 3, 100, -1}) Memo->SetLine(Index, "zz\r\n");
    EXPECT_EQ(Memo->Text(), "a\r\nb");
    EXPECT_EQ(Caret(), std::make_pair(0, 1));
}

TEST_F(MemoLines, EmptyListHasOneEmptyLine) {
    EXPECT_EQ(Memo->LineCount(), 1);
    EXPECT_EQ(Memo->Line(0), "");
    EXPECT_EQ(Memo->Text(), "");
}

TEST_F(MemoLines, TextJoinsLinesWithCrLfAndLineReadsOneLine) {
    Memo->SetText("y(1)=1\r\nz(1)=2\r\n");
    EXPECT_EQ(Memo->LineCount(), 3);
    EXPECT_EQ(Memo->Line(0), "y(1)=1");
    EXPECT_EQ(Memo->Line(1), "z(1)=2");
    EXPECT_EQ(Memo->Line(2), "");
    EXPECT_EQ(Memo->Line(3), "");
    EXPECT_EQ(Memo->Text(), "y(1)=1\r\nz(1)=2\r\n");
}

TEST_F(MemoLines, ClearEmptiesAndWritingStartsAgainAtLineZero) {
    Memo->SetText("a\r\nb\r\n");
    Memo->Clear();
    EXPECT_EQ(Memo->Text(), "");
    EXPECT_EQ(Memo->LineCount(), 1);
    Memo->SetLine(0, "n\r\n");
    EXPECT_EQ(Memo->Text(), "n\r\n");
}

TEST_F(MemoLines, WrappedLongLineKeepsNumbering) {
    const std::string Long(200, '7');
    Memo->SetText("first\r\n" + Long + "\r\nthird");
    // Wrapping is worked out during layout, so events run before the rows are counted.
    QApplication::processEvents();
    const QTextBlock Wrapped = Memo->document()->findBlockByNumber(1);
    ASSERT_TRUE(Wrapped.layout());
    ASSERT_GT(Wrapped.layout()->lineCount(), 1) << "the long line should wrap in a 161 px list";
    EXPECT_EQ(Memo->LineCount(), 3);
    // Index 2 must still reach the third line although the second one fills several rows on
    // screen. Counting rows would write into the middle of the sevens.
    Memo->SetLine(2, "3rd");
    EXPECT_EQ(Memo->Line(1), Long);
    EXPECT_EQ(Memo->Line(2), "3rd");
    EXPECT_EQ(Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MemoLines, ExampleListFilledFromDesignText) {
    Memo->SetText("Memo1\r\n");
    for (int I = 0; I < 10; ++I) Memo->SetLine(I, "exp(" + std::to_string(I + 1) + ")=v\r\n");
    EXPECT_EQ(Memo->LineCount(), 12);
    EXPECT_EQ(Memo->Line(0), "exp(1)=v");
    EXPECT_EQ(Memo->Line(9), "exp(10)=v");
    EXPECT_EQ(Memo->Line(10), "");
    EXPECT_EQ(Memo->Line(11), "");
    EXPECT_EQ(Caret(), std::make_pair(10, 0));
}

TEST_F(MemoLines, RunOfWritesAppendsAndKeepsCaretLineInView) {
    Memo->Clear();
    // Each write fills the empty last line and its CR LF opens the next, so the list grows from 1
    // line to 1 + 101 = 102 and the next index is there when it is needed.
    for (int I = 0; I <= 100; ++I) Memo->SetLine(I, "y(" + std::to_string(I + 1) + ")=0,123\r\n");
    QApplication::processEvents();
    EXPECT_EQ(Memo->LineCount(), 102);
    EXPECT_EQ(Memo->Line(100), "y(101)=0,123");
    EXPECT_EQ(Caret(), std::make_pair(101, 0));
    EXPECT_GT(Memo->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(Memo->viewport()->rect().contains(Memo->cursorRect()))
        << "the caret's line must be scrolled into view";
}

// Writes leave the view to catch up once; whatever comes next sees it up to date.
TEST_F(MemoLines, ViewCatchesUpBeforeTheListsNextEventAndBeforeClear) {
    // Events are deliberately not processed after this loop, so the view is still behind when the
    // key arrives.
    for (int I = 0; I <= 100; ++I) Memo->SetLine(I, "y(" + std::to_string(I + 1) + ")=1\r\n");
    // A key typed before control returns to the event loop lands at the caret, after the view
    // has caught up with the writes.
    QTest::keyClicks(Memo, "X");
    EXPECT_EQ(Memo->Line(101), "X");
    EXPECT_GT(Memo->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(Memo->viewport()->rect().contains(Memo->cursorRect()));

    // Leaves a view update pending when Clear is called. If it were applied afterwards, the short
    // new list could end up scrolled. Three lines and the empty last one fit in the list, so the
    // scroll range must be 0.
    for (int I = 0; I <= 100; ++I) Memo->SetLine(I, "z\r\n");
    Memo->Clear();
    for (int I = 0; I <= 2; ++I) Memo->SetLine(I, "w\r\n");
    QApplication::processEvents();
    EXPECT_EQ(Memo->Text(), "w\r\nw\r\nw\r\n");
    EXPECT_EQ(Memo->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Memo->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Caret(), std::make_pair(3, 0));
}

TEST_F(MemoLines, WritesToAHiddenListShowWhenItIsShown) {
    Form.hide();
    // 41 writes are more than the list can show at once. Being hidden must not lose the scrolling,
    // which has to appear with the next showing.
    for (int I = 0; I <= 40; ++I) Memo->SetLine(I, "exp(" + std::to_string(I + 1) + ")=2\r\n");
    Form.Show();
    QApplication::processEvents();
    EXPECT_GT(Memo->verticalScrollBar()->maximum(), 0);
    // The caret is on the last line, so the bar has to stand at its very end.
    EXPECT_EQ(Memo->verticalScrollBar()->value(), Memo->verticalScrollBar()->maximum());
    EXPECT_TRUE(Memo->viewport()->rect().contains(Memo->cursorRect()));
}

// Three lists written line by line as Go! writes them. (Their speed is bench_app's
// BM_GoLinesOnly.)
TEST(MemoGoLists, ThreeListsOfOneHundredOneLinesAreWrittenInOrder) {
    TForm Form;
    Form.SetClientSize(613, 346);
    TMemo* Lists[3];
    for (int K = 0; K < 3; ++K) {
        Lists[K] = new TMemo(&Form);
        Lists[K]->SetBounds(8 + 168 * K, 136, 161, 193);
    }
    Form.Show();
    // One line goes to each list in turn, so the writes interleave and a list must not depend on
    // its writes coming in one unbroken run.
    for (int I = 0; I <= 100; ++I)
        for (TMemo* List : Lists)
            List->SetLine(I, "w(" + std::to_string(I + 1) + ")=0,688027789468426\r\n");
    for (TMemo* List : Lists) {
        EXPECT_EQ(List->LineCount(), 102);
        EXPECT_EQ(List->Line(0), "w(1)=0,688027789468426");
        EXPECT_EQ(List->Line(100), "w(101)=0,688027789468426");
        EXPECT_EQ(List->Line(101), "");
    }
}

// No bounds, text or showing here: these settings have to come from construction alone. Tab moving
// the focus is what lets the keyboard leave a list.
TEST(MemoProperties, VerticalBarWrappingAndTabMovesFocus) {
    TForm Form;
    auto* Memo = new TMemo(&Form);
    EXPECT_EQ(Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(Memo->tabChangesFocus());
    EXPECT_FALSE(Memo->isReadOnly());
}

}  // namespace
