// Design fonts and system colours, and the decimal separator following the locale.
#include <gtest/gtest.h>
#include <ostream>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <clocale>
#include <cstdlib>
#include <string>
#include "Label.h"
#include "Memo.h"
#include "DecimalSeparator.h"
#include "Fonts.h"
#include "Form.h"

namespace {

// One row of the design-font table: the design font that goes in, and the pixel height and weight
// its QFont must have. Bold here is the expected result, which can differ from Font.Bold.
struct FontCase {
    TFont Font;
    int Pixels;
    bool Bold;
};
// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FontCase. A failing row is then named by its design font.
void PrintTo(const FontCase& C, std::ostream* Out) {
    *Out << C.Font.Name << " " << C.Font.CharHeight << (C.Font.Bold ? " bold" : "");
}

class DesignFonts : public testing::TestWithParam<FontCase> {};

TEST_P(DesignFonts, MapToInstalledSansWithCyrillicAtCharHeight) {
    const QFont Font = ToQFont(GetParam().Font);
    EXPECT_EQ(Font.pixelSize(), GetParam().Pixels);
    EXPECT_EQ(Font.bold(), GetParam().Bold);
    const QFontMetrics Metrics(Font);
    // Each character is looked up in the resolved font, and unsigned(C) makes a failure print its
    // code point as a number.
    for (char32_t C : {U'Ж', U'ш', U'ё', U'A'}) EXPECT_TRUE(Metrics.inFontUcs4(C)) << unsigned(C);
    EXPECT_FALSE(QFontInfo(Font).family().isEmpty());
}

// Height and weight are not simply copied. "MS Sans Serif" 13 stays at 13 pixels, while "System"
// 16 comes out at 13 and is bold even in the last row, where the design font says it is not.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignFonts,
    testing::Values(FontCase{TFont{}, 11, false},
                    FontCase{TFont{"MS Sans Serif", 13, false, clWindowText}, 13, false},
                    FontCase{TFont{"System", 16, true, clInfoText}, 13, true},
                    FontCase{TFont{"System", 16, false, clInfoText}, 13, true}));

// The lists show their numbers in the dialog face at the design height, with the same widths:
// the longest line of a default Go! is wider than a 161 px list has room for.
TEST(ListFont, IsTheDialogFaceAtTheDesignHeight) {
    const QFont List = ToListQFont(TFont{});
    const QFont Dialog = ToQFont(TFont{});
    EXPECT_EQ(List.pixelSize(), 11);
    EXPECT_FALSE(List.bold());
    EXPECT_EQ(QFontInfo(List).family(), QFontInfo(Dialog).family());
    const QString Longest = QStringLiteral("z(100)=-0,0137987897833401");
    const QFontMetrics Metrics(List);
    // Equal family and pixel size need not give equal advances, so the width of a whole line is
    // compared as well.
    EXPECT_EQ(Metrics.horizontalAdvance(Longest), QFontMetrics(Dialog).horizontalAdvance(Longest));
    EXPECT_GT(Metrics.horizontalAdvance(Longest), 145) << QFontInfo(List).family().toStdString();
    for (char32_t C : {U'Ж', U'ш', U'ё', U'A'}) EXPECT_TRUE(Metrics.inFontUcs4(C)) << unsigned(C);
    // Puts the family that was picked into the XML or JSON test report, since it depends on the
    // fonts installed.
    RecordProperty("family", QFontInfo(List).family().toStdString());
}

TEST(ListFont, ListsAndOtherControlsShareTheFaceAndAGivenSize) {
    TForm Form;
    auto* Memo = new TMemo(&Form);
    auto* Label = new TLabel(&Form);
    // Checked twice: first with the fonts the controls start out with, then after both have been
    // given the same heading font.
    EXPECT_EQ(QFontInfo(Memo->font()).family(), QFontInfo(Label->font()).family());
    EXPECT_EQ(Memo->font().pixelSize(), Label->font().pixelSize());
    const TFont Heading{"MS Sans Serif", 13, false, clWindowText};
    Memo->SetFont(Heading);
    Label->SetFont(Heading);
    EXPECT_EQ(Memo->font().pixelSize(), ToQFont(Heading).pixelSize());
    EXPECT_EQ(QFontInfo(Memo->font()).family(), QFontInfo(Label->font()).family());
}

