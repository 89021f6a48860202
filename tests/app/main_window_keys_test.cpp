// The main window's keyboard, focus, resizing and the buttons that open other windows or end
// the program.
#include <gtest/gtest.h>

#include "AppTesting.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "Application.h"
#include "GoldenValues.h"
#include "MainWindowFixture.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

// Box is called in the test body, since Form1 does not exist yet when GoogleTest collects the
// parameters. The lambdas below capture nothing, so they convert to a plain function pointer.
struct EnterCase {
    const char* Name;
    TEdit* (*Box)();
};
PRINTED_BY_NAME(EnterCase)

class MainWindowEnter : public MainWindow, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(MainWindowEnter, InAnInputBoxRunsGo) {
    TEdit* Box = GetParam().Box();
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_Return);
    Pump();
    // A full run writes 101 lines, and the break after the last one leaves an empty line, which
    // makes 102. The fixture cleared the lists, so the lines can only come from the Return key.
    EXPECT_EQ(Form1->Memo1->LineCount(), 102);
    EXPECT_EQ(Form1->Memo3->Line(0), GoldenListLine("go.row.1", 'w'));
    EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowEnter,
                         ::testing::Values(EnterCase{"Accuracy", [] { return Form1->Edit1; }},
                                           EnterCase{"MinimumStep", [] { return Form1->Edit2; }}),
                         [](const ::testing::TestParamInfo<EnterCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The key that starts a run from an input box must stay an editing key here. Memo1 is the witness:
// a run would have filled it, while the typing goes to Memo2.
TEST_F(MainWindow, EnterInAListBreaksTheLineAndRunsNothing) {
    TMemo* Memo = Form1->Memo2;
    Memo->setFocus();
    QTest::keyClicks(Memo, "ab");
    QTest::keyClick(Memo, Qt::Key_Return);
    QTest::keyClicks(Memo, "c");
    Pump();
    EXPECT_EQ(Memo->Text(), "ab\r\nc");
    EXPECT_TRUE(Form1->Memo1->Text().empty());
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(MainWindow, TypedTextStaysUntilTheNextRun) {
    Go();
    QTest::keyClicks(Form1->Memo1, "typed");
    const std::string Typed = Form1->Memo1->Text();
    // Without this the last check would prove nothing, as it would also pass if the typing had
    // never reached the list.
    ASSERT_NE(Typed.find("typed"), std::string::npos);
    Click(Form1->BitBtn2);  // showing another window leaves the list alone
    EXPECT_EQ(Form1->Memo1->Text(), Typed);
    Go();
    EXPECT_EQ(Form1->Memo1->Text().find("typed"), std::string::npos);
}

// Reads the state main noted right after creating the forms. Asking Form1 itself would not do,
// because the fixture has already shown it.
TEST_F(MainWindow, IsNotShownBeforeTheMessageLoop) {
    EXPECT_FALSE(AfterStartUp().MainVisible);
}

TEST_F(MainWindow, TabRunsThroughTheControlsInTheirOrder) {
    const std::vector<QWidget*> Expected = {
        Form1->BitBtn1, Form1->Memo1,   Form1->Memo2, Form1->BitBtn2, Form1->BitBtn3,
        Form1->BitBtn4, Form1->BitBtn5, Form1->Edit1, Form1->Edit2,   Form1->Memo3};
    std::vector<QWidget*> Seen;
    QWidget* W = Form1->BitBtn1;
    // The outer loop notes one stop of the Tab key per round and ends when the chain is back at
    // the first button. The limit of 40, well above the ten stops expected, ends a walk that keeps
    // finding stops without coming back.
    do {
        Seen.push_back(W);
        // Qt's focus chain is a ring that also holds the window itself, labels and other widgets
        // Tab passes over. The inner loop skips these, and stops at the first button in any case
        // so that the walk can end.
        do {
            W = W->nextInFocusChain();
        } while (W != Form1->BitBtn1 && !(W->focusPolicy() & Qt::TabFocus && W->isVisible() &&
                                          W->isEnabled() && W != Form1));
    } while (W != Form1->BitBtn1 && Seen.size() < 40);
    EXPECT_EQ(Seen, Expected);
}

TEST_F(MainWindow, LabelsAndFramesTakeNoFocus) {
    for (QWidget* W :
         std::vector<QWidget*>{Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4,
                               Form1->Label5, Form1->Label6, Form1->Bevel1, Form1->Bevel4})
        EXPECT_FALSE(W->focusPolicy() & Qt::TabFocus) << W->accessibleName().toStdString();
}

// The two factors multiply the width added to the window. With 120 pixels more, 1 and 0 move a
// control 120 to the right at its old width, 0 and 1 keep its left edge and widen it by 120, and
// two zeros leave it where it was.
struct Placement {
    const char* Name;
    QWidget* (*Control)();
    int Moves;      // how far it moves with the right edge, in widths added
    int Stretches;  // how much it widens, likewise
};
PRINTED_BY_NAME(Placement)

class MainWindowResize : public MainWindow, public ::testing::WithParamInterface<Placement> {};

TEST_P(MainWindowResize, KeepsTheControlsAnchored) {
    const Placement& C = GetParam();
    QWidget* W = C.Control();
    const QRect Before = W->geometry();
    const QSize Size = Form1->size();
    // The window also grows in height, although no control is expected to follow: top and height
    // must stay the same in every case.
    constexpr int Wider = 120, Taller = 40;
    Form1->resize(Size.width() + Wider, Size.height() + Taller);
    Pump();
    const QRect After = W->geometry();
    EXPECT_EQ(After.left(), Before.left() + C.Moves * Wider);
    EXPECT_EQ(After.width(), Before.width() + C.Stretches * Wider);
    EXPECT_EQ(After.top(), Before.top());
    EXPECT_EQ(After.height(), Before.height());
    // Going back to the old size checks that the layout returns exactly, and also leaves the
    // shared Form1 as the next test expects it.
    Form1->resize(Size);
    Pump();
    EXPECT_EQ(W->geometry(), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, MainWindowResize,
    ::testing::Values(Placement{"Go", []() -> QWidget* { return Form1->BitBtn1; }, 1, 0},
                      Placement{"Portrait", []() -> QWidget* { return Form1->BitBtn2; }, 1, 0},
                      Placement{"Help", []() -> QWidget* { return Form1->BitBtn4; }, 1, 0},
                      Placement{"Clear", []() -> QWidget* { return Form1->BitBtn5; }, 1, 0},
                      Placement{"Exit", []() -> QWidget* { return Form1->BitBtn3; }, 1, 0},
                      Placement{"Accuracy", []() -> QWidget* { return Form1->Edit1; }, 1, 0},
                      Placement{"MinimumStep", []() -> QWidget* { return Form1->Edit2; }, 1, 0},
                      Placement{"AccuracyLabel", []() -> QWidget* { return Form1->Label4; }, 1, 0},
                      Placement{"MinimumStepLabel", []() -> QWidget* { return Form1->Label5; }, 1,
                                0},
                      Placement{"InputFrame", []() -> QWidget* { return Form1->Bevel4; }, 1, 0},
                      Placement{"Title", []() -> QWidget* { return Form1->Label1; }, 0, 1},
                      Placement{"TitleFrame", []() -> QWidget* { return Form1->Bevel1; }, 0, 1},
                      Placement{"MiddleHeading", []() -> QWidget* { return Form1->Label6; }, 0, 1},
                      Placement{"LeftHeading", []() -> QWidget* { return Form1->Label2; }, 0, 0},
                      Placement{"RightHeading", []() -> QWidget* { return Form1->Label3; }, 0, 0},
                      Placement{"ListY", []() -> QWidget* { return Form1->Memo1; }, 0, 0},
                      Placement{"ListZ", []() -> QWidget* { return Form1->Memo2; }, 0, 0},
                      Placement{"ListW", []() -> QWidget* { return Form1->Memo3; }, 0, 0}),
    [](const ::testing::TestParamInfo<Placement>& Info) { return std::string(Info.param.Name); });

TEST_F(MainWindow, PortraitShowsThePortraitWindow) {
    // Makes sure the window is hidden beforehand, so that its being visible afterwards is due to
    // the click.
    ASSERT_FALSE(Form5->isVisible());
    Click(Form1->BitBtn2);
    EXPECT_TRUE(Form5->isVisible());
}

TEST_F(MainWindow, HelpShowsTheExampleWindowModallyEachTime) {
    Go();
    const std::string Before = Form1->Memo1->Text();
    // The second round shows that closing the window leaves it fit to be shown modally again.
    for (int Round = 0; Round < 2; ++Round) {
        bool SawExample = false;
        WhenModal([&](QWidget* Modal) {
            SawExample = Modal == Form3;
            // A click on the main window's Clear goes nowhere while the example is shown.
            QWindow* Main = Form1->windowHandle();
            // The click is sent to the native window at the button's place, not to the button
            // widget. Only that way does it pass through Qt's modal blocking, which an event sent
            // straight to the widget would bypass.
            const QPoint At = Form1->BitBtn5->mapTo(Form1, Form1->BitBtn5->rect().center());
            QTest::mouseClick(Main, Qt::LeftButton, {}, At);
            // The click has to be dealt with while the example window is still open, since closing
            // it lifts the block.
            Pump();
            Modal->close();
        });
        Click(Form1->BitBtn4);
        EXPECT_TRUE(SawExample) << "round " << Round;
        EXPECT_FALSE(Form3->isVisible());
        // The run before the loop filled the list, so a Clear that got through would show here as
        // a changed text.
        EXPECT_EQ(Form1->Memo1->Text(), Before);
    }
    EXPECT_TRUE(ErrorBoxes().empty());
}

}  // namespace
