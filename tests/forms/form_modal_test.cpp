// Show, ShowModal and Close on forms that are not the main form.
#include <gtest/gtest.h>
#include <ostream>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>
#include "BitBtn.h"
#include "Memo.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

TEST(FormShow, ShowMakesVisibleAndActive) {
    TForm Form;
    Form.SetClientSize(200, 100);
    ASSERT_FALSE(Form.isVisible());
    Form.Show();
    EXPECT_TRUE(Form.isVisible());
    // Activation comes from the window system after Show returns, so it is waited for and not read
    // at once.
    EXPECT_TRUE(WaitActive(&Form));
}

// Second is active before First is shown again. Without that wait, First could still be active
// from its own first showing and the last check would prove nothing.
TEST(FormShow, ShowOnVisibleFormKeepsItVisibleAndActivatesIt) {
    TForm First, Second;
    First.SetClientSize(200, 100);
    Second.SetClientSize(200, 100);
    First.Show();
    Second.Show();
    ASSERT_TRUE(WaitActive(&Second));
    First.Show();
    EXPECT_TRUE(First.isVisible());
    EXPECT_TRUE(Second.isVisible());
    EXPECT_TRUE(WaitActive(&First));
}

TEST(FormClose, CloseOnSecondaryFormHidesWithoutDestroying) {
    auto* Form = new TForm;
    // QPointer turns null when the form is destroyed. It is asserted before the form is touched
    // again, because using a deleted form would crash the run instead of failing the test.
    QPointer<TForm> Alive(Form);
    Form->SetClientSize(200, 100);
    Form->Show();
    Form->Close();
    QApplication::processEvents();
    ASSERT_FALSE(Alive.isNull());
    EXPECT_FALSE(Form->isVisible());
    // Shown again, it is the same window.
    Form->Show();
    EXPECT_TRUE(Form->isVisible());
    delete Form;
}

TEST(FormClose, CloseBoxOnSecondaryFormHidesWithoutDestroying) {
    auto* Form = new TForm;
    QPointer<TForm> Alive(Form);
    Form->SetClientSize(200, 100);
    Form->Show();
    // The native window handle exists only once the widget's window has been created, here by
    // Show.
    ASSERT_TRUE(Form->windowHandle());
    Form->windowHandle()->close();  // what the window system does for the close box
    QApplication::processEvents();
    ASSERT_FALSE(Alive.isNull());
    EXPECT_FALSE(Form->isVisible());
    delete Form;
}

// One way of ending a modal showing, started from inside the modal loop.
struct ModalEnd {
    const char* Name;
    // Gets both the dialog and its button, so each way can use whichever it needs. It runs while
    // ShowModal is still waiting.
    std::function<void(TForm& Form, TBitBtn& CloseButton)> End;
};
void PrintTo(const ModalEnd& C, std::ostream* Out) {
    *Out << C.Name;
}

class ShowModalEnds : public testing::TestWithParam<ModalEnd> {};

