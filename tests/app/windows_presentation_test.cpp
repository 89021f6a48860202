// How the three windows present themselves: which lines of a default Go! and of the example
// list wrap, what assistive technology is told, the icon, and the first placement.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "MainWindowFixture.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

// Lays out every line of the list at its width (the list itself lays out only what shows) and
// checks that a line takes more than one row exactly when it is wider than the room inside;
// gives the lines that wrap.
std::vector<std::string> WrappedLines(TMemo* Memo, const char* Name, int Lines) {
    QTextDocument* Document = Memo->document();
    const qreal Room = Memo->viewport()->width() - 2 * Document->documentMargin();
    const QFontMetricsF Metrics(Memo->font());
    std::vector<std::string> Wrapped;
    int Seen = 0;
    for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next()) {
        if (Block.text().isEmpty()) continue;
        ++Seen;
        Document->documentLayout()->blockBoundingRect(Block);
        const bool Wider = Metrics.horizontalAdvance(Block.text()) > Room;
        const int Rows = Block.layout()->lineCount();
        EXPECT_EQ(Rows, Wider ? 2 : 1) << Name << ": " << Block.text().toStdString();
        if (Rows > 1) Wrapped.push_back(Block.text().toStdString());
    }
    EXPECT_EQ(Seen, Lines) << Name;
    ::testing::Test::RecordProperty(std::string(Name) + " font",
                                    QFontInfo(Memo->font()).family().toStdString() + " " +
                                        std::to_string(QFontInfo(Memo->font()).pixelSize()) +
                                        " px");
    return Wrapped;
}

// The numbers of the wrapped lines, "20 39" for y(20) and y(39).
std::string Numbers(const std::vector<std::string>& Lines) {
    std::string Result;
    for (const std::string& Line : Lines) {
        const auto Open = Line.find('('), Close = Line.find(')');
        Result += (Result.empty() ? "" : " ") + Line.substr(Open + 1, Close - Open - 1);
    }
    return Result;
}

TEST_F(MainWindow, TheLinesOfADefaultRunWiderThanTheirListWrap) {
    Go();
    // In the dialog face the negative values below 0,1 in magnitude (26 characters) are wider
    // than the 161 px lists, and the widest values of the 155 px list too.
    EXPECT_EQ(Numbers(WrappedLines(Form1->Memo1, "y list", 101)), "20 39 48 64 67");
    EXPECT_EQ(Numbers(WrappedLines(Form1->Memo2, "z list", 101)), "12 37 53 56 81 97 100");
    EXPECT_EQ(Numbers(WrappedLines(Form1->Memo3, "w list", 101)), "100 101");
}

class ExampleList : public ::testing::Test {
protected:
    void TearDown() override { HideAllWindows(); }
};

