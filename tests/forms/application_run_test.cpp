// Creating forms through the application, the creation step, and the message loop of Run.
#include <gtest/gtest.h>
#include <ostream>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>
#include "Application.h"
#include "BitBtn.h"
#include "Memo.h"
#include "Errors.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

// Shared by all CountingForm objects and never reset by them, so a test that reads it sets it to
// zero first.
int CreateRuns = 0;

// A form as the program's windows build one: controls and design properties in the constructor,
// the creation handler run afterwards by the application.
class CountingForm : public TForm {
public:
    CountingForm() {
        SetClientSize(200, 100);
        Memo = new TMemo(this);
        Memo->SetBounds(8, 8, 100, 60);
        OnCreate = [this](TObject* Sender) {
            EXPECT_EQ(Sender, this);
            ++CreateRuns;
            // The controls exist when the handler runs.
            Memo->SetLine(0, "created\r\n");
        };
    }
    TMemo* Memo;
};

class VisibleForm : public TForm {
public:
    VisibleForm() {
        SetClientSize(200, 100);
        SetDesignVisible(true);
    }
};

class FailingForm : public TForm {
public:
    FailingForm() {
        SetClientSize(200, 100);
        SetDesignVisible(true);
        // The form is also visible by design, so the test can see that a failed handler does not
        // stop the showing.
        OnCreate = [](TObject*) { throw EInvalidOp(); };
    }
};

TEST(CreateForm, FirstFormIsMainAndCreationHandlerRunsOnce) {
    CreateRuns = 0;
    CountingForm* First = nullptr;
    CountingForm* Second = nullptr;
    Application->CreateForm(First);
    Application->CreateForm(Second);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(Application->MainForm(), First);
    EXPECT_EQ(CreateRuns, 2);
    EXPECT_EQ(First->Memo->Text(), "created\r\n");
    First->RunCreation();  // a second creation step does not run the handler again
    EXPECT_EQ(CreateRuns, 2);
    EXPECT_FALSE(First->isVisible()) << "the main form waits for Run";
    EXPECT_FALSE(Second->isVisible());
}

TEST(CreateForm, DesignVisibleFormIsShownAtEndOfCreation) {
    CountingForm* Main = nullptr;
    VisibleForm* Shown = nullptr;
    // Main takes the place of main form, which stays hidden until Run, so that Shown is an
    // ordinary form.
    Application->CreateForm(Main);
    Application->CreateForm(Shown);
    EXPECT_TRUE(Shown->isVisible());
    EXPECT_FALSE(Main->isVisible());
}

TEST(CreateForm, ErrorInCreationHandlerIsShownAndFormStillCreated) {
    // Must exist before the forms, or the error box would go to the hook set earlier.
    ErrorRecorder Errors;
    CountingForm* Main = nullptr;
    FailingForm* Failing = nullptr;
    Application->CreateForm(Main);
    Application->CreateForm(Failing);
    ASSERT_NE(Failing, nullptr);
    ASSERT_EQ(Errors.Boxes.size(), 1u);
    EXPECT_EQ(Errors.Boxes[0].Text, "Invalid floating point operation.");
    EXPECT_TRUE(Failing->isVisible());
}

TEST(CreateForm, DestroyedFormIsForgottenAsMainForm) {
    CountingForm* Main = nullptr;
    Application->CreateForm(Main);
    // Deleted directly, without Close, so the application has to notice the destruction itself.
    delete Main;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Ways of closing the main form while the loop runs.
struct MainClose {
    const char* Name;
    std::function<void(TForm& Main)> Close;
};
// A std::function has no readable form, so a failing row is shown by its name.
void PrintTo(const MainClose& C, std::ostream* Out) {
    *Out << C.Name;
}

class RunEnds : public testing::TestWithParam<MainClose> {};

TEST_P(RunEnds, ClosingMainFormEndsLoopAndDestroysEveryForm) {
    CountingForm* Main = nullptr;
    VisibleForm* Other = nullptr;
    CountingForm* Hidden = nullptr;
    Application->CreateForm(Main);
    Application->CreateForm(Other);
    Application->CreateForm(Hidden);
    // A QPointer turns null when its object is destroyed, so the forms can be checked after Run
    // without touching dangling pointers.
    QPointer<TForm> MainAlive(Main), OtherAlive(Other), HiddenAlive(Hidden);
    bool MainShown = false;
    bool OtherShown = false;
    Watchdog Guard;
    // Queued beforehand because Run blocks until the loop ends; the close then happens inside the
    // running loop.
    Soon(
        [&] {
            // Read now, since the forms are gone by the time Run returns.
            MainShown = Main->isVisible();
            OtherShown = Other->isVisible();
            GetParam().Close(*Main);
        },
        20);
    Application->Run();
    EXPECT_FALSE(Guard.Fired());
    EXPECT_TRUE(MainShown) << "Run shows the main form";
    EXPECT_TRUE(OtherShown);
    EXPECT_TRUE(MainAlive.isNull());
    EXPECT_TRUE(OtherAlive.isNull());
    EXPECT_TRUE(HiddenAlive.isNull());
    EXPECT_EQ(Application->MainForm(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RunEnds,
    testing::Values(MainClose{"Close", [](TForm& Main) { Main.Close(); }},
                    MainClose{"CloseBox", [](TForm& Main) { Main.windowHandle()->close(); }},
                    MainClose{"CloseKindButton",
                              [](TForm& Main) {
                                  // The button belongs to the form it closes, so the close begins
                                  // inside a click on one of the form's own children.
                                  auto* Exit = new TBitBtn(&Main);
                                  Exit->SetKind(bkClose);
                                  Exit->show();
                                  Exit->click();
                              }},
                    MainClose{"HandlerCallingClose",
                              [](TForm& Main) {
                                  auto* Exit = new TBitBtn(&Main);
                                  // The same path through an ordinary handler, without a stock
                                  // kind.
                                  Exit->OnClick = [&Main](TObject*) { Main.Close(); };
                                  Exit->show();
                                  Exit->click();
                              }}),
    [](const testing::TestParamInfo<MainClose>& Info) { return std::string(Info.param.Name); });

TEST(Run, MainFormClosedFromInsideModalShowingEndsLoop) {
    CountingForm* Main = nullptr;
    CountingForm* Dialog = nullptr;
    Application->CreateForm(Main);
    Application->CreateForm(Dialog);
    // Stays at -1 if ShowModal never returns.
    int ModalResult = -1;
    Watchdog Guard;
    Soon(
        [&] {
            // Queued before ShowModal blocks, so it runs in the nested loop: closing the main form
            // there has to end the dialog's loop as well as the outer one.
            Soon([&] { Main->Close(); }, 20);
            ModalResult = Dialog->ShowModal();
        },
        20);
    Application->Run();
    EXPECT_FALSE(Guard.Fired());
    EXPECT_EQ(ModalResult, mrCancel);
}

TEST(Run, ClosingSecondaryFormKeepsLoopRunning) {
    CountingForm* Main = nullptr;
    VisibleForm* Other = nullptr;
    Application->CreateForm(Main);
    Application->CreateForm(Other);
    bool MainStillShown = false;
    Watchdog Guard;
    // Other closes at 20 ms and Main at 80 ms. If the first close ended the loop, the second call
    // would not run in it and MainStillShown would stay false.
    Soon([&] { Other->windowHandle()->close(); }, 20);
    Soon(
        [&] {
            MainStillShown = Main->isVisible();
            Main->Close();
        },
        80);
    Application->Run();
    EXPECT_FALSE(Guard.Fired());
    EXPECT_TRUE(MainStillShown);
}

}  // namespace
