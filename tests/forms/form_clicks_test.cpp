// Click and double-click reporting on a form, driven through the window system's mouse input.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <string>
#include "Form.h"
#include "FormsTesting.h"

namespace {

// Shows a 300 by 200 form whose handlers append to one log, so a test can check both the number of
// reports and their order. SetUp waits for the form to be active before any input is sent.
class FormClicks : public testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(300, 200);
        Form.OnClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &Form);
            Log += 'c';
        };
        Form.OnDblClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &Form);
            Log += 'd';
        };
        Form.Show();
        ASSERT_TRUE(WaitActive(&Form));
    }
    // Valid only after Show, which creates the native window. Sending input to the window instead
    // of the widget leaves it to Qt to route the events and recognise double clicks.
    QWindow* Window() { return Form.windowHandle(); }
    TForm Form;
    std::string Log;  // 'c' per click, 'd' per double click, in order
};

TEST_F(FormClicks, PressAndReleaseInsideIsOneClick) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(Log, "") << "the click is reported on the release, not the press";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(52, 61));
    EXPECT_EQ(Log, "c");
}

TEST_F(FormClicks, PressInsideReleasedOutsideIsNothing) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 60));
    // The client area is 300 by 200, so x = -20 lies left of it, and y = 260 in the second attempt
    // lies below it.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(-20, 60));
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(50, 260));
    EXPECT_EQ(Log, "");
    // The next proper click still counts.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(50, 60));
    // A single 'c' also shows that neither abandoned press was counted late.
    EXPECT_EQ(Log, "c");
}

TEST_F(FormClicks, OtherButtonsAreNoClick) {
    QTest::mouseClick(Window(), Qt::RightButton, {}, QPoint(50, 60));
    QTest::mouseClick(Window(), Qt::MiddleButton, {}, QPoint(50, 60));
    EXPECT_EQ(Log, "");
}

TEST_F(FormClicks, DoubleClickIsClickThenDoubleClickAndSecondReleaseIsNothing) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, QPoint(80, 90));
    // The first release gives 'c' and the second press gives 'd'. Counting the second release as
    // well would give "cdc".
    EXPECT_EQ(Log, "cd");
}

TEST_F(FormClicks, DoubleClickFiresWhileSecondPressIsHeld) {
    bool ButtonHeld = false;
    // Replaces the fixture's handler, so this double click adds no 'd' to the log. The flag stays
    // false if the handler runs after the release or not at all.
    Form.OnDblClick = [&](TObject*) {
        ButtonHeld = QGuiApplication::mouseButtons() & Qt::LeftButton;
    };
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, QPoint(80, 90));
    EXPECT_TRUE(ButtonHeld) << "the double click must be reported on the press, before its release";
}

// QTest moves its event timestamps past the double-click interval after each release, so no real
// wait is needed between the clicks.
TEST_F(FormClicks, TwoSlowClicksAreTwoClicks) {
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(80, 90));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(80, 90));
    EXPECT_EQ(Log, "cc");
}

}  // namespace