TEST_F(ExampleList, OnlyTheWidestLineWrapsAndTheFirstShowingStartsAtTheTop) {
    Form3->Show();
    Pump();
    EXPECT_EQ(Numbers(WrappedLines(Form3->Memo1, "example list", 10)), "10");
    // All twelve lines fit, so nothing is scrolled away.
    EXPECT_EQ(Form3->Memo1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Form3->Memo1->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
}

QAccessibleInterface* Of(QObject* Object) {
    return QAccessible::queryAccessibleInterface(Object);
}

TEST(WindowsForAssistiveTechnology, TheMainAndPortraitWindowsAreFramesTheExampleADialog) {
    EXPECT_EQ(Of(Form1)->role(), QAccessible::Window);
    EXPECT_EQ(Of(Form5)->role(), QAccessible::Window);
    EXPECT_EQ(Of(Form3)->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(Form3)->text(QAccessible::Name), QString::fromUtf8("Пример"));
}

TEST(WindowsForAssistiveTechnology, TheExampleWindowIsModalWhileHelpShowsIt) {
    bool ModalInside = false;
    WhenModal([&](QWidget* Modal) {
        ModalInside = Of(Form3)->state().modal;
        Modal->close();
    });
    Form1->Show();
    Form1->BitBtn4->click();
    EXPECT_TRUE(ModalInside);
    EXPECT_FALSE(Of(Form3)->state().modal);
    HideAllWindows();
}

TEST(WindowsForAssistiveTechnology, TheMainWindowListsNoUnnamedChild) {
    QAccessibleInterface* Window = Of(Form1);
    // Sixteen controls, the two bevels left out.
    EXPECT_EQ(Window->childCount(), 16);
    for (int I = 0; I < Window->childCount(); ++I) {
        QAccessibleInterface* Child = Window->child(I);
        EXPECT_FALSE(Child->text(QAccessible::Name).isEmpty()) << "child " << I;
        EXPECT_NE(Child->role(), QAccessible::Border) << "child " << I;
    }
}

TEST(WindowsForAssistiveTechnology, ThePortraitWindowSaysWhatItShowsAndHowItIsUsed) {
    const QString Description = Of(Form5)->text(QAccessible::Description);
    for (const char* Part : {"Фазовый портрет", "проекци", "y-z", "w-y", "w-z", "Щелчок", "рисует",
                             "двойной щелчок", "закрывает"})
        EXPECT_TRUE(Description.contains(QString::fromUtf8(Part), Qt::CaseInsensitive)) << Part;
}

TEST(WindowIcons, EveryWindowCarriesTheProgramsIcon) {
    const QImage Icon = QImage(":/pictures/icon.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Icon.isNull());
    for (TForm* Form :
         {static_cast<TForm*>(Form1), static_cast<TForm*>(Form3), static_cast<TForm*>(Form5)}) {
        const QImage Shown =
            Form->windowIcon().pixmap(Icon.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(Shown, Icon) << Form->Caption();
    }
}

// The first placement of each window on the screen the tests run on. ctest also runs these on a
// 1280 x 1024 screen at scale 1, where every window keeps its design or centred position
// exactly, and at scale 2, where the same screen is 640 x 512 in the windows' own pixels.
struct PlacementCase {
    const char* Name;
    TForm* (*Get)();
    bool Centred;
    QPoint Designed;  // the design position of a window that is not centred
    QPoint On1280;    // on the 1280 x 1024 screen at scale 1
    QPoint AtScale2;  // on the same screen at scale 2
};
PRINTED_BY_NAME(PlacementCase)

class FirstPlacement : public ::testing::TestWithParam<PlacementCase> {
protected:
    void TearDown() override { HideAllWindows(); }
};

TEST_P(FirstPlacement, IsTheDesignWhereItFitsAndMovedOnlyAsFarAsNeededElsewhere) {
    const PlacementCase& C = GetParam();
    TForm* Form = C.Get();
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Area = Screen->availableGeometry();
    const QSize Outer = Form->OuterSize();
    const QPoint Wanted = C.Centred ? Screen->geometry().topLeft() +
                                          TForm::ScreenCentre(Screen->geometry().size(), Outer)
                                    : C.Designed;
    if (!Form->isVisible()) Form->Show();  // the portrait window was placed at its creation
    Pump();
    const QPoint At = Form->pos();
    EXPECT_TRUE(Area.contains(QRect(At, Outer))) << "at " << At.x() << ", " << At.y();
    // On each axis: where the window fits it keeps its place, otherwise it touches the far edge.
    if (Wanted.x() >= Area.left() && Wanted.x() + Outer.width() <= Area.left() + Area.width()) {
        EXPECT_EQ(At.x(), Wanted.x());
    } else {
        EXPECT_EQ(At.x() + Outer.width(), Area.left() + Area.width());
    }
    if (Wanted.y() >= Area.top() && Wanted.y() + Outer.height() <= Area.top() + Area.height()) {
        EXPECT_EQ(At.y(), Wanted.y());
    } else {
        EXPECT_EQ(At.y() + Outer.height(), Area.top() + Area.height());
    }

    const QSize ScreenSize = Screen->geometry().size();
    if (ScreenSize == QSize(1280, 1024)) {
        EXPECT_EQ(At, C.On1280);
    } else if (ScreenSize == QSize(640, 512)) {
        EXPECT_EQ(At, C.AtScale2);
    }
    RecordProperty("screen",
                   std::to_string(ScreenSize.width()) + "x" + std::to_string(ScreenSize.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FirstPlacement,
    ::testing::Values(
        // 621 x 373 with its frame: ((1280 - 621) / 2, (1024 - 373) / 2).
        PlacementCase{
            "Main", [] { return static_cast<TForm*>(Form1); }, true, {}, {329, 325}, {9, 69}},
        // 190 x 330 with its frame: past the right and bottom edges of 640 x 512.
        PlacementCase{"Example",
                      [] { return static_cast<TForm*>(Form3); },
                      false,
                      {598, 195},
                      {598, 195},
                      {450, 182}},
        // 636 x 445 with its frame.
        PlacementCase{
            "Portrait", [] { return static_cast<TForm*>(Form5); }, true, {}, {322, 289}, {2, 33}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
