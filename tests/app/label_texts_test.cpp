// Every label shows its whole text within its design size: no word is cut at the right edge
// and no wrapped row falls below the bottom.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>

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

}  // namespace
