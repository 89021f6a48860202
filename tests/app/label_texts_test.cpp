// The texts of the three windows, letter for letter as the program has always shown them (its
// misspellings and its headings included), and every label showing its whole text within its
// design size: no word is cut at the right edge and no wrapped row falls below the bottom; the
// headings at their design height.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "AppTesting.h"
#include "DecimalSeparator.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

// Windows of their own, as designed, whatever other tests have typed into the program's.
struct DesignedWindows {
    TForm1 Main;
    TForm3 Example;        // before its creation handler: the list's design text
    TForm3 FilledExample;  // after it, under a comma
    TForm5 Portrait;
    DesignedWindows() {
        SetDecimalSeparator(',');
        FilledExample.RunCreation();
    }
};

std::string Utf8(const QString& Text) {
    return Text.toStdString();
}

struct TextCase {
    const char* Name;
    std::function<std::string(DesignedWindows&)> Shown;
    const char* Text;
};

void PrintTo(const TextCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class WindowTexts : public ::testing::TestWithParam<TextCase> {
protected:
    void TearDown() override { SetDecimalSeparator(','); }
    std::unique_ptr<DesignedWindows> Designed = std::make_unique<DesignedWindows>();
};

// A "correction" of any of these (Помощь, Решение, the headings' real equations) changes what
// the program has always shown.
TEST_P(WindowTexts, AreKeptLetterForLetter) {
    EXPECT_EQ(GetParam().Shown(*Designed), GetParam().Text);
}

using W = DesignedWindows;
INSTANTIATE_TEST_SUITE_P(
    ThreeWindows, WindowTexts,
    ::testing::Values(
        TextCase{"MainCaption", [](W& F) { return F.Main.Caption(); },
                 "Метод Рунге-Кутты для системы дифф. уравнений"},
        TextCase{"Title", [](W& F) { return Utf8(F.Main.Label1->text()); },
                 "Решние задачи Коши для системы дифференциальных уравнений первого порядка "
                 "методом Рунге-Кутты 3-го порядка"},
        TextCase{"YHeading", [](W& F) { return Utf8(F.Main.Label2->text()); }, "y`(x)=y y(0)=1"},
        TextCase{"ZHeading", [](W& F) { return Utf8(F.Main.Label6->text()); }, "z`(x)=z z(0)=1"},
        TextCase{"WHeading", [](W& F) { return Utf8(F.Main.Label3->text()); }, "w`(x)=w w(0)=1"},
        TextCase{"AccuracyLabel", [](W& F) { return Utf8(F.Main.Label4->text()); }, "Точность:"},
        TextCase{"MinimumStepLabel", [](W& F) { return Utf8(F.Main.Label5->text()); }, "Мин. шаг:"},
        TextCase{"AccuracyText", [](W& F) { return F.Main.Edit1->Text(); }, "0,000001"},
        TextCase{"MinimumStepText", [](W& F) { return F.Main.Edit2->Text(); }, "0,001"},
        TextCase{"GoButton", [](W& F) { return Utf8(F.Main.BitBtn1->text()); }, "Go!"},
        TextCase{"PortraitButton", [](W& F) { return Utf8(F.Main.BitBtn2->text()); }, "Портрет"},
        TextCase{"HelpButton", [](W& F) { return Utf8(F.Main.BitBtn4->text()); }, "Помошь"},
        TextCase{"ClearButton", [](W& F) { return Utf8(F.Main.BitBtn5->text()); }, "Очистить"},
        TextCase{"ExitButton", [](W& F) { return Utf8(F.Main.BitBtn3->text()); }, "Выход"},
        TextCase{
            "ListsStartEmpty",
            [](W& F) { return F.Main.Memo1->Text() + F.Main.Memo2->Text() + F.Main.Memo3->Text(); },
            ""},
        TextCase{"ExampleCaption", [](W& F) { return F.Example.Caption(); }, "Пример"},
        TextCase{"ExampleHeading", [](W& F) { return Utf8(F.Example.Label6->text()); }, "exp(x)"},
        TextCase{"ExampleCloseButton", [](W& F) { return Utf8(F.Example.BitBtn1->text()); },
                 "Закрыть"},
        TextCase{"ExampleListDesignText", [](W& F) { return F.Example.Memo1->Text(); },
                 "Memo1\r\n"},
        TextCase{"ExampleFirstLine", [](W& F) { return LinesOf(F.FilledExample.Memo1).at(0); },
                 "exp(1)=2,71828182845905"},
        TextCase{"ExampleLastLine", [](W& F) { return LinesOf(F.FilledExample.Memo1).at(9); },
                 "exp(10)=22026,4657948067"},
        TextCase{"PortraitCaption", [](W& F) { return F.Portrait.Caption(); },
                 "Фазовый портрет системы"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct LabelCase {
    const char* Name;
    TLabel* (*Get)();
    int Rows;  // rows the text is designed to take
};

void PrintTo(const LabelCase& C, std::ostream* Out) {
    *Out << C.Name;
}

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

void PrintTo(const HeadingCase& C, std::ostream* Out) {
    *Out << C.Name;
}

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
