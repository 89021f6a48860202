// F1 and the help window: it opens from each of the three windows, the example window's modal
// showing included; Escape and the close box hide it; it can be resized, is a frame with a name
// to assistive technology, and its page tells the system, the method and the separator.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <string>

#include "AppTesting.h"
#include "DecimalSeparator.h"
#include "GoldenValues.h"
#include "HelpText.h"
#include "HelpWindow.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

// The lookup goes by type over all top-level widgets and is made afresh on each call, so a test
// sees the window as soon as it exists. The result is null when none has been made. With two such
// windows the first one found would win, which is why the tests also compare pointers.
THelpWindow* HelpWindow() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Help = dynamic_cast<THelpWindow*>(W)) return Help;
    return nullptr;
}

// False both when there is no help window and when it is only hidden. A test that must tell the
// two apart keeps its own pointer to the window.
bool HelpShown() {
    return HelpWindow() && HelpWindow()->isVisible();
}

// The key is sent to Target itself, not to whatever holds the focus, so the caller picks the
// window under test by picking the widget.
void PressF1(QWidget* Target) {
    QTest::keyClick(Target, Qt::Key_F1);
}

class Help : public ::testing::Test {
protected:
    // Windows outlive a test because main creates them once for the whole run and Escape only
    // hides the help. Each test therefore starts by hiding them all and putting the comma back.
    void SetUp() override {
        HideAllWindows();
        SetDecimalSeparator(',');
        ClearErrorBoxes();
    }
    void TearDown() override {
        HideAllWindows();
        SetDecimalSeparator(',');
        // An error box recorded during a test fails it here, even where the test body never looks
        // at the boxes.
        EXPECT_TRUE(ErrorBoxes().empty());
    }
};

// The target is a function rather than a widget because main lets GoogleTest collect the
// parameters before it creates the forms. Form1 and Form5 can only be read once the test body
// runs.
struct FromWindow {
    const char* Name;
    std::function<QWidget*()> KeyTarget;  // where F1 is pressed, its window shown
};
PRINTED_BY_NAME(FromWindow)

class HelpFrom : public Help, public ::testing::WithParamInterface<FromWindow> {};