// Expected values are read from the current palette, not written as fixed colours, so the test
// holds under any theme. An RGB colour passes through with its components unchanged.
TEST(SystemColours, ComeFromThePalette) {
    const QPalette Palette = QApplication::palette();
    EXPECT_EQ(ToQColor(clWindowText), Palette.color(QPalette::WindowText));
    EXPECT_EQ(ToQColor(clInfoText), Palette.color(QPalette::ToolTipText));
    EXPECT_EQ(ToQColor(clBtnFace), Palette.color(QPalette::Button));
    EXPECT_EQ(ToQColor(RGBColor(0, 128, 0)), QColor(0, 128, 0));
}

TEST(ControlFonts, FormFontIsInheritedAndControlFontWithColourIsItsOwn) {
    TForm Form;
    auto* Plain = new TLabel(&Form);
    auto* Heading = new TLabel(&Form);
    Heading->SetFont(TFont{"System", 16, true, clInfoText});
    EXPECT_EQ(Plain->font().pixelSize(), 11);
    EXPECT_EQ(Heading->font().pixelSize(), 13);
    EXPECT_TRUE(Heading->font().bold());
    // clInfoText has to arrive in the label's own WindowText role, so the expected value is the
    // application's ToolTipText colour.
    EXPECT_EQ(Heading->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::ToolTipText));
}

TEST(Labels, WrapAtWidthOnlyWhenAskedAlignedTopLeft) {
    TForm Form;
    auto* Label = new TLabel(&Form);
    Label->SetCaption("y`(x)=y y(0)=1");
    EXPECT_FALSE(Label->wordWrap());
    Label->SetWordWrap(true);
    EXPECT_TRUE(Label->wordWrap());
    EXPECT_EQ(Label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(Label->text(), QString::fromUtf8("y`(x)=y y(0)=1"));
}

// Restores the C library locale and LC_ALL however the test ends.
class LocaleEnvironment {
public:
    // The value is copied because a later setenv may invalidate the pointer from getenv. Had_
    // tells an unset variable from one set to an empty string.
    LocaleEnvironment() {
        if (const char* Value = std::getenv("LC_ALL")) Saved_ = Value, Had_ = true;
    }
    ~LocaleEnvironment() {
        if (Had_)
            setenv("LC_ALL", Saved_.c_str(), 1);
        else
            unsetenv("LC_ALL");
        // Order matters: setlocale with "" reads the environment, so LC_ALL must be back first,
        // and the separator is read from the locale last. This also clears a '#' left by a test.
        std::setlocale(LC_ALL, "");
        ReadDecimalSeparatorFromLocale();
    }

private:
    std::string Saved_;
    bool Had_ = false;
};

// sendEvent delivers before it returns and does not take ownership, so the event can live on the
// stack and callers can check the separator at once.
void AnnounceLocaleChange() {
    QEvent Change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &Change);
}

TEST(DecimalSeparator, ReadAgainWhenTheLocaleChanges) {
    LocaleEnvironment Restore;
    // setlocale returns null for a locale that is not installed. When both calls succeed, en_US is
    // left active.
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8") || !std::setlocale(LC_ALL, "en_US.UTF-8"))
        GTEST_SKIP() << "the ru_RU and en_US locales are not generated";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // '#' belongs to neither locale, so it cannot pass for a fresh reading. With en_US still
    // active from the check above, the ',' expected below can only come from applying the new
    // LC_ALL.
    SetDecimalSeparator('#');
    AnnounceLocaleChange();
    EXPECT_EQ(DecimalSeparator(), ',');
    setenv("LC_ALL", "en_US.UTF-8", 1);
    AnnounceLocaleChange();
    EXPECT_EQ(DecimalSeparator(), '.');
}

// Any reading of the locale would overwrite '#', so its survival shows that a font change triggers
// none.
TEST(DecimalSeparator, OtherEventsLeaveItAlone) {
    LocaleEnvironment Restore;
    SetDecimalSeparator('#');
    QEvent Other(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(qApp, &Other);
    EXPECT_EQ(DecimalSeparator(), '#');
}

}  // namespace
