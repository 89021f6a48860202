// The example window: its list of exp(1) ... exp(10), and how its modal showing ends.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "DecimalSeparator.h"
#include "Types.h"
#include "Unit3.h"

namespace {

// Index i holds exp(i + 1) for i from 0 to 9; two empty lines follow at 10 and 11. Tests below
// write to those two indexes, so a change in the number of lines must be carried over to them.
const std::vector<std::string> CommaLines = {"exp(1)=2,71828182845905",
                                             "exp(2)=7,38905609893065",
                                             "exp(3)=20,0855369231877",
                                             "exp(4)=54,5981500331442",
                                             "exp(5)=148,413159102577",
                                             "exp(6)=403,428793492735",
                                             "exp(7)=1096,63315842846",
                                             "exp(8)=2980,95798704173",
                                             "exp(9)=8103,08392757538",
                                             "exp(10)=22026,4657948067",
                                             "",
                                             ""};

// Works on a copy, so CommaLines stays as it is. The only commas in those lines are decimal ones:
// "exp(1)=2,71828182845905" becomes "exp(1)=2.71828182845905".
std::vector<std::string> WithPoint(std::vector<std::string> Lines) {
    for (auto& L : Lines)
        for (auto& Ch : L)
            if (Ch == ',') Ch = '.';
    return Lines;
}

// Form3 is one window shared by all tests, and some type into its list. The text is therefore
// saved before each test and put back after it, so that the tests can run in any order.
class ExampleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        HideAllWindows();
        ClearErrorBoxes();
        Saved = Form3->Memo1->Text();
    }
    void TearDown() override {
        HideAllWindows();
        Form3->Memo1->SetText(Saved);
        SetDecimalSeparator(',');
    }
    std::string Saved;
};

TEST_F(ExampleWindow, StartUpFillsTheListUnderACommaAndLeavesTheWindowHidden) {
    // Read from the record made at start-up: SetUp has already hidden every window, so asking the
    // window now would prove nothing.
    EXPECT_FALSE(AfterStartUp().ExampleVisible);
    EXPECT_EQ(LinesOf(Form3->Memo1), CommaLines);
}

// A window of its own, so the caret is where creation left it.
std::unique_ptr<TForm3> CreatedUnder(char Separator) {
    // The separator must be in force before RunCreation, which writes the numbers into the list.
    SetDecimalSeparator(Separator);
    auto F = std::make_unique<TForm3>();
    F->RunCreation();
    return F;
}

TEST_F(ExampleWindow, UnderAPointOnlyTheSeparatorDiffers) {
    auto F = CreatedUnder('.');
    EXPECT_EQ(LinesOf(F->Memo1), WithPoint(CommaLines));
    EXPECT_FALSE(F->isVisible());
}

TEST_F(ExampleWindow, CreationLeavesTheCaretAtTheStartOfLineTen) {
    auto F = CreatedUnder(',');
    // Typed without placing the caret first, so the line on which the X lands shows where creation
    // left it.
    QTest::keyClicks(F->Memo1, "X");
    auto Expected = CommaLines;
    Expected[10] = "X";
    EXPECT_EQ(LinesOf(F->Memo1), Expected);
}

// One way of closing the window. Close is a plain function pointer, so the lambdas given for it
// cannot capture anything; they use Form3 or the Modal they are handed.
struct Closing {
    const char* Name;
    void (*Close)(QWidget* Modal);
};
PRINTED_BY_NAME(Closing)

class ExampleWindowClosing : public ExampleWindow, public ::testing::WithParamInterface<Closing> {};

TEST_P(ExampleWindowClosing, EndsTheModalShowWithCancel) {
    bool WasModal = false;
    // Set up before ShowModal, which returns only once the window has closed; the action runs
    // inside its event loop. The captured locals outlive that call.
    WhenModal([&](QWidget* Modal) {
        WasModal = Modal == Form3;
        GetParam().Close(Modal);
    });
    EXPECT_EQ(Form3->ShowModal(), mrCancel);
    EXPECT_TRUE(WasModal);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(LinesOf(Form3->Memo1), CommaLines);
    EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modal, ExampleWindowClosing,
    ::testing::Values(Closing{"CloseButton",
                              [](QWidget*) { QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton); }},
                      Closing{"CloseButtonByKeyboard",
                              [](QWidget*) {
                                  Form3->BitBtn1->setFocus();
                                  QTest::keyClick(Form3->BitBtn1, Qt::Key_Space);
                              }},
                      // The close box asks the window to close, as the window system does.
                      Closing{"CloseBox", [](QWidget* Modal) { Modal->close(); }}),
    [](const ::testing::TestParamInfo<Closing>& Info) { return std::string(Info.param.Name); });

TEST_F(ExampleWindow, EscapeDoesNotCloseIt) {
    bool StillOpen = false;
    WhenModal([&](QWidget* Modal) {
        // The key is tried on both the list and the button, since each widget may treat Escape in
        // its own way.
        for (QWidget* Target :
             {static_cast<QWidget*>(Form3->Memo1), static_cast<QWidget*>(Form3->BitBtn1)}) {
            Target->setFocus();
            QTest::keyClick(Target, Qt::Key_Escape);
            // Lets a close that was only posted take effect before the state is read.
            Pump();
        }
        StillOpen = Form3->isVisible() && QApplication::activeModalWidget() == Form3;
        // Escape is expected to leave the window open, so the test closes it itself; otherwise
        // ShowModal would not return.
        Modal->close();
    });
    Form3->ShowModal();
    EXPECT_TRUE(StillOpen);
}

TEST_F(ExampleWindow, TypedTextIsThereWhenShownAgain) {
    WhenModal([](QWidget* Modal) {
        Form3->Memo1->setFocus();
        QTextCursor End = Form3->Memo1->textCursor();
        End.movePosition(QTextCursor::End);
        // textCursor returns a copy, so moving it has no effect on the list until it is set back.
        Form3->Memo1->setTextCursor(End);
        QTest::keyClicks(Form3->Memo1, "note");
        QTest::keyClick(Form3->Memo1, Qt::Key_Return);
        QTest::keyClicks(Form3->Memo1, "more");
        Modal->close();
    });
    Form3->ShowModal();
    std::vector<std::string> Seen;
    // A second showing needs its own WhenModal, as each call acts on one modal window and then
    // deletes its timer.
    WhenModal([&](QWidget* Modal) {
        Seen = LinesOf(Form3->Memo1);
        Modal->close();
    });
    Form3->ShowModal();
    auto Expected = CommaLines;
    // The end of the text is the empty line at index 11: "note" fills it, and Return opens a new
    // line at index 12 for "more". Index 10 stays empty.
    Expected[11] = "note";
    Expected.push_back("more");
    EXPECT_EQ(Seen, Expected);
}

}  // namespace
