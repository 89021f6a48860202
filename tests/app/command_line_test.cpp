// The command line: how the options are read, and the portrait picture written without a
// window, which must hold the pixels a click leaves in the portrait window.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "CommandLine.h"
#include "Fonts.h"
#include "PortraitImage.h"
#include "Unit5.h"

namespace {

// One command line and what reading it must give. Eps and HMin default to the texts expected when
// the options are absent and are compared only in Table mode; File is compared only in Portrait
// mode, so other cases can leave them alone.
struct ParseCase {
    const char* Name;
    std::vector<const char*> Arguments;
    CommandLine::TMode Mode;
    std::string Eps = "0,000001";
    std::string HMin = "0,001";
    QString File = {};
};
// GoogleTest finds PrintTo by the namespace of its argument, so this stands in the same namespace
// as the type.
PRINTED_BY_NAME(ParseCase)

QStringList ArgumentList(const std::vector<const char*>& Arguments) {
    // The first entry takes the place of the program name, as in argv; the options follow it.
    QStringList List{"quorvane"};
    for (const char* A : Arguments) List << QString::fromUtf8(A);
    return List;
}

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, GivesTheModeAndTheTexts) {
    const ParseCase& C = GetParam();
    const CommandLine Line = ParseCommandLine(ArgumentList(C.Arguments));
    EXPECT_EQ(Line.Mode, C.Mode) << Line.Error;
    // Checked in both directions: a usage error must carry a text, and every other mode must leave
    // it empty.
    EXPECT_EQ(Line.Error.empty(), C.Mode != CommandLine::UsageError);
    if (C.Mode == CommandLine::Table) {
        EXPECT_EQ(Line.EpsText, C.Eps);
        EXPECT_EQ(Line.HMinText, C.HMin);
    }
    if (C.Mode == CommandLine::Portrait) {
        EXPECT_EQ(Line.PortraitFile, C.File);
    }
}

using M = CommandLine;
// A case names only what departs from the defaults: "--eps -1" expects "-1" and still "0,001" as
// the minimum step. The names become part of the test names, so they must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Options, Parsing,
    ::testing::Values(
        ParseCase{"NoneOpensTheWindows", {}, M::Windows},
        ParseCase{"Help", {"--help"}, M::Help},
        ParseCase{"ShortHelp", {"-h"}, M::Help},
        ParseCase{"HelpWinsOverTheRest", {"--table", "--help"}, M::Help},
        ParseCase{"Version", {"--version"}, M::Version},
        ParseCase{"ShortVersion", {"-v"}, M::Version},
        ParseCase{"TableWithTheBoxesDesignTexts", {"--table"}, M::Table},
        ParseCase{"TableTextsAsTyped", {"--table", "--eps", " 1E-5 ", "--hmin=0.01"}, M::Table,
                  " 1E-5 ", "0.01"},
        // A value is taken as typed, also when it starts like an option or is empty.
        ParseCase{"NegativeAccuracy", {"--table", "--eps", "-1"}, M::Table, "-1"},
        ParseCase{"EmptyMinimumStep", {"--table", "--hmin", ""}, M::Table, "0,000001", ""},
        ParseCase{"Portrait", {"--portrait", "out.png"}, M::Portrait, "", "", "out.png"},
        ParseCase{"UnknownOption", {"--bogus"}, M::UsageError},
        ParseCase{"ToolkitOptionWhenTheToolkitHasHadItsTurn", {"-platform", "offscreen"},
                  M::UsageError},
        ParseCase{"StrayArgument", {"table"}, M::UsageError},
        ParseCase{"AccuracyWithoutTable", {"--eps", "0,001"}, M::UsageError},
        ParseCase{"MinimumStepWithoutTable", {"--hmin", "0,001"}, M::UsageError},
        ParseCase{"TableAndPortrait", {"--table", "--portrait", "out.png"}, M::UsageError},
        ParseCase{"MissingValue", {"--table", "--eps"}, M::UsageError},
        ParseCase{"EmptyFileName", {"--portrait", ""}, M::UsageError}),
    [](const ::testing::TestParamInfo<ParseCase>& Info) { return std::string(Info.param.Name); });

