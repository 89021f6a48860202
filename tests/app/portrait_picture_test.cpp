// The command line's portrait picture, which must hold the pixels a click leaves in the portrait
// window, on the window's background.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>

#include "AppTesting.h"
#include "Fonts.h"
#include "PortraitImage.h"
#include "Unit5.h"

namespace {

// The picture file against the window: the same click on the same background.
class PortraitPicture : public ::testing::Test {
protected:
    void SetUp() override {
        HideAllWindows();
        Form5->Show();
        Pump();
        ClearErrorBoxes();
    }
    void TearDown() override { HideAllWindows(); }
};

TEST_F(PortraitPicture, HoldsExactlyThePixelsOfAClickInTheWindow) {
    const QRgb Background = ToQColor(clBtnFace).rgb();
    ASSERT_EQ(Form5->Canvas().Pixel(0, 0), Background & 0xFFFFFFu);
    QTest::mouseClick(Form5->windowHandle(), Qt::LeftButton, {}, QPoint(315, 200));
    Pump();
    ASSERT_TRUE(ErrorBoxes().empty());

    const QImage Picture = PortraitImage(Background);
    ASSERT_EQ(Picture.size(), QSize(630, 423));
    int Different = 0, Drawn = 0;
    for (int Y = 0; Y < Picture.height(); ++Y) {
        for (int X = 0; X < Picture.width(); ++X) {
            const TColor InPicture = Picture.pixel(X, Y) & 0xFFFFFFu;
            if (InPicture != Form5->Canvas().Pixel(X, Y)) ++Different;
            if (InPicture != (Background & 0xFFFFFFu)) ++Drawn;
        }
    }
    EXPECT_EQ(Different, 0);
    EXPECT_GT(Drawn, 1000);

    // The file the command line writes has the window's background too.
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Path = Folder.filePath("portrait.png");
    ASSERT_EQ(WritePortrait(Path.toStdString(), stderr), 0);
    EXPECT_EQ(QImage(Path).convertToFormat(QImage::Format_RGB32), Picture);
}

}  // namespace
