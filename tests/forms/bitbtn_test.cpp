// Picture buttons: the picture left of the caption, the stock kinds, names and handlers.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <vector>
#include "BitBtn.h"
#include "Errors.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

// Two images side by side: red for the normal button, blue for the disabled one.
QPixmap TwoImageGlyph(int Width, int Height) {
    QImage Image(2 * Width, Height, QImage::Format_RGB32);
    QPainter Painter(&Image);
    Painter.fillRect(0, 0, Width, Height, QColor(255, 0, 0));
    Painter.fillRect(Width, 0, Width, Height, QColor(0, 0, 255));
    // The painter must let go of the image before it is converted.
    Painter.end();
    return QPixmap::fromImage(Image);
}

struct Extent {
    // The bounds start inside out so that the first point sets all four: after Add(5, 7) Left and
    // Right are 5, Top and Bottom 7. With Count at 0 they mean nothing.
    int Left = 1 << 30, Right = -1, Top = 1 << 30, Bottom = -1;
    int Count = 0;
    void Add(int X, int Y) {
        Left = std::min(Left, X), Right = std::max(Right, X);
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
        ++Count;
    }
};

class BitBtnPicture : public testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(200, 100);
        Button = new TBitBtn(&Form);
        Button->SetBounds(10, 10, 89, 33);
        Button->SetCaption("Go!");
        // The pixmap is 36 by 19; the second argument gives the width of one image in it.
        Button->SetGlyph(TwoImageGlyph(18, 19), 18);
        Form.Show();
        // A failure here is fatal, so no test reads pixels from a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    // Pixels of a pure colour on the drawn button.
    Extent Find(QRgb Colour) {
        // Alpha is masked out below and the match is exact, so blended edge pixels do not count.
        const QImage Image = Button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Extent E;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if ((Image.pixel(X, Y) & 0xFFFFFF) == (Colour & 0xFFFFFF)) E.Add(X, Y);
        return E;
    }
    // Dark caption pixels inside the button's face, away from its frame.
    Extent FindCaption() {
        const QImage Image = Button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Extent E;
        for (int Y = 4; Y < Image.height() - 4; ++Y)
            for (int X = 4; X < Image.width() - 4; ++X) {
                const QColor C(Image.pixel(X, Y));
                // All three channels must be dark, which keeps out the picture: pure red and pure
                // blue each have one channel at 255.
                if (C.red() < 110 && C.green() < 110 && C.blue() < 110) E.Add(X, Y);
            }
        return E;
    }
    TForm Form;
    TBitBtn* Button = nullptr;
};

TEST_F(BitBtnPicture, NormalImageIsTheLeftOneAndDrawnWhole) {
    EXPECT_EQ(Button->Glyph().size(), QSize(18, 19));
    const Extent Red = Find(qRgb(255, 0, 0));
    EXPECT_EQ(Red.Right - Red.Left + 1, 18);
    EXPECT_EQ(Red.Bottom - Red.Top + 1, 19);
    // A count equal to the area of the bounds, 342, means no pixel is missing or covered.
    EXPECT_EQ(Red.Count, 18 * 19);
    EXPECT_EQ(Find(qRgb(0, 0, 255)).Count, 0) << "the disabled image is not drawn";
    // Vertically centred in the 33 px button.
    EXPECT_NEAR(Red.Top, (33 - 19) / 2, 1);
}

TEST_F(BitBtnPicture, PictureLeftOfCaptionFourPixelsApartPairCentred) {
    const Extent Red = Find(qRgb(255, 0, 0));
    const Extent Caption = FindCaption();
    ASSERT_GT(Caption.Count, 0);
    // Right is the last red column, so the gap starts one further: a picture ending at 37 and a
    // caption starting at 42 leave 42 - 38 = 4.
    const int Gap = Caption.Left - (Red.Right + 1);
    EXPECT_GE(Gap, 4);
    EXPECT_LE(Gap, 6) << "glyph side bearing allowed, nothing more";
    // Centred by the caption's advance, not by its ink, whose side bearings depend on the face.
    const int Advance = QFontMetrics(Button->font()).horizontalAdvance(Button->text());
    // The picture, the 4 px gap and the caption are centred as one. With an advance of 25 the pair
    // is 47 wide and begins at (89 - 47) / 2 = 21.
    const int Pair = 18 + 4 + Advance;
    EXPECT_NEAR(Red.Left, (Button->width() - Pair) / 2, 1) << "pair of " << Pair << " px";
}

TEST_F(BitBtnPicture, DisabledButtonDrawsTheRightImage) {
    Button->setEnabled(false);
    EXPECT_EQ(Find(qRgb(0, 0, 255)).Count, 18 * 19);
    EXPECT_EQ(Find(qRgb(255, 0, 0)).Count, 0);
}

