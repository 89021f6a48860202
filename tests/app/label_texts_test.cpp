// Every label shows its whole text within its design size: no word is cut at the right edge
// and no wrapped row falls below the bottom; the headings at their design height.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "Unit1.h"
#include "Unit3.h"

namespace {

struct LabelCase {
    const char* Name;
    TLabel* (*Get)();
    int Rows;  // rows the text is designed to take
};

void PrintTo(const LabelCase& C, std::ostream* Out) { *Out << C.Name; }

class DesignTexts : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DesignTexts, FitTheirLabels) {
    const TLabel* Label = GetParam().Get();
    const QFontMetrics Metrics(Label->font());
    const QString Text = Label->text();
    const QStringList Words = Label->wordWrap() ? Text.split(' ') : QStringList{Text};
    for (const QString& Word : Words)
        EXPECT_LE(Metrics.horizontalAdvance(Word), Label->width()) << Word.toStdString();
    const int Flags = Label->wordWrap() ? Qt::TextWordWrap : 0;
    const QRect Needed = Metrics.boundingRect(QRect(0, 0, Label->width(), 10000), Flags, Text);
    EXPECT_LE(Needed.height(), Label->height());
    EXPECT_EQ(Needed.height() / Metrics.lineSpacing(), GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesignTexts,
    ::testing::Values(LabelCase{"Title", [] { return Form1->Label1; }, 4},
                      LabelCase{"YHeading", [] { return Form1->Label2; }, 2},
                      LabelCase{"ZHeading", [] { return Form1->Label6; }, 2},
                      LabelCase{"WHeading", [] { return Form1->Label3; }, 2},
                      LabelCase{"Accuracy", [] { return Form1->Label4; }, 1},
                      LabelCase{"MinimumStep", [] { return Form1->Label5; }, 1},
                      LabelCase{"ExampleHeading", [] { return Form3->Label6; }, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct HeadingCase {
    const char* Name;
    TLabel* (*Get)();
    QRect Design;
};

void PrintTo(const HeadingCase& C, std::ostream* Out) { *Out << C.Name; }

class Headings : public ::testing::TestWithParam<HeadingCase> {};

// At 13 px a row of a list heading is wider than its design width: the label keeps its left
// edge, top and height and grows to the right just enough for its longer row.
TEST_P(Headings, TakeTheirDesignHeightAndGrowToTheRightForTheLongerRow) {
    const TLabel* Label = GetParam().Get();
    const QRect Design = GetParam().Design;
    EXPECT_EQ(Label->font().pixelSize(), 13);
    EXPECT_EQ(QFontInfo(Label->font()).pixelSize(), 13);
    const QFontMetrics Metrics(Label->font());
    int Longest = 0;
    for (const QString& Row : Label->text().split(' '))
        Longest = std::max(Longest, Metrics.horizontalAdvance(Row));
    const QRect Bounds = Label->DesignBounds();
    EXPECT_EQ(Bounds.topLeft(), Design.topLeft());
    EXPECT_EQ(Bounds.height(), Design.height());
    EXPECT_EQ(Bounds.width(), std::max(Design.width(), Longest));
    EXPECT_EQ(Label->geometry(), Bounds) << "the window is at its design size";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Headings,
    ::testing::Values(HeadingCase{"Y", [] { return Form1->Label2; }, QRect(72, 96, 39, 32)},
                      HeadingCase{"Z", [] { return Form1->Label6; }, QRect(232, 96, 37, 32)},
                      HeadingCase{"W", [] { return Form1->Label3; }, QRect(392, 96, 43, 32)},
                      HeadingCase{"Exp", [] { return Form3->Label6; }, QRect(74, 16, 36, 16)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HeadingWidths, TheListHeadingsOutgrowTheirDesignWidthAndExpDoesNot) {
    EXPECT_GT(Form1->Label2->width(), 39);
    EXPECT_GT(Form1->Label6->width(), 37);
    EXPECT_GT(Form1->Label3->width(), 43);
    EXPECT_EQ(Form3->Label6->width(), 36);
}

}  // namespace
