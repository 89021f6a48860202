// Window size and placement, anchors on resize, border styles and the tab order.
#include <gtest/gtest.h>
#include <ostream>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <vector>
#include "Bevel.h"
#include "BitBtn.h"
#include "Edit.h"
#include "Label.h"
#include "Memo.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

// One row of the centring table. Outer counts the frame as well as the client area, and Expected
// is measured from the screen's own top left corner, so a screen that starts elsewhere has to add
// its origin, as the placement test below does.
struct CentreCase {
    QSize Screen;
    QSize Outer;
    QPoint Expected;
};
// Found by googletest through the argument's namespace, so it has to stay beside CentreCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const CentreCase& C, std::ostream* Out) {
    *Out << C.Screen.width() << "x" << C.Screen.height() << " screen, " << C.Outer.width() << "x"
         << C.Outer.height() << " window";
}

class ScreenCentreRule : public testing::TestWithParam<CentreCase> {};

TEST_P(ScreenCentreRule, HalvesTheSpareRoomByIntegerDivisionAndNeverGoesNegative) {
    EXPECT_EQ(TForm::ScreenCentre(GetParam().Screen, GetParam().Outer), GetParam().Expected);
}

// First row traced: 1920 - 621 = 1299, halved to 649, and 1080 - 373 = 707, halved to 353. Width
// and height are handled apart, so the last row gives 0 across and still (1000 - 373) / 2 = 313
// down.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenCentreRule,
    testing::Values(CentreCase{{1920, 1080}, {621, 373}, {649, 353}},
                    CentreCase{{1024, 768}, {621, 373}, {201, 197}},  // odd room rounds down
                    CentreCase{{800, 600}, {800, 600}, {0, 0}},
                    CentreCase{{600, 300}, {621, 373}, {0, 0}},       // negative gives 0
                    CentreCase{{620, 1000}, {621, 373}, {0, 313}}));  // -1/2 is 0, not -1

struct InsideCase {
    const char* Name;
    // The area may start away from (0, 0), as it does beside a panel or on a second screen. Wanted
    // and Expected are in the same coordinates as Area.
    QRect Area;
    QPoint Wanted;
    QSize Outer;
    QPoint Expected;
};
void PrintTo(const InsideCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class KeepInsideRule : public testing::TestWithParam<InsideCase> {};

TEST_P(KeepInsideRule, MovesOnlyAsFarAsNeeded) {
    const InsideCase& C = GetParam();
    EXPECT_EQ(TForm::KeepInside(C.Area, C.Wanted, C.Outer), C.Expected);
}

// The furthest allowed position is the area's far edge less the outer size: 640 - 190 = 450 and
// 512 - 330 = 182, or 1280 + 1024 - 190 = 2114 on the second screen. For a window larger than its
// area that limit is 600 - 621 = -21, so the near edge must win over it to give 0. Names become
// test name suffixes and must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, KeepInsideRule,
    testing::Values(
        // The example window's design position on a 1280 x 1024 screen: kept exactly.
        InsideCase{"FitsStays", {0, 0, 1280, 1024}, {598, 195}, {190, 330}, {598, 195}},
        InsideCase{
            "TouchingTheEdgesStays", {0, 0, 1280, 1024}, {1090, 694}, {190, 330}, {1090, 694}},
        // The same at scale 2, a 640 x 512 screen: back from the right and the bottom edges.
        InsideCase{"PastRightAndBottom", {0, 0, 640, 512}, {598, 195}, {190, 330}, {450, 182}},
        InsideCase{"PastRightOnly", {0, 0, 640, 1024}, {598, 195}, {190, 330}, {450, 195}},
        InsideCase{"AboveAndLeftOf", {0, 0, 1280, 1024}, {-40, -5}, {190, 330}, {0, 0}},
        // A panel on the top and left: the free area starts further in.
        InsideCase{"PanelsTakeRoom", {60, 30, 1220, 994}, {10, 10}, {190, 330}, {60, 30}},
        // Larger than the area: the caption's corner stays within reach.
        InsideCase{"LargerThanTheArea", {0, 0, 600, 300}, {100, 100}, {621, 373}, {0, 0}},
        InsideCase{"SecondScreen", {1280, 0, 1024, 768}, {2200, 700}, {190, 330}, {2114, 438}}),
    [](const testing::TestParamInfo<InsideCase>& Info) { return std::string(Info.param.Name); });

// The sizeable frame takes 8 pixels of width and 27 of height, so 621 x 373 outside leaves 613 x
// 346 inside. QWidget's size() is the client part alone.
TEST(FormSize, OuterSizeOfSizeableWindowLeavesClientLessStandardFrame) {
    TForm Form;
    Form.SetOuterSize(621, 373);
    EXPECT_EQ(Form.OuterSize(), QSize(621, 373));
    EXPECT_EQ(Form.size(), QSize(621 - 8, 373 - 27));
}

