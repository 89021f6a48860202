// The phase portrait window: what a click draws, which mouse gestures draw, what happens to
// the picture when the window is repainted, hidden or shown again, and the hint it gives.
#include <gtest/gtest.h>

#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QTest>
#include <QWindow>
#include <map>
#include <utility>

#include "AppTesting.h"
#include "PlotCoordinate.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"

namespace {

constexpr TColor Red = RGBColor(255, 0, 0);
constexpr TColor Blue = RGBColor(0, 0, 255);
constexpr TColor Green = RGBColor(0, 128, 0);
constexpr int ClientWidth = 630, ClientHeight = 423;

using Picture = std::map<std::pair<int, int>, TColor>;

// The trajectory recomputed here, pixel by pixel in drawing order, a later pixel over an
// earlier one.
const Picture& ExpectedPicture() {
    static const Picture Expected = [] {
        Picture P;
        SystemState State = InitialState;
        SolveInterval(0, 500, State, 0.001L, 0.001L, [&P](Extended, const SystemState& S) {
            P[{PlotCoordinate(300, S.Y, 210), PlotCoordinate(300, S.Z, 210)}] = Red;
            P[{PlotCoordinate(200, S.W, 430), PlotCoordinate(150, S.Y, 110)}] = Blue;
            P[{PlotCoordinate(200, S.W, 430), PlotCoordinate(150, S.Z, 320)}] = Green;
        });
        return P;
    }();
    return Expected;
}

std::map<TColor, int> CountColours(const Picture& P) {
    std::map<TColor, int> Counts;
    for (const auto& [At, Colour] : P) ++Counts[Colour];
    return Counts;
}

// What the blank client area holds, read when the window has just been shown.
TColor Background = 0;

// Every pixel of the client area that is not the background.
Picture Drawn() {
    const TCanvas& C = Form5->Canvas();
    Picture P;
    for (int Y = 0; Y < ClientHeight; ++Y)
        for (int X = 0; X < ClientWidth; ++X)
            if (C.Pixel(X, Y) != Background) P[{X, Y}] = C.Pixel(X, Y);
    return P;
}

class Portrait : public ::testing::Test {
protected:
    void SetUp() override {
        HideAllWindows();
        Form5->Show();
        Pump();
        ClearErrorBoxes();
        Background = Form5->Canvas().Pixel(0, 0);
    }
    void TearDown() override { HideAllWindows(); }

    static QWindow* Window() { return Form5->windowHandle(); }
    static void ClickAt(QPoint At) {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At);
        Pump();
    }
};

TEST_F(Portrait, TheClientAreaTellsHowToUseItAndTheHintLeavesThePicture) {
    const QString Hint =
        QString::fromUtf8("Щелчок — нарисовать портрет, двойной щелчок — закрыть окно.");
    EXPECT_EQ(Form5->toolTip(), Hint);
    ClickAt(QPoint(315, 200));
    const Picture Before = Drawn();
    ASSERT_FALSE(Before.empty());
    // The pointer resting on the picture shows the hint over it.
    const QPoint At(300, 250);
    QHelpEvent Help(QEvent::ToolTip, At, Form5->mapToGlobal(At));
    QCoreApplication::sendEvent(Form5, &Help);
    Pump();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Hint);
    QToolTip::hideText();
    Pump();
    EXPECT_EQ(Drawn(), Before);
}

TEST_F(Portrait, IsOpenFromStartUpAtItsSize) {
    EXPECT_TRUE(AfterStartUp().PortraitVisible);
    EXPECT_EQ(Form5->width(), ClientWidth);
    EXPECT_EQ(Form5->height(), ClientHeight);
}

TEST_F(Portrait, TheWholeTrajectoryLiesInsideTheClientArea) {
    ASSERT_FALSE(ExpectedPicture().empty());
    int Outside = 0;
    for (const auto& [At, Colour] : ExpectedPicture())
        if (At.first < 0 || At.first >= ClientWidth || At.second < 0 || At.second >= ClientHeight)
            ++Outside;
    EXPECT_EQ(Outside, 0);
}

TEST_F(Portrait, AClickDrawsExactlyTheTrajectory) {
    ASSERT_TRUE(Drawn().empty());
    ClickAt({315, 200});
    EXPECT_TRUE(ErrorBoxes().empty());
    const Picture P = Drawn();
    EXPECT_EQ(CountColours(P), CountColours(ExpectedPicture()));
    EXPECT_TRUE(P == ExpectedPicture()) << "the drawing differs from the recomputed trajectory";
}

constexpr TColor Blank = 0xFFFFFFFFu;  // stands for the background