// ShowModal does not return until the dialog ends, so the checks made during the showing are
// queued beforehand and leave their findings in local variables, which are compared after the
// return.
TEST_P(ShowModalEnds, ReturnsCancelHiddenAndGivesInputBack) {
    TForm Owner;
    Owner.SetClientSize(300, 200);
    int OwnerClicks = 0;
    Owner.OnClick = [&](TObject*) { ++OwnerClicks; };
    Owner.Show();
    ASSERT_TRUE(WaitActive(&Owner));

    TForm Dialog;
    Dialog.SetClientSize(184, 308);
    Dialog.SetBorderStyle(TForm::bsToolWindow);
    auto* CloseButton = new TBitBtn(&Dialog);
    CloseButton->SetKind(bkClose);
    CloseButton->SetBounds(16, 264, 153, 25);
    int ButtonHandlerRuns = 0;
    CloseButton->OnClick = [&](TObject*) { ++ButtonHandlerRuns; };

    bool WasModal = false;
    bool SawModalWidget = false;
    // Starts at -1 so that 0 can only come from the queued step having run.
    int OwnerClicksDuringModal = -1;
    Watchdog Guard;
    // Clicks go to the owner's QWindow, which takes Qt's normal input path where modal blocking
    // applies. A click sent to the widget itself would be delivered past that block. Ending the
    // dialog comes last, after the values have been taken.
    Soon([&] {
        WasModal = Dialog.Modal();
        SawModalWidget = QApplication::activeModalWidget() == &Dialog;
        // The owner takes no input meanwhile.
        QTest::mouseClick(Owner.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        OwnerClicksDuringModal = OwnerClicks;
        GetParam().End(Dialog, *CloseButton);
    });
    const int Result = Dialog.ShowModal();

    // A watchdog that has fired would mean that the chosen way did not end the loop by itself.
    EXPECT_FALSE(Guard.Fired());
    EXPECT_EQ(Result, mrCancel);
    EXPECT_TRUE(WasModal);
    EXPECT_TRUE(SawModalWidget);
    EXPECT_EQ(OwnerClicksDuringModal, 0);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_FALSE(Dialog.Modal());
    EXPECT_EQ(ButtonHandlerRuns, 0) << "a close-kind button runs no click handler";
    // Activation returns to the owner some time after the dialog hides, hence the wait of up to
    // 2000 ms. The click after it is the same one that was ignored during the showing and now has
    // to count once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Owner; }, 2000));
    QTest::mouseClick(Owner.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(OwnerClicks, 1);
}

// Close is TForm's method and close is QWidget's, and both must end the loop with the same result,
// as must the window's own close and the button. Test names are taken from Name.
INSTANTIATE_TEST_SUITE_P(
    Ways, ShowModalEnds,
    testing::Values(
        ModalEnd{"Close", [](TForm& Form, TBitBtn&) { Form.Close(); }},
        ModalEnd{"WidgetClose", [](TForm& Form, TBitBtn&) { Form.close(); }},
        ModalEnd{"CloseBox", [](TForm& Form, TBitBtn&) { Form.windowHandle()->close(); }},
        ModalEnd{"CloseKindButtonClicked",
                 [](TForm&, TBitBtn& Button) { QTest::mouseClick(&Button, Qt::LeftButton); }},
        ModalEnd{"CloseKindButtonByKey",
                 [](TForm&, TBitBtn& Button) {
                     Button.setFocus();
                     QTest::keyClick(&Button, Qt::Key_Return);
                 }}),
    [](const testing::TestParamInfo<ModalEnd>& Info) { return std::string(Info.param.Name); });

TEST(ShowModal, CanBeShownAgainAndKeepsItsControls) {
    TForm Dialog;
    Dialog.SetClientSize(184, 308);
    auto* Memo = new TMemo(&Dialog);
    Memo->SetBounds(16, 48, 153, 193);
    Memo->SetText("kept");
    // Three rounds show that nothing left from one showing, such as the result or the modal state,
    // ends or blocks the next. Each round has its own watchdog and queues its Close before
    // entering ShowModal.
    for (int Round = 0; Round < 3; ++Round) {
        Watchdog Guard;
        Soon([&] { Dialog.Close(); });
        EXPECT_EQ(Dialog.ShowModal(), mrCancel);
        EXPECT_FALSE(Guard.Fired());
    }
    EXPECT_EQ(Memo->Text(), "kept");
    EXPECT_FALSE(Dialog.isVisible());
}

TEST(ShowModal, EscapeDoesNotEndIt) {
    TForm Dialog;
    Dialog.SetClientSize(184, 308);
    auto* Memo = new TMemo(&Dialog);
    Memo->SetBounds(16, 48, 153, 193);
    Memo->SetTabOrder(0);
    Dialog.RunCreation();
    // Stays false if the queued step never runs, so the test cannot pass by accident.
    bool StillShown = false;
    Watchdog Guard;
    Soon([&] {
        // Escape goes first to the focusable list and then to the form itself, because either
        // could handle it. Events are processed before the state is read, so that a close that was
        // merely posted would show too.
        QTest::keyClick(Memo, Qt::Key_Escape);
        QTest::keyClick(&Dialog, Qt::Key_Escape);
        QApplication::processEvents();
        StillShown = Dialog.isVisible() && Dialog.Modal();
        Dialog.Close();
    });
    Dialog.ShowModal();
    EXPECT_TRUE(StillShown);
    EXPECT_FALSE(Guard.Fired());
}

}  // namespace