TEST_P(HelpFrom, F1OpensTheHelpWindowAndEscapeHidesIt) {
    // This call also shows the window that owns the target, so it has to come before the key
    // press.
    QWidget* Target = GetParam().KeyTarget();
    PressF1(Target);
    Pump();
    ASSERT_TRUE(HelpShown());
    THelpWindow* Window = HelpWindow();
    EXPECT_EQ(Window->windowTitle(), QString::fromUtf8("Справка"));
    EXPECT_EQ(Window->windowModality(), Qt::NonModal) << "shown from a window that is not modal";
    EXPECT_TRUE(Window->Browser()->toPlainText().contains(QString::fromUtf8("формулам Кутты")));
    // QPointer turns null when its object is destroyed. The check after Escape can thus tell a
    // hidden window from a deleted one without touching a dangling pointer, and the Pump in
    // between gives a deferred deletion the time to happen.
    QPointer<THelpWindow> Kept = Window;
    // Escape goes to the text view inside the window, so the test also covers the key getting from
    // the child to the window that has to hide.
    QTest::keyClick(Window->Browser(), Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(HelpShown());
    EXPECT_FALSE(Kept.isNull()) << "hidden, not destroyed";
}

// The two main window cases differ in kind: a button has little use for keys, while a list is a
// text editor that handles many itself and must still let F1 through. In the portrait case the
// window itself gets the key.
INSTANTIATE_TEST_SUITE_P(Windows, HelpFrom,
                         ::testing::Values(FromWindow{"MainWindowGo",
                                                      [] {
                                                          Form1->Show();
                                                          Pump();
                                                          return static_cast<QWidget*>(
                                                              Form1->BitBtn1);
                                                      }},
                                           FromWindow{"MainWindowList",
                                                      [] {
                                                          Form1->Show();
                                                          Pump();
                                                          return static_cast<QWidget*>(
                                                              Form1->Memo2);
                                                      }},
                                           FromWindow{"Portrait",
                                                      [] {
                                                          Form5->Show();
                                                          Pump();
                                                          return static_cast<QWidget*>(Form5);
                                                      }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// While the example window is shown modally the help is modal over it, so it takes input; once
// it is hidden the example window takes input again and closes as before.
TEST_F(Help, F1InTheModalExampleWindowShowsAHelpThatTakesInput) {
    Form1->Show();
    Pump();
    // The flags are set inside the modal action and checked after the modal showing has ended. All
    // start false, so an action that never ran fails the test too.
    bool ShownOverModal = false, ModalAboveExample = false, HiddenByEscape = false,
         ExampleModalAgain = false;
    // The action must be arranged before the example window is opened, because the opening call
    // below keeps control until that window closes. The ASSERT inside leaves only the lambda, not
    // the test.
    WhenModal([&](QWidget* Modal) {
        ASSERT_EQ(Modal, Form3);
        PressF1(Form3->Memo1);
        Pump();
        ShownOverModal = HelpShown();
        ModalAboveExample = QApplication::activeModalWidget() == HelpWindow();
        // Without a help window the key is skipped and the flags report the failure, where a null
        // pointer would end the whole test program.
        if (HelpWindow()) QTest::keyClick(HelpWindow()->Browser(), Qt::Key_Escape);
        Pump();
        HiddenByEscape = !HelpShown();
        ExampleModalAgain = QApplication::activeModalWidget() == Form3;
        // Closing the example window ends its modal showing, which lets the BitBtn4Click call
        // below return.
        Form3->Close();
    });
    Form1->BitBtn4Click(Form1->BitBtn4);
    EXPECT_TRUE(ShownOverModal);
    EXPECT_TRUE(ModalAboveExample);
    EXPECT_TRUE(HiddenByEscape);
    EXPECT_TRUE(ExampleModalAgain);
    EXPECT_FALSE(Form3->isVisible());
    // Shown again from the main window it blocks nothing.
    PressF1(Form1->BitBtn1);
    Pump();
    ASSERT_TRUE(HelpShown());
    // This may be the same window object that was modal a moment ago, so its modality has to be
    // chosen at each showing. One left over from the example window would fail here.
    EXPECT_EQ(HelpWindow()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Help, IsAResizableFrameWithANameAndItsCloseBoxHidesIt) {
    Form1->Show();
    PressF1(Form1->BitBtn1);
    Pump();
    ASSERT_TRUE(HelpShown());
    THelpWindow* Window = HelpWindow();
    // A window of fixed size has equal minimum and maximum sizes, so a difference means the user
    // can resize it in at least one direction.
    EXPECT_NE(Window->minimumSize(), Window->maximumSize());
    Window->resize(700, 300);
    Pump();
    EXPECT_EQ(Window->size(), QSize(700, 300));
    // The browser's geometry is in the window's coordinates, as rect() is, so after the resize
    // both must be 700 by 300 at the origin, with no margin around the text.
    EXPECT_EQ(Window->Browser()->geometry(), Window->rect()) << "the text fills the window";
    QAccessibleInterface* Access = QAccessible::queryAccessibleInterface(Window);
    ASSERT_NE(Access, nullptr);
    EXPECT_EQ(Access->role(), QAccessible::Window);
    EXPECT_EQ(Access->text(QAccessible::Name), QString::fromUtf8("Справка"));
    Window->close();
    Pump();
    EXPECT_FALSE(HelpShown());
    // F1 again shows the same window.
    PressF1(Form1->BitBtn1);
    Pump();
    // Equal pointers mean that the close box hid the window and F1 found it again, rather than
    // making a second one.
    EXPECT_EQ(HelpWindow(), Window);
    EXPECT_TRUE(HelpShown());
}

TEST_F(Help, ThePageFollowsTheSeparatorInForce) {
    Form1->Show();
    // The separator changes before F1 is pressed. A help window left by an earlier test may still
    // hold a page written with commas, so this passes only if the page is brought up to date when
    // it is shown.
    SetDecimalSeparator('.');
    PressF1(Form1->BitBtn1);
    Pump();
    ASSERT_TRUE(HelpShown());
    // Plain text drops the markup, so these phrases are written without tags, unlike those sought
    // in the page source in the HelpPageText test.
    const QString Text = HelpWindow()->Browser()->toPlainText();
    EXPECT_TRUE(Text.contains(QString::fromUtf8("y(0) = 0.2676"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QString::fromUtf8("сейчас это «.»")));
}

// Says holds the phrases that change with the separator; those expected under both separators
// stand in the test body.
struct PageCase {
    const char* Name;
    char Separator;
    std::vector<std::string> Says;
};
PRINTED_BY_NAME(PageCase)

class HelpPageText : public ::testing::TestWithParam<PageCase> {};

// What a user looks for: the real system and its start, that the headings are not it, the
// method and its two numbers, the windows and buttons, every command without windows, long
// runs, the separator.
TEST_P(HelpPageText, TellsWhatAUserNeeds) {
    // The page is made directly, with no window, and searched as markup. Tags such as sub and sup,
    // and the line break inside one phrase, are therefore part of what must match.
    const std::string Page = HelpPage(GetParam().Separator);
    for (const std::string& Said : GetParam().Says)
        EXPECT_NE(Page.find(Said), std::string::npos) << Said;
    // The first line of the y list, as the golden run gives it, with the separator in force.
    const std::string FirstLine = GetParam().Separator == '.'
                                      ? WithPoint(GoldenListLine("go.row.1", 'y'))
                                      : GoldenListLine("go.row.1", 'y');
    EXPECT_NE(Page.find(FirstLine), std::string::npos) << FirstLine;
    EXPECT_EQ(Page.find("{,}"), std::string::npos);
    // These are sought under both separators. The two box texts with their commas are among them,
    // so the page must quote them with a comma even when the point is in force.
    for (const char* Said : {"y′ = (w − 0",
                             "z′ = (w − 0",
                             "w′ = w − (y<sup>2</sup> + z<sup>2</sup> + w<sup>2</sup>)",
                             "«y`(x)=y y(0)=1»",
                             "надписи\nокна, оставленные как есть",
                             "из начала прохода, а не из результата",
                             "метод первого порядка",
                             "«Точность» × h/2 (допуск — на единицу длины полушага)",
                             "<code>quorvane --table</code>",
                             "<code>quorvane --portrait ФАЙЛ.png</code>",
                             "<code>quorvane --system ФАЙЛ</code> решает",
                             "<code>quorvane --eval ВЫРАЖЕНИЕ</code>",
                             "<code>quorvane --own-system ФАЙЛ</code>",
                             "кнопка «?»",
                             "формулам Кутты третьего порядка",
                             "k<sub>3</sub> = h·f(u − k<sub>1</sub> + 2k<sub>2</sub>)",
                             "(k<sub>1</sub> + 4k<sub>2</sub> + k<sub>3</sub>)/6",
                             "двойным пересчётом",
                             "При минимальном шаге 0",
                             "100 000 проходов",
                             "<b>Go!</b>",
                             "<b>Портрет</b>",
                             "<b>Помошь</b>",
                             "<b>Очистить</b>",
                             "<b>Выход</b>",
                             "Щелчок в окне",
                             "Двойной щелчок",
                             "«Отмена»",
                             "Закрытие главного окна",
                             "«0,000001» и «0,001»",
                             "F1"})
        EXPECT_NE(Page.find(Said), std::string::npos) << Said;
}

// The separators are spelled out as Comma and Point because GoogleTest allows only letters, digits
// and underscores in a case name. Each case carries the same numbers, such as 0.1/64 = 0.0015625,
// in its own notation.
INSTANTIATE_TEST_SUITE_P(
    Separators, HelpPageText,
    ::testing::Values(PageCase{"Comma",
                               ',',
                               {"y(0) = 0,2676, z(0) = 0,1442, w(0) = 0,5591", "сейчас это «,»",
                                "0,1/64 = 0,0015625", "--hmin 0,0000001"}},
                      PageCase{"Point",
                               '.',
                               {"y(0) = 0.2676, z(0) = 0.1442, w(0) = 0.5591", "сейчас это «.»",
                                "0.1/64 = 0.0015625", "--hmin 0.0000001"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