TEST(BitBtnKinds, StockKindsHaveDistinctSmallPictures) {
    TForm Form;
    std::vector<QImage> Pictures;
    for (TBitBtnKind Kind : {bkClose, bkHelp, bkAbort, bkIgnore}) {
        auto* Button = new TBitBtn(&Form);
        Button->SetKind(Kind);
        EXPECT_EQ(Button->Kind(), Kind);
        ASSERT_FALSE(Button->Glyph().isNull()) << "kind " << Kind;
        // Measured without the device pixel ratio, so a picture with a higher resolution passes
        // the same limits.
        const QSize Size = Button->Glyph().deviceIndependentSize().toSize();
        EXPECT_GE(Size.width(), 16);
        EXPECT_LE(Size.width(), 18);
        EXPECT_GE(Size.height(), 16);
        EXPECT_LE(Size.height(), 18);
        Pictures.push_back(Button->Glyph().toImage());
    }
    for (std::size_t I = 0; I < Pictures.size(); ++I)
        for (std::size_t J = I + 1; J < Pictures.size(); ++J)
            EXPECT_NE(Pictures[I], Pictures[J]) << "kinds " << I << " and " << J << " look alike";
}

// The stock picture is looked up at the first paint: a button painted before anyone asked for its
// picture shows the same pixels as one whose picture was looked up at once, and they are not
// those of a button without a picture.
TEST(BitBtnKinds, StockPictureFirstLookedUpByThePaintIsTheSame) {
    for (TBitBtnKind Kind : {bkClose, bkHelp, bkAbort, bkIgnore}) {
        TForm Form;
        Form.SetClientSize(300, 60);
        // All three buttons get the same size and caption, so that the picture is what makes their
        // pixels differ. At 89 px wide they do not overlap.
        const auto Make = [&](int Left) {
            auto* Button = new TBitBtn(&Form);
            Button->SetBounds(Left, 10, 89, 33);
            Button->SetCaption("Выход");
            return Button;
        };
        TBitBtn* Asked = Make(10);
        TBitBtn* Painted = Make(105);
        TBitBtn* Plain = Make(200);
        Asked->SetKind(Kind);
        Painted->SetKind(Kind);
        // This call makes the early lookup for Asked. Painted->Glyph() must not be called before
        // its grab, or the test would no longer cover the lookup by the paint.
        ASSERT_FALSE(Asked->Glyph().isNull()) << "kind " << Kind;
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        const QImage PaintedImage = Painted->grab().toImage();
        EXPECT_EQ(PaintedImage, Asked->grab().toImage()) << "kind " << Kind;
        EXPECT_NE(PaintedImage, Plain->grab().toImage()) << "kind " << Kind;
        EXPECT_EQ(Painted->Glyph().toImage(), Asked->Glyph().toImage()) << "kind " << Kind;
    }
}

TEST(BitBtnKinds, CaptionIsTheAccessibleName) {
    TForm Form;
    auto* Button = new TBitBtn(&Form);
    Button->SetCaption("Портрет");
    EXPECT_EQ(Button->accessibleName(), QString::fromUtf8("Портрет"));
    EXPECT_EQ(Button->text(), QString::fromUtf8("Портрет"));
}

TEST(BitBtnKinds, StockKindOtherThanCloseRunsItsHandler) {
    TForm Form;
    Form.SetClientSize(200, 100);
    auto* Help = new TBitBtn(&Form);
    Help->SetKind(bkHelp);
    Help->SetBounds(10, 10, 89, 33);
    int Runs = 0;
    Help->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Help);
        ++Runs;
    };
    Form.Show();
    QTest::mouseClick(Help, Qt::LeftButton);
    EXPECT_EQ(Runs, 1);
    // A bkClose button would have closed the form here.
    EXPECT_TRUE(Form.isVisible());
}

TEST(BitBtnKinds, ErrorFromClickHandlerGoesToErrorDisplay) {
    ErrorRecorder Errors;
    TForm Form;
    Form.SetClientSize(200, 100);
    auto* Go = new TBitBtn(&Form);
    Go->SetBounds(10, 10, 89, 33);
    // Thrown without a full stop, while the box below shows one: the error display adds it.
    Go->OnClick = [](TObject*) { throw EConvertError("'' is not a valid floating point value"); };
    Form.Show();
    QTest::mouseClick(Go, Qt::LeftButton);
    ASSERT_EQ(Errors.Boxes.size(), 1u);
    EXPECT_EQ(Errors.Boxes[0].Text, "'' is not a valid floating point value.");
}

}  // namespace