TEST(CommandLineBeforeTheToolkit, LeavesTheToolkitsOptionsToTheToolkit) {
    // Read before any display exists: the toolkit's options, with their values, mean the
    // windows, to be judged again once the toolkit has taken its own out.
    EXPECT_EQ(ParseCommandLine(ArgumentList({"-platform", "offscreen"}), true).Mode, M::Windows);
    // Forms without a separate value: one joined by "=", one a plain switch.
    EXPECT_EQ(ParseCommandLine(ArgumentList({"--style=fusion", "-reverse"}), true).Mode,
              M::Windows);
    // The program's own options, and unknown ones, are judged at once.
    EXPECT_EQ(ParseCommandLine(ArgumentList({"-platform", "offscreen", "--table"}), true).Mode,
              M::UsageError);
    EXPECT_EQ(ParseCommandLine(ArgumentList({"-platform", "x", "--bogus"}), true).Mode,
              M::UsageError);
    // A bare word is an error when it follows no toolkit option, although "offscreen" after
    // "-platform" is accepted above.
    EXPECT_EQ(ParseCommandLine(ArgumentList({"stray"}), true).Mode, M::UsageError);
    EXPECT_EQ(ParseCommandLine(ArgumentList({"--version"}), true).Mode, M::Version);
}

TEST(CommandLineTexts, HelpNamesTheProgramAndEveryOption) {
    const std::string Help = HelpText();
    // rfind from position 0 can match only at the very start, so this checks the beginning of the
    // text, not mere presence.
    EXPECT_EQ(Help.rfind("Usage: quorvane [options]", 0), 0u) << Help;
    for (const char* Option : {"--help", "--version", "--table", "--eps <TEXT>", "--hmin <TEXT>",
                               "--portrait <FILE.png>", "Exit status"})
        EXPECT_NE(Help.find(Option), std::string::npos) << Option;
    EXPECT_EQ(VersionText().rfind("Quorvane ", 0), 0u);
}

// The picture file against the window: the same click on the same background.
class PortraitPicture : public ::testing::Test {
protected:
    // The portrait window has to be shown before the test: its windowHandle, which receives the
    // click, exists only once the native window has been created.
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
    // The corner must still be plain background before the click. The mask drops the alpha byte of
    // QRgb, because the canvas gives its pixels without one.
    ASSERT_EQ(Form5->Canvas().Pixel(0, 0), Background & 0xFFFFFFu);
    // Sent to the QWindow and not to a widget, so Qt itself delivers the click to whatever lies
    // under the point.
    QTest::mouseClick(Form5->windowHandle(), Qt::LeftButton, {}, QPoint(315, 200));
    Pump();
    ASSERT_TRUE(ErrorBoxes().empty());

    const QImage Picture = PortraitImage(Background);
    ASSERT_EQ(Picture.size(), QSize(630, 423));
    // Counted over the whole picture and judged once, so a mismatch gives one failure and not up
    // to 630 * 423 = 266490 of them.
    int Different = 0, Drawn = 0;
    for (int Y = 0; Y < Picture.height(); ++Y) {
        for (int X = 0; X < Picture.width(); ++X) {
            // With the alpha byte masked off, an opaque red 0xFFFF0000 becomes 0xFF0000, the form
            // the canvas pixels have.
            const TColor InPicture = Picture.pixel(X, Y) & 0xFFFFFFu;
            if (InPicture != Form5->Canvas().Pixel(X, Y)) ++Different;
            if (InPicture != (Background & 0xFFFFFFu)) ++Drawn;
        }
    }
    EXPECT_EQ(Different, 0);
    // Two blank pictures would also agree in every pixel, so a fair number of pixels must differ
    // from the background.
    EXPECT_GT(Drawn, 1000);
}

// The three channels 1, 2 and 3 differ, so a picture that swapped red and blue or fell back on the
// button colour would fail.
TEST_F(PortraitPicture, IsDrawnOnTheBackgroundItIsGiven) {
    const QImage Picture = PortraitImage(qRgb(1, 2, 3));
    EXPECT_EQ(Picture.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(Picture.pixel(290, 253), qRgb(255, 0, 0));  // the starting state in y-z
}

}  // namespace
