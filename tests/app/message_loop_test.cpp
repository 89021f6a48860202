// The message loop on freshly created windows, as the program runs it: it shows the main window
// with the focus on Go!, and closing the main window ends it, with the portrait window still
// open, and also while a long run shows its progress window; the windows go with it. Each case
// builds the windows anew for the tests after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "AppTesting.h"
#include "Application.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

struct Ending {
    const char* Name;
    void (*End)();
};
PRINTED_BY_NAME(Ending)

struct Seen {
    bool MainVisible = false;
    bool PortraitVisible = false;
    bool ExampleVisible = true;
    bool FocusOnGo = false;
};

class MessageLoop : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        Application->DestroyForms();
        CreateProgramForms();
        ClearErrorBoxes();
    }
    void TearDown() override {
        if (!Application->MainForm()) CreateProgramForms();
        HideAllWindows();
    }
};

TEST_P(MessageLoop, ShowsTheMainWindowAndEndsWhenItCloses) {
    Seen Inside;
    QTimer::singleShot(50, [&] {
        Inside = {Form1->isVisible(), Form5->isVisible(), Form3->isVisible(),
                  Form1->focusWidget() == Form1->BitBtn1};
        GetParam().End();
    });
    // Should the loop not end, it is ended from here so the test cannot hang.
    bool GaveUp = false;
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [&] {
        GaveUp = true;
        QCoreApplication::exit(1);
    });
    Guard.start(5000);

    QPointer<QWidget> Main = Form1, Portrait = Form5, Example = Form3;
    const int Code = Application->Run();
    Guard.stop();

    EXPECT_FALSE(GaveUp) << "the message loop did not end";
    EXPECT_EQ(Code, 0);
    EXPECT_TRUE(Inside.MainVisible);
    EXPECT_TRUE(Inside.PortraitVisible);
    EXPECT_FALSE(Inside.ExampleVisible);
    EXPECT_TRUE(Inside.FocusOnGo);
    EXPECT_TRUE(Main.isNull());
    EXPECT_TRUE(Portrait.isNull());
    EXPECT_TRUE(Example.isNull());
    EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Program, MessageLoop,
    ::testing::Values(Ending{"ExitButton",
                             [] { QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton); }},
                      Ending{"ExitByKeyboard",
                             [] {
                                 Form1->BitBtn3->setFocus();
                                 QTest::keyClick(Form1->BitBtn3, Qt::Key_Return);
                             }},
                      Ending{"CloseBox", [] { Form1->close(); }}),
    [](const ::testing::TestParamInfo<Ending>& Info) { return std::string(Info.param.Name); });

// The window manager's close of the main window while the progress window is up reaches it as
// a close of the form (the close request watch delivers it): the run stops at its next poll,
// no error is shown and the program ends as Exit ends it.
TEST_F(MessageLoop, ClosingTheMainWindowDuringALongRunStopsTheRunAndEndsTheProgram) {
    bool ProgressShown = false, StillRunningAfterClose = false;
    QTimer::singleShot(50, [&] {
        Form1->Edit1->SetText("1");
        Form1->Edit2->SetText("0");
        WhenModal(
            [&](QWidget* Modal) {
                ProgressShown = qobject_cast<QProgressDialog*>(Modal) != nullptr;
                Form1->close();
                // Until the run has stopped, the loop the close ended has not returned.
                StillRunningAfterClose = Modal->isVisible();
            },
            10000);
        // Accuracy 1 with no minimum step creeps on for years: only the close ends it.
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    });
    bool GaveUp = false;
    QTimer Guard;
    Guard.setSingleShot(true);
    QObject::connect(&Guard, &QTimer::timeout, [&] {
        GaveUp = true;
        // Ends the run as its Cancel would, then the loop.
        if (QWidget* Modal = QApplication::activeModalWidget()) Modal->hide();
        QCoreApplication::exit(1);
    });
    Guard.start(20000);

    QPointer<QWidget> Main = Form1;
    const int Code = Application->Run();
    Guard.stop();

    EXPECT_FALSE(GaveUp) << "the run or the message loop did not end";
    EXPECT_TRUE(ProgressShown);
    EXPECT_TRUE(StillRunningAfterClose);
    EXPECT_EQ(Code, 0);
    EXPECT_TRUE(Main.isNull());
    EXPECT_TRUE(ErrorBoxes().empty());
}

}  // namespace
