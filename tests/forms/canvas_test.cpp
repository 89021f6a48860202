// A form's drawing surface: single pixels, kept across repaints while visible, lost on hiding.
#include <gtest/gtest.h>
#include <QPaintEvent>
#include <QTest>
#include <vector>
#include "Form.h"
#include "FormsTesting.h"

namespace {

constexpr TColor Red = RGBColor(255, 0, 0);
constexpr TColor Blue = RGBColor(0, 0, 255);
constexpr TColor Green = RGBColor(0, 128, 0);

// Counts the repaints the form receives.
class CountingForm : public TForm {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* Event) override {
        ++Paints;
        TForm::paintEvent(Event);
    }
};

class Canvas : public testing::Test {
protected:
    void SetUp() override {
        Form.SetBorderStyle(TForm::bsToolWindow);
        Form.SetClientSize(630, 423);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Background = ToColor(Form.palette().color(QPalette::Window));
    }
    static TColor ToColor(const QColor& C) { return RGBColor(C.red(), C.green(), C.blue()); }
    // What is on the window, read back by repainting it into an image.
    TColor Shown(int X, int Y) { return ToColor(QColor(Form.grab().toImage().pixel(X, Y))); }
    CountingForm Form;
    TColor Background = 0;
};

TEST_F(Canvas, PixelsAreSetAndReadBack) {
    Form.Canvas().SetPixel(290, 253, Red);
    Form.Canvas().SetPixel(0, 0, Blue);
    Form.Canvas().SetPixel(629, 422, Green);
    EXPECT_EQ(Form.Canvas().Pixel(290, 253), Red);
    EXPECT_EQ(Form.Canvas().Pixel(0, 0), Blue);
    EXPECT_EQ(Form.Canvas().Pixel(629, 422), Green);
    EXPECT_EQ(Form.Canvas().Pixel(291, 253), Background);
    EXPECT_EQ(Form.Canvas().Image().size(), QSize(630, 423));
}

TEST_F(Canvas, PixelsOutsideClientAreaAreSkippedSilently) {
    const QImage Before = Form.Canvas().Image().copy();
    for (auto [X, Y] : {std::pair{-1, 0},
                        {0, -1},
                        {630, 0},
                        {0, 423},
                        {630, 423},
                        {-2147483647 - 1, 5},
                        {2147483647, 2147483647}})
        Form.Canvas().SetPixel(X, Y, Red);
    EXPECT_EQ(Form.Canvas().Image(), Before);
}

TEST_F(Canvas, DrawingSurvivesRepaintOfTheWindow) {
    Form.Canvas().SetPixel(10, 20, Red);
    Form.Canvas().SetPixel(430, 110, Blue);
    Form.repaint();
    EXPECT_EQ(Shown(10, 20), Red);
    EXPECT_EQ(Shown(430, 110), Blue);
    EXPECT_EQ(Shown(11, 20), Background);
}

TEST_F(Canvas, HidingLosesTheDrawing) {
    Form.Canvas().SetPixel(10, 20, Red);
    Form.Close();
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(Form.Canvas().Pixel(10, 20), Background);
    EXPECT_EQ(Shown(10, 20), Background);
    // Drawing again works on the blank surface.
    Form.Canvas().SetPixel(10, 20, Green);
    EXPECT_EQ(Shown(10, 20), Green);
    // Also straight after showing again, while the repaint the first pixels asked for is due.
    Form.Canvas().SetPixel(30, 40, Red);
    Form.hide();
    Form.Show();
    Form.Canvas().SetPixel(50, 60, Blue);
    EXPECT_EQ(Form.Canvas().Pixel(50, 60), Blue);
    EXPECT_EQ(Form.Canvas().Pixel(30, 40), Background);
    EXPECT_EQ(Shown(50, 60), Blue);
}

TEST_F(Canvas, ResizingKeepsWhatIsDrawnAndShowsTheBackgroundElsewhere) {
    // Never drawn on: larger, it still shows the background everywhere.
    Form.SetClientSize(700, 480);
    QApplication::processEvents();
    EXPECT_EQ(Form.Canvas().Image().size(), QSize(700, 480));
    EXPECT_EQ(Form.Canvas().Pixel(699, 479), Background);
    EXPECT_EQ(Shown(699, 479), Background);
    EXPECT_EQ(Shown(5, 5), Background);
    // Drawn on, then smaller and larger again: the pixels inside stay, the rest is background.
    Form.Canvas().SetPixel(10, 20, Red);
    Form.Canvas().SetPixel(690, 470, Blue);
    Form.SetClientSize(300, 200);
    Form.SetClientSize(720, 490);
    QApplication::processEvents();
    EXPECT_EQ(Form.Canvas().Pixel(10, 20), Red);
    EXPECT_EQ(Form.Canvas().Pixel(690, 470), Background);
    EXPECT_EQ(Shown(10, 20), Red);
    EXPECT_EQ(Shown(715, 485), Background);
    Form.Canvas().SetPixel(715, 485, Green);
    EXPECT_EQ(Shown(715, 485), Green);
}

TEST_F(Canvas, PixelsSetWhileHiddenAreDropped) {
    Form.hide();
    Form.Canvas().SetPixel(5, 5, Red);
    Form.Show();
    EXPECT_EQ(Form.Canvas().Pixel(5, 5), Background);
}

TEST_F(Canvas, BatchOfPixelsAsksForOneRepaintEachTime) {
    QApplication::processEvents();
    const int Before = Form.Paints;
    for (int X = 0; X < 600; ++X) Form.Canvas().SetPixel(X, X % 400, Red);
    EXPECT_EQ(Form.Paints, Before) << "nothing is painted before control returns to the loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.Paints > Before; }, 2000));
    const int AfterFirst = Form.Paints;
    EXPECT_LE(AfterFirst - Before, 2);
    // A later batch gets its own repaint.
    Form.Canvas().SetPixel(3, 300, Blue);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.Paints > AfterFirst; }, 2000));
    EXPECT_EQ(Shown(3, 300), Blue);
}

// As many pixels as a portrait sets, most of them again and again: each ends with the colour
// written last. (Their speed is bench_app's BM_PortraitPixelsOnly.)
TEST_F(Canvas, EightHundredThousandPixelsEachKeepTheLastColour) {
    std::vector<TColor> Last(640 * 430, Background);
    for (int I = 0; I < 800000; ++I) {
        const int X = I % 640, Y = (I / 7) % 430;
        const TColor Colour = (I & 1) ? Red : (I % 3 ? Blue : Green);
        Form.Canvas().SetPixel(X, Y, Colour);
        Last[Y * 640 + X] = Colour;
    }
    int Wrong = 0;
    for (int Y = 0; Y < 423; ++Y)
        for (int X = 0; X < 630; ++X) Wrong += Form.Canvas().Pixel(X, Y) != Last[Y * 640 + X];
    EXPECT_EQ(Wrong, 0);
    EXPECT_EQ(Shown(629, 422), Last[422 * 640 + 629]);
}

}  // namespace