struct KnownPixel {
    const char* Name;
    int X, Y;
    TColor Colour;
};
PRINTED_BY_NAME(KnownPixel)

class PortraitFirstPasses : public Portrait, public ::testing::WithParamInterface<KnownPixel> {};

// The first passes are rejected and leave the starting state (0.2676, 0.1442, 0.5591) where it
// was; its pixels follow from the projections by hand.
TEST_P(PortraitFirstPasses, SetTheStartingPixels) {
    const KnownPixel& C = GetParam();
    ClickAt({100, 100});
    EXPECT_EQ(Form5->Canvas().Pixel(C.X, C.Y), C.Colour == Blank ? Background : C.Colour);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, PortraitFirstPasses,
    ::testing::Values(KnownPixel{"RedStart", 290, 253, Red},
                      KnownPixel{"BlueStart", 542, 150, Blue},
                      KnownPixel{"GreenStart", 542, 342, Green},
                      // The starting point gets no extra pixel of its own in the corner.
                      KnownPixel{"NothingAtTheOrigin", 0, 0, Blank},
                      // The gap between the left square and the two projections on the right.
                      KnownPixel{"NothingBetweenProjections", 425, 215, Blank}),
    [](const ::testing::TestParamInfo<KnownPixel>& Info) { return std::string(Info.param.Name); });

TEST_F(Portrait, ASecondClickSetsTheSamePixels) {
    ClickAt({200, 300});
    const Picture First = Drawn();
    ClickAt({500, 50});
    EXPECT_TRUE(Drawn() == First);
    EXPECT_FALSE(First.empty());
}

TEST_F(Portrait, ThePictureSurvivesARepaintWhileVisible) {
    ClickAt({315, 200});
    const QImage Shot = Form5->grab().toImage();
    ASSERT_GE(Shot.width(), ClientWidth);
    for (const auto& [At, Colour] : ExpectedPicture()) {
        const QRgb Seen = Shot.pixel(At.first, At.second) & 0xFFFFFFu;
        if (Seen != Colour) {
            ADD_FAILURE() << "pixel (" << At.first << ", " << At.second << ") lost";
            break;
        }
    }
}

TEST_F(Portrait, HidingAndShowingAgainLeavesItBlank) {
    ClickAt({315, 200});
    ASSERT_FALSE(Drawn().empty());
    Form5->Close();
    Pump();
    EXPECT_FALSE(Form5->isVisible());
    Form5->Show();
    Pump();
    EXPECT_TRUE(Drawn().empty());
    const QImage Shot = Form5->grab().toImage();
    EXPECT_EQ(Shot.pixel(290, 253) & 0xFFFFFFu, Form5->Canvas().Pixel(290, 253));
    // And a click draws the whole picture again.
    ClickAt({315, 200});
    EXPECT_TRUE(Drawn() == ExpectedPicture());
}

struct Outside {
    const char* Name;
    int X, Y;
};
PRINTED_BY_NAME(Outside)

class PortraitReleaseOutside : public Portrait, public ::testing::WithParamInterface<Outside> {};

TEST_P(PortraitReleaseOutside, DrawsNothing) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, {300, 200});
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, {GetParam().X, GetParam().Y});
    Pump();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Form5->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Mouse, PortraitReleaseOutside,
                         ::testing::Values(Outside{"Right", ClientWidth + 10, 200},
                                           Outside{"Below", 300, ClientHeight},
                                           Outside{"AboveLeft", -5, -5}),
                         [](const ::testing::TestParamInfo<Outside>& Info) {
                             return std::string(Info.param.Name);
                         });

// Looks at the canvas when the second press of a double click arrives, before the window acts.
class DoubleClickWatch : public QObject {
public:
    Picture AtSecondPress;
    bool Seen = false;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::MouseButtonDblClick && !Seen) {
            Seen = true;
            AtSecondPress = Drawn();
        }
        return false;
    }
};

TEST_F(Portrait, ADoubleClickDrawsOnceAndThenHidesTheWindow) {
    DoubleClickWatch Watch;
    Form5->installEventFilter(&Watch);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, {315, 200});
    Pump();
    Form5->removeEventFilter(&Watch);
    ASSERT_TRUE(Watch.Seen);
    EXPECT_TRUE(Watch.AtSecondPress == ExpectedPicture());
    EXPECT_FALSE(Form5->isVisible());
    // Hiding lost the picture.
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(Portrait, PortraitWhileVisibleKeepsThePicture) {
    ClickAt({315, 200});
    const Picture Before = Drawn();
    Form1->Show();
    Pump();
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_TRUE(Drawn() == Before);
    EXPECT_FALSE(Before.empty());
}

}  // namespace