TEST(FormSize, ToolWindowKeepsClientSizeFixedAndHasCloseButtonOnly) {
    TForm Form;
    Form.SetBorderStyle(TForm::bsToolWindow);
    Form.SetClientSize(630, 423);
    EXPECT_EQ(Form.size(), QSize(630, 423));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(Form.minimumSize(), QSize(630, 423));
    EXPECT_EQ(Form.maximumSize(), QSize(630, 423));
    const Qt::WindowFlags Flags = Form.windowFlags();
    // Qt::Tool is made of several bits that other window types share, so the type is masked out
    // and compared whole. A plain bit test would also pass for a dialog.
    EXPECT_EQ(Flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    // Style set after the size: the same result.
    TForm Late;
    Late.SetClientSize(184, 308);
    Late.SetBorderStyle(TForm::bsToolWindow);
    EXPECT_EQ(Late.maximumSize(), QSize(184, 308));
}

TEST(FormPlacement, ScreenCentreAtFirstShowingThenWhereverTheUserLeftIt) {
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    TForm Form;
    Form.SetOuterSize(621, 373);
    Form.SetPosition(TForm::poScreenCenter);
    Form.Show();
    // The screen's size depends on the platform the tests run on, so the expected place is worked
    // out here by the same rule as ScreenCentre, with the clamp for a screen smaller than the
    // window.
    const int Left = std::max(0, (Screen.width() - 621) / 2);
    const int Top = std::max(0, (Screen.height() - 373) / 2);
    EXPECT_EQ(Form.pos(), Screen.topLeft() + QPoint(Left, Top));

    Form.move(17, 23);
    QApplication::processEvents();
    Form.Close();
    Form.Show();
    // Centring belongs to the first showing alone. Were it repeated here, the window would jump
    // back from (17, 23).
    EXPECT_EQ(Form.pos(), QPoint(17, 23));
}

TEST(FormPlacement, DesignPositionAtFirstShowing) {
    TForm Form;
    Form.SetBorderStyle(TForm::bsToolWindow);
    Form.SetClientSize(184, 308);
    Form.SetPosition(TForm::poDesigned, 98, 95);
    Form.Show();
    EXPECT_EQ(Form.pos(), QPoint(98, 95));
}

// The wanted left edge is 51 pixels short of the area's right edge, too little for a window 190
// wide, while the top already fits and must not change.
TEST(FormPlacement, DesignPositionPastTheScreenIsMovedInside) {
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    TForm Form;
    Form.SetBorderStyle(TForm::bsToolWindow);
    Form.SetClientSize(184, 308);
    Form.SetPosition(TForm::poDesigned, Area.right() - 50, Area.top() + 10);
    Form.Show();
    // QRect::right() is the last column inside, one less than left + width, hence the + 1. The 6
    // is the tool window's frame width. With an area 800 wide from 0, the wanted 749 becomes 800 -
    // 190 = 610.
    EXPECT_EQ(Form.pos(), QPoint(Area.right() + 1 - (184 + 6), Area.top() + 10));
    // Once placed, it stays wherever it is moved.
    Form.move(Area.right() - 20, Area.top() + 10);
    QApplication::processEvents();
    Form.Close();
    Form.Show();
    // This place hangs over the right edge, so a second run of the clamp at Show would be noticed.
    EXPECT_EQ(Form.pos(), QPoint(Area.right() - 20, Area.top() + 10));
}

TEST(FormAppearance, CaptionAndButtonFaceBackground) {
    TForm Form;
    Form.SetCaption("Фазовый портрет системы");
    EXPECT_EQ(Form.Caption(), "Фазовый портрет системы");
    // Caption takes and returns UTF-8 bytes while Qt's title is a QString, so the Cyrillic text
    // checks the conversion in both directions.
    EXPECT_EQ(Form.windowTitle(), QString::fromUtf8("Фазовый портрет системы"));
    EXPECT_EQ(Form.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
    Form.SetColor(RGBColor(10, 20, 30));
    EXPECT_EQ(Form.palette().color(QPalette::Window), QColor(10, 20, 30));
}

// A window of the size of the main one with controls anchored each way.
class Anchors : public testing::Test {
protected:
    // The design distances to the right edge are 613 - 489 = 124 for Stretched, 613 - 269 = 344
    // for Label and 613 - 603 = 10 for Moving. Anchored sides keep these distances when the form
    // is resized. Staying is given no anchors and so shows the default, which is left and top.
    void SetUp() override {
        Form.SetClientSize(613, 346);
        Stretched = new TBevel(&Form);
        Stretched->SetBounds(16, 8, 473, 81);
        Stretched->SetAnchors(akLeft | akTop | akRight);
        Label = new TLabel(&Form);
        Label->SetBounds(232, 96, 37, 32);
        Label->SetAnchors(akLeft | akTop | akRight);
        Label->SetCaption("z`(x)=z z(0)=1");
        Moving = new TBitBtn(&Form);
        Moving->SetBounds(514, 8, 89, 33);
        Moving->SetAnchors(akTop | akRight);
        Staying = new TMemo(&Form);
        Staying->SetBounds(8, 136, 161, 193);
        Form.Show();
    }
    TForm Form;
    TBevel* Stretched;
    TLabel* Label;
    TBitBtn* Moving;
    TMemo* Staying;
};

TEST_F(Anchors, DesignBoundsHoldAtDesignSize) {
    EXPECT_EQ(Stretched->geometry(), QRect(16, 8, 473, 81));
    EXPECT_EQ(Moving->geometry(), QRect(514, 8, 89, 33));
    EXPECT_EQ(Staying->geometry(), QRect(8, 136, 161, 193));
}

TEST_F(Anchors, WideningMovesRightAnchoredAndStretchesLeftRightAnchored) {
    Form.resize(613 + 100, 346 + 40);
    // Lets pending resize and layout events run before the bounds are read.
    QApplication::processEvents();
    // With 100 more pixels, the control anchored only on the right moves from 514 to 614. Those
    // anchored on both sides grow instead, 473 to 573 and 37 to 137. The extra 40 in height
    // changes nothing, since no control here is anchored to the bottom.
    EXPECT_EQ(Moving->geometry(), QRect(614, 8, 89, 33));
    EXPECT_EQ(Stretched->geometry(), QRect(16, 8, 573, 81));
    EXPECT_EQ(Label->geometry(), QRect(232, 96, 137, 32)) << "a stretched label keeps its height";
    EXPECT_EQ(Staying->geometry(), QRect(8, 136, 161, 193));
    // Back to the design size, back to the design bounds.
    Form.resize(613, 346);
    QApplication::processEvents();
    EXPECT_EQ(Moving->geometry(), QRect(514, 8, 89, 33));
    EXPECT_EQ(Label->geometry(), QRect(232, 96, 37, 32));
}

// Taking away 50 would leave the label 37 - 50 = -13 wide, so it stops at 0. Stretched still has
// room and shrinks to 423.
TEST_F(Anchors, NarrowingMovesLeftAndNeverGivesNegativeWidth) {
    Form.resize(613 - 50, 346);
    QApplication::processEvents();
    EXPECT_EQ(Moving->geometry(), QRect(464, 8, 89, 33));
    EXPECT_EQ(Label->width(), 0);
    EXPECT_EQ(Stretched->width(), 423);
}

// Tab order: a window whose controls are created in another order than their tab numbers.
class TabOrder : public testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(400, 300);
        // The same object is passed twice, as a QWidget for the focus checks and as a TControl for
        // bounds and tab number. The row comes from All.size(), so the push must follow SetBounds:
        // 10, 35, 60 and so on.
        auto Add = [this](QWidget* W, TControl* C, int Order) {
            C->SetBounds(10, 10 + 25 * int(All.size()), 100, 22);
            C->SetTabOrder(Order);
            All.push_back(W);
        };
        auto* B0 = new TBitBtn(&Form);
        Add(B0, B0, 0);
        auto* M1 = new TMemo(&Form);
        Add(M1, M1, 1);
        auto* M9 = new TMemo(&Form);
        Add(M9, M9, 9);
        auto* E7 = new TEdit(&Form);
        Add(E7, E7, 7);
        auto* B3 = new TBitBtn(&Form);
        Add(B3, B3, 3);
        auto* Untabbed = new TEdit(&Form);
        Add(Untabbed, Untabbed, -1);
        auto* Label = new TLabel(&Form);
        Label->SetBounds(200, 10, 50, 13);
        // Ascending tab numbers 0, 1, 3, 7, 9. Gaps are allowed, and the control numbered -1 is
        // left out.
        Expected = {B0, M1, B3, E7, M9};
        NoFocus = Untabbed;
        Form.RunCreation();
        Form.Show();
        // QApplication::focusWidget() is null while no window is active, so the tests must not
        // start before this. A fatal failure in SetUp skips the test body.
        ASSERT_TRUE(WaitActive(&Form));
    }
    TForm Form;
    std::vector<QWidget*> All;
    std::vector<QWidget*> Expected;
    QWidget* NoFocus = nullptr;
};

TEST_F(TabOrder, FocusStartsOnFirstAndTabFollowsNumbersAroundTheWindow) {
    ASSERT_EQ(QApplication::focusWidget(), Expected[0]);
    // The fifth step gives 5 % 5 = 0, which checks the wrap from the last control to the first.
    // Two of the stops are memos, so Tab has to leave those too.
    for (std::size_t Step = 1; Step <= Expected.size(); ++Step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Expected[Step % Expected.size()]) << "step " << Step;
    }
}

TEST_F(TabOrder, ShiftTabGoesBackAndControlWithoutNumberTakesNoFocus) {
    // Qt reports Shift+Tab as Key_Backtab. Pressed on the first control, it must wrap to the
    // highest number, 9.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Expected.back());
    EXPECT_EQ(NoFocus->focusPolicy(), Qt::NoFocus);
}

}  // namespace
