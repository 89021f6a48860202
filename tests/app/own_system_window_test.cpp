// The own-system window through its controls, found by the names assistive technology reads:
// how it opens, the built-in system giving the main window's lines, an error marked and fixed,
// the schemes, the table as the command line prints it (x0's row first), the plots, saving and
// opening, the question before unsaved changes go; a long run and the study on their threads,
// cancelled every way, the window painting meanwhile, and closed during a run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLogValueAxis>
#include <QXmlStreamReader>
#include <set>
#include <utility>
#include <vector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppTesting.h"
#include "Application.h"
#include "DecimalSeparator.h"
#include "GoLines.h"
#include "Help.h"
#include "HelpText.h"
#include "HelpWindow.h"
#include "LanguageError.h"
#include "LineNumberEditor.h"
#include "OwnPlotTexts.h"
#include "OwnFaultText.h"
#include "OwnPlots.h"
#include "OwnSystemOpen.h"
#include "OwnSystemTexts.h"
#include "ProgressText.h"
#include "OwnSystemWindow.h"
#include "PlotPasses.h"
#include "PlotTicks.h"
#include "PlotView.h"
#include "RealToText.h"
#include "SystemTableText.h"
#include "SystemCommand.h"
#include "SystemText.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

QString Q(const char* Text) {
    return QString::fromUtf8(Text);
}
std::string S(const QString& Text) {
    return Text.toStdString();
}

// Searches the whole tree below Root and returns the first widget of class W whose accessible name
// matches exactly. A miss is recorded as a failure before null is returned, so the log names the
// control even if the caller then uses the null.
template <class W>
W* Named(QWidget* Root, const char* Name) {
    for (W* Widget : Root->findChildren<W*>())
        if (Widget->accessibleName() == Q(Name)) return Widget;
    ADD_FAILURE() << "no control named " << Name;
    return nullptr;
}

// Menu entries are looked up by their exact text among the actions below Window; a miss is
// recorded and gives null, as in Named.
QAction* MenuItem(QWidget* Window, const char* Text) {
    for (QAction* A : Window->findChildren<QAction*>())
        if (A->text() == Q(Text)) return A;
    ADD_FAILURE() << "no menu item " << Text;
    return nullptr;
}

// Runs Action on the next modal window of class T once it is up (another modal window, such as
// a progress window, is let be); gives up with a failure after TimeoutMs, hiding it.
template <class T>
void WhenModalOf(std::function<void(T*)> Action, int TimeoutMs = 10000) {
    // Both objects live on the heap because they outlast this call: it returns at once, the caller
    // then opens the modal window, and the timer fires from that window's own event loop.
    auto* Poll = new QTimer();
    auto* Clock = new QElapsedTimer();
    Clock->start();
    // The captures are by value, since the locals and parameters of the call are gone by the time
    // the timer fires.
    QObject::connect(Poll, &QTimer::timeout, [Poll, Clock, Action, TimeoutMs] {
        auto* Modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (Modal && Modal->isVisible()) {
            // The timer stops before Action runs. Action may let events through, and a further
            // tick would find the same window and run Action a second time.
            Poll->stop();
            Action(Modal);
        } else if (Clock->elapsed() > TimeoutMs) {
            Poll->stop();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " within " << TimeoutMs
                          << " ms";
            // Hiding the other modal window ends its nested loop, so the caller gets control back
            // and the test fails instead of hanging.
            if (QWidget* Other = QApplication::activeModalWidget()) Other->hide();
        } else {
            // Neither found nor timed out: timer and clock are kept for the next tick, and the
            // cleanup below is skipped.
            return;
        }
        delete Clock;
        // This code runs inside the timer's own signal, so deleting the timer directly would
        // destroy the sender and this lambda while both are in use.
        Poll->deleteLater();
    });
    Poll->start(10);
}

// The next file dialog picks FileName.
void PickFile(const QString& FileName) {
    // The hook serves one request and then clears itself, so TearDown can tell from a hook still
    // set that no file name was asked for. Set it before the action that opens the dialog.
    TOwnSystemWindow::FileNameHook = [FileName](bool, const QString&) {
        // Copied first, because clearing the hook also destroys the captured FileName.
        const QString Picked = FileName;
        TOwnSystemWindow::FileNameHook = nullptr;  // destroys this very function
        return Picked;
    };
}

// The question box that comes up next is answered with Button.
void Answer(QMessageBox::StandardButton Button, std::function<void()> Then = {}) {
    // Call this before the action that raises the question, since that action waits inside the box
    // until it is answered. Then runs while the box is still up, before the click lets the action
    // go on.
    WhenModalOf<QMessageBox>([Button, Then](QMessageBox* Box) {
        EXPECT_EQ(Box->text(), Q(OwnUnsavedQuestion));
        if (Then) Then();
        Box->button(Button)->click();
    });
}

// Reads the raw bytes without line end translation, so comparisons cover the line ends too. A file
// that cannot be opened is a failure and gives an empty string.
std::string FileText(const QString& FileName) {
    QFile In(FileName);
    EXPECT_TRUE(In.open(QIODevice::ReadOnly)) << FileName.toStdString();
    return In.readAll().toStdString();
}

// What the command line prints for the system file System, with the errors and the statistics
// the window's table shows.
std::string CommandLineTable(const QString& System) {
    SystemOptions Options;
    Options.File = System.toStdString();
    Options.Errors = true;
    Options.Stats = true;
    std::FILE* Out = std::tmpfile();
    std::FILE* Errors = std::tmpfile();
    EXPECT_EQ(RunSystemCommand(Options, Out, Errors), 0);
    std::string Printed(static_cast<std::size_t>(std::ftell(Out)), '\0');
    std::rewind(Out);
    EXPECT_EQ(std::fread(Printed.data(), 1, Printed.size(), Out), Printed.size());
    std::fclose(Out);
    std::fclose(Errors);
    return Printed;
}

// Asks a widget for a repaint every 20 ms from its making until Stop(), and counts the paints
// that came and the longest time between two of them: while they keep coming, the window's
// thread is free. Clock runs from the making too, for the test's own times.
struct RepaintProbe : QObject {
    QWidget* Area;
    QTimer Ask;
    QElapsedTimer Clock;
    qint64 Last = -1, LongestGap = 0;
    int Paints = 0;
    explicit RepaintProbe(QWidget* Watched) : Area(Watched) {
        Area->installEventFilter(this);
        QObject::connect(&Ask, &QTimer::timeout, Area, [this] { Area->update(); });
        Ask.start(20);
        Clock.start();
    }
    ~RepaintProbe() override { Stop(); }
    void Stop() {
        Area->removeEventFilter(this);
        Ask.stop();
    }
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) {
            const qint64 Now = Clock.elapsed();
            if (Last >= 0) LongestGap = std::max(LongestGap, Now - Last);
            Last = Now;
            ++Paints;
        }
        return false;
    }
};

class OwnSystem : public ::testing::Test {
protected:
    // Runs once for each suite using it: OwnSystemFrom inherits it and so gets a settings folder
    // of its own, created after the previous one was deleted.
    static void SetUpTestSuite() {
        Settings_ = new QTemporaryDir();
        // The last file is remembered here, not in the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings_->path());
    }
    static void TearDownTestSuite() {
        delete Settings_;
        Settings_ = nullptr;
    }

    void SetUp() override {
        HideAllWindows();
        SetDecimalSeparator(',');
        ClearErrorBoxes();
        ShowOwnSystemWindow();
        W = OwnSystemWindow();
        ASSERT_NE(W, nullptr);
        // Every test starts from the first text, saved or not.
        W->findChild<TLineNumberEditor*>()->document()->setModified(false);
        Editor()->setPlainText(Q(OwnStartText));
        Editor()->document()->setModified(false);
        Box(OwnEpsLabel)->setText("0,000001");
        Box(OwnHMinLabel)->setText("0,001");
        Scheme()->setCurrentIndex(0);
        Prove()->setChecked(false);
        Pump();
    }
    void TearDown() override {
        EXPECT_FALSE(TOwnSystemWindow::FileNameHook) << "a file name was never asked for";
        TOwnSystemWindow::FileNameHook = nullptr;
        if (W) Editor()->document()->setModified(false);
        HideAllWindows();
        EXPECT_TRUE(ErrorBoxes().empty());
    }

    TLineNumberEditor* Editor() const { return Named<TLineNumberEditor>(W, OwnEditorName); }
    QLineEdit* Box(const char* Label) const { return Named<QLineEdit>(W, Label); }
    QComboBox* Scheme() const { return Named<QComboBox>(W, OwnSchemeLabel); }
    QLabel* Message() const { return Named<QLabel>(W, OwnMessageName); }
    QCheckBox* Prove() const { return Named<QCheckBox>(W, OwnProveLabel); }
    QTableView* Table() const { return Named<QTableView>(W, OwnTableName); }
    // Решить, then the run's end awaited (the window's own loop runs meanwhile).
    void Solve() const {
        QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
        WaitForTheEnd();
    }
    void WaitForTheEnd() const {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !W->Running(); }, 120000));
        Pump();
    }
    std::string Cell(int Row, int Column) const {
        return Table()->model()->index(Row, Column).data().toString().toStdString();
    }
    // x, the rows' header.
    std::string X(int Row) const {
        return Table()->model()->headerData(Row, Qt::Vertical).toString().toStdString();
    }
    std::string Header(int Column) const {
        return Table()->model()->headerData(Column, Qt::Horizontal).toString().toStdString();
    }
    // A run long enough to watch: the built-in system with the main window's scheme and a
    // minimum step of 0,000005, 16 million passes over [0, 101].
    void MakeALongRun() const {
        Box(OwnHMinLabel)->setText("0,000005");
        SelectScheme(OwnSchemeFromStart);
    }
    // A table of 100 001 points (some ten megabytes) solved and its system saved as System;
    // what the command line prints for it.
    std::string SolveABigTable(const QString& System) const {
        Box(OwnToLabel)->setText("20");
        Box(OwnEveryLabel)->setText("0,0002");
        W->show();
        Solve();
        EXPECT_EQ(Table()->model()->rowCount(), 100'001);
        PickFile(System);
        MenuItem(W, OwnSaveAsItem)->trigger();
        return CommandLineTable(System);
    }
    void SelectScheme(const char* Name) const {
        Scheme()->setCurrentIndex(Scheme()->findText(Q(Name)));
        ASSERT_EQ(Scheme()->currentText(), Q(Name));
    }

    TOwnSystemWindow* W = nullptr;
    // A fresh folder for each test, removed together with the fixture object, so saved files do
    // not carry over.
    QTemporaryDir Files;
    static QTemporaryDir* Settings_;
};
QTemporaryDir* OwnSystem::Settings_ = nullptr;

// Window is a function and not a pointer because the parameters are built when tests are
// registered, while the forms may be created or replaced before the test runs.
struct OpenedFrom {
    const char* Name;
    std::function<QWidget*()> Window;
};
PRINTED_BY_NAME(OpenedFrom)

class OwnSystemFrom : public OwnSystem, public ::testing::WithParamInterface<OpenedFrom> {};

TEST_P(OwnSystemFrom, CtrlLShowsTheWindow) {
    // SetUp has left the own-system window open. Were it not hidden first, the final visibility
    // check would pass without the shortcut doing anything.
    HideAllWindows();
    QWidget* From = GetParam().Window();
    From->show();
    // A window's shortcuts respond while it is the active window, so it is activated before the
    // key is sent.
    From->activateWindow();
    Pump();
    ASSERT_FALSE(W->isVisible());
    QTest::keyClick(From, Qt::Key_L, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(W->isVisible());
    EXPECT_EQ(OwnSystemWindow(), W);  // one window for the program
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OwnSystemFrom,
    ::testing::Values(OpenedFrom{"Main", [] { return static_cast<QWidget*>(Form1); }},
                      OpenedFrom{"Example", [] { return static_cast<QWidget*>(Form3); }},
                      OpenedFrom{"Portrait", [] { return static_cast<QWidget*>(Form5); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OwnSystem, TheHelpPageLinksToTheWindow) {
    HideAllWindows();
    ShowHelp();
    // ShowHelp hands back no window, so the help window is picked out of the top-level widgets by
    // its type.
    THelpWindow* Help = nullptr;
    for (QWidget* Top : QApplication::topLevelWidgets())
        if (auto* H = dynamic_cast<THelpWindow*>(Top)) Help = H;
    ASSERT_NE(Help, nullptr);
    EXPECT_NE(HelpPage(',').find(std::string("href=\"") + OwnSystemLink + "\""), std::string::npos);
    // The signal is emitted directly, which tests the handling of the link without depending on
    // where the page's layout puts it.
    emit Help->Browser()->anchorClicked(QUrl(Q(OwnSystemLink)));
    Pump();
    EXPECT_TRUE(W->isVisible());
}

// The first text with the main window's scheme, accuracy and minimum step gives the main
// window's 303 lines, and the very same extended values.
TEST_F(OwnSystem, BuiltInSystemWithTheMainWindowsSchemeGivesTheMainWindowsLines) {
    Form1->Edit1->SetText("0,000001");
    Form1->Edit2->SetText("0,001");
    Form1->BitBtn1->click();
    Pump();
    SelectScheme(OwnSchemeFromStart);
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 102);  // x0, then the main window's n = 1 ... 101
    ASSERT_EQ(Header(0), "y");
    ASSERT_EQ(Header(2), "z");
    ASSERT_EQ(Header(4), "w");
    const TMemo* Lists[] = {Form1->Memo1, Form1->Memo2, Form1->Memo3};
    const char* Letters[] = {"y", "z", "w"};
    for (int N = 1; N <= 101; ++N) {
        EXPECT_EQ(X(N), std::to_string(N));
        for (int V = 0; V < 3; ++V)
            EXPECT_EQ(std::string(Letters[V]) + "(" + std::to_string(N) + ")=" + Cell(N, 2 * V),
                      Lists[V]->Line(N - 1))
                << "line " << N;
    }
    PassWatch Watch;
    RunGoLines("0,000001", "0,001", Watch, [&](int N, const IntervalLines&, const SystemState& S) {
        const Extended* Row = W->Results().Row(static_cast<std::size_t>(N));
        const Extended Fixed[] = {S.Y, S.Z, S.W};
        for (int V = 0; V < 3; ++V)
            EXPECT_EQ(std::memcmp(&Row[V], &Fixed[V], 10), 0) << Letters[V] << "(" << N << ")";
    });
    EXPECT_EQ(Message()->text(), Q(OwnTextReads));
    std::printf("Решить to the table and plots drawn: %.1f ms\n", W->LastSolveMs());
}

TEST_F(OwnSystem, AnErrorIsMarkedWithItsPlaceThenTheFixedSystemSolves) {
    Editor()->selectAll();
    Editor()->setFocus();
    QTest::keyClicks(Editor(), "u' = -u*(1 + ");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "u(0) = 1");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "to = 2");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "every = 0.5");
    // The boxes follow the settings typed.
    EXPECT_EQ(Box(OwnToLabel)->text(), "2");
    EXPECT_EQ(Box(OwnEveryLabel)->text(), "0,5");
    Solve();
    int Line = 0, Column = 0;
    std::string Text;
    try {
        ReadSystem(Editor()->toPlainText().toStdString());
    } catch (const ELanguageError& E) {
        Line = E.Line();
        Column = E.Column();
        Text = E.Text();
    }
    ASSERT_EQ(Line, 1);
    EXPECT_EQ(Message()->text().toStdString(), OwnErrorMessage(Line, Column, Text));
    EXPECT_EQ(Editor()->MarkedLine(), 1);
    EXPECT_EQ(Editor()->textCursor().blockNumber(), 0);
    EXPECT_EQ(Editor()->textCursor().positionInBlock(), Column - 1);
    EXPECT_EQ(W->focusWidget(), Editor());

    QTextCursor End(Editor()->document()->findBlockByNumber(0));
    End.movePosition(QTextCursor::EndOfBlock);
    Editor()->setTextCursor(End);
    QTest::keyClicks(Editor(), "u)");
    EXPECT_EQ(Editor()->MarkedLine(), 0);
    Solve();
    EXPECT_EQ(Message()->text(), Q(OwnTextReads));
    ASSERT_EQ(Table()->model()->rowCount(), 5);
    EXPECT_EQ(Header(0), "u");
    EXPECT_EQ(Header(1), OwnDigitsHeader("u"));
    const char* Xs[] = {"0", "0,5", "1", "1,5", "2"};
    for (int K = 0; K < 5; ++K) EXPECT_EQ(X(K), Xs[K]);
    // x0's row: u(0) as typed, exact, and no interval before it.
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "15");
    EXPECT_EQ(Table()->model()->index(0, 1).data(Qt::ToolTipRole).toString(),
              Q(OwnStartValueTooltip));
    EXPECT_EQ(Cell(0, 2), "0");
    EXPECT_EQ(Cell(0, 5), "");
    EXPECT_NE(Cell(1, 5), "");
    // u = 1 / (2 e^x - 1)
    std::string U2 = Cell(4, 0);
    U2.replace(U2.find(','), 1, ".");
    EXPECT_NEAR(std::stod(U2), 1 / (2 * std::exp(2.0) - 1), 1e-4);
    const QModelIndex Digits = Table()->model()->index(4, 1);
    EXPECT_NE(Digits.data().toString(), "?");
    EXPECT_TRUE(Digits.data(Qt::ToolTipRole).toString().startsWith("Оценка погрешности: "));
    EXPECT_EQ(Header(2), OwnPassesHeader);
}

// A fault at run time is named as the command line names it, with the x where it arose and
// its equation, the rows before it kept, and its operation marked in the text.
TEST_F(OwnSystem, AFaultAtRunTimeIsNamedAtItsXAndMarkedAtItsOperation) {
    Editor()->setPlainText("u' = 1\nv' = 1/(x - 0.5)\nu(0) = 0\nv(0) = 0\nto = 1\nevery = 0.25\n");
    Solve();
    const std::string Shown = Message()->text().toStdString();
    EXPECT_NE(Shown.find("деление на ноль при x = 0,5 (уравнение для v)"), std::string::npos)
        << Shown;
    EXPECT_EQ(Table()->model()->rowCount(), 2);  // x0 and 0,25; the fault on the way to 0,5
    EXPECT_EQ(Editor()->MarkedLine(), 2);
}

// A run whose last interval ended stuck at the minimum step with the values growing keeps its
// rows and says the command line's warning; a run that only reached the minimum step says none.
TEST_F(OwnSystem, AnIntervalEndingStuckAtTheMinimumStepIsSaidTheRowsKept) {
    Editor()->setPlainText("y' = y^2\ny(0) = 1\nto = 1\n");
    Solve();
    EXPECT_EQ(Message()->text().toStdString(), OwnStuckText(1)) << Message()->text().toStdString();
    EXPECT_EQ(Table()->model()->rowCount(), 2);
    Editor()->setPlainText("y' = -y\ny(0) = 1\nto = 1\nhmin = 0.1\n");
    Solve();
    EXPECT_EQ(Message()->text().toStdString().find("точность не достигнута"), std::string::npos)
        << Message()->text().toStdString();
    EXPECT_EQ(Table()->model()->rowCount(), 2);
}

TEST_F(OwnSystem, ABoxThatIsNoNumberIsNamedAndFocused) {
    Box(OwnEpsLabel)->setText("abc");
    Solve();
    EXPECT_TRUE(Message()->text().startsWith(Q(OwnEpsLabel)));
    EXPECT_EQ(W->focusWidget(), Box(OwnEpsLabel));
    Box(OwnEpsLabel)->setText("0,000001");
    Box(OwnEveryLabel)->setText("0");  // an output step of 0: the box of every, not of to
    Solve();
    EXPECT_TRUE(Message()->text().startsWith(Q(OwnEveryLabel))) << Message()->text().toStdString();
    EXPECT_EQ(W->focusWidget(), Box(OwnEveryLabel));
}

TEST_F(OwnSystem, TheSchemeChangesTheValuesAndIsWrittenIntoTheText) {
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 102);
    const std::string FromHalf = Cell(101, 0);
    EXPECT_EQ(Editor()->toPlainText().toStdString(), OwnStartText);  // the boxes agreed with it
    SelectScheme(OwnSchemeFromStart);
    Solve();
    EXPECT_NE(Cell(101, 0), FromHalf);
    EXPECT_TRUE(Editor()->toPlainText().endsWith("method = from-start\n"));
    SelectScheme(OwnSchemeFromHalf);
    Solve();
    EXPECT_EQ(Cell(101, 0), FromHalf);
    EXPECT_TRUE(Editor()->toPlainText().endsWith("method = from-half\n"));
}

// Each scheme's name is shown whole in the box, not cut at its edge (the window's first size on a
// 1280 x 1024 screen is the test app_own_fit_1280x1024).
TEST_F(OwnSystem, TheSchemeBoxShowsEveryItemWhole) {
    W->show();
    Pump();
    QComboBox* Box = Scheme();
    const QFontMetrics Metrics = Box->fontMetrics();
    for (int I = 0; I < Box->count(); ++I) {
        QStyleOptionComboBox Option;
        Option.initFrom(Box);
        Option.frame = Box->hasFrame();
        Option.currentText = Box->itemText(I);
        const QRect Field = Box->style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                         QStyle::SC_ComboBoxEditField, Box);
        EXPECT_LE(Metrics.horizontalAdvance(Box->itemText(I)), Field.width())
            << S(Box->itemText(I));
    }
}

TEST_F(OwnSystem, TheSavedTableIsWhatTheCommandLinePrints) {
    Box(OwnToLabel)->setText("20");
    Solve();
    const QString System = Files.filePath("system.txt");
    const QString Csv = Files.filePath("table.csv");
    PickFile(System);
    MenuItem(W, OwnSaveAsItem)->trigger();
    PickFile(Csv);
    QTest::mouseClick(Named<QPushButton>(W, OwnSaveTableButton), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 20000));
    const std::string Printed = CommandLineTable(System);
    EXPECT_EQ(FileText(Csv), Printed);
    EXPECT_EQ(std::count(Printed.begin(), Printed.end(), '\n'), 22);  // header, x0, 1 ... 20
    EXPECT_EQ(Named<QLabel>(W, OwnSaveTableButton)->text(),
              QString::fromStdString(OwnTableSaved(S(Csv))));
}

// A big table is made and written on a thread of its own: the window repaints all along, the
// line under the results says the save is under way and then that it is done, and a second
// save meanwhile is not started; the file is the command line's table.
TEST_F(OwnSystem, ABigTableIsSavedWhileTheWindowRepaints) {
    const QString Csv = Files.filePath("table.csv");
    const QString Second = Files.filePath("second.csv");
    const std::string Printed = SolveABigTable(Files.filePath("system.txt"));
    auto* Status = Named<QLabel>(W, OwnSaveTableButton);
    auto* Button = Named<QPushButton>(W, OwnSaveTableButton);

    W->findChild<QTabWidget*>()->setCurrentIndex(0);
    RepaintProbe Watch(Table()->viewport());
    PickFile(Csv);
    QTest::mouseClick(Button, Qt::LeftButton);
    const qint64 Returned = Watch.Clock.elapsed();
    EXPECT_TRUE(W->SavingTable());
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_EQ(Status->text(), QString::fromStdString(OwnTableSaving(S(Csv))));
    W->SaveTableInBackground(Second);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 60000));
    const qint64 Saved = Watch.Clock.elapsed();
    Pump();
    Watch.Stop();
    std::printf(
        "the click returned in %lld ms, the save took %lld ms: %d repaints meanwhile, "
        "the longest gap %lld ms\n",
        static_cast<long long>(Returned), static_cast<long long>(Saved), Watch.Paints,
        static_cast<long long>(Watch.LongestGap));
    EXPECT_LT(Returned, 100);
    EXPECT_GE(Watch.Paints, Saved / 100);
    EXPECT_LT(Watch.LongestGap, 100);
    EXPECT_TRUE(Button->isEnabled());
    EXPECT_EQ(Status->text(), QString::fromStdString(OwnTableSaved(S(Csv))));
    EXPECT_FALSE(QFile::exists(Second));
    EXPECT_EQ(FileText(Csv), Printed);
}

// Копировать таблицу makes a big table's text on the save's thread as a save does: the window
// repaints all along, the line under the results says the copy is under way and then done, a
// save or a second copy meanwhile is not started, and the clipboard gets the command line's
// table once, from the window's thread.
TEST_F(OwnSystem, ABigTableIsCopiedWhileTheWindowRepaints) {
    const QString Csv = Files.filePath("table.csv");
    const std::string Printed = SolveABigTable(Files.filePath("system.txt"));
    auto* Status = Named<QLabel>(W, OwnSaveTableButton);
    auto* Copy = Named<QPushButton>(W, OwnCopyButton);
    auto* Save = Named<QPushButton>(W, OwnSaveTableButton);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    int Changes = 0;
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, W,
                     [&Changes] { ++Changes; });

    W->findChild<QTabWidget*>()->setCurrentIndex(0);
    RepaintProbe Watch(Table()->viewport());
    QTest::mouseClick(Copy, Qt::LeftButton);
    const qint64 Returned = Watch.Clock.elapsed();
    EXPECT_TRUE(W->SavingTable());
    EXPECT_FALSE(Copy->isEnabled());
    EXPECT_FALSE(Save->isEnabled());
    EXPECT_EQ(Status->text(), Q(OwnTableCopying));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    W->CopyTable();
    W->SaveTableInBackground(Csv);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 60000));
    const qint64 Copied = Watch.Clock.elapsed();
    Pump();
    Watch.Stop();
    std::printf(
        "the click returned in %lld ms, the copy took %lld ms: %d repaints meanwhile, "
        "the longest gap %lld ms\n",
        static_cast<long long>(Returned), static_cast<long long>(Copied), Watch.Paints,
        static_cast<long long>(Watch.LongestGap));
    EXPECT_LT(Returned, 100);
    EXPECT_GE(Watch.Paints, Copied / 100);
    EXPECT_LT(Watch.LongestGap, 100);
    EXPECT_TRUE(Copy->isEnabled());
    EXPECT_TRUE(Save->isEnabled());
    EXPECT_EQ(Status->text(), Q(OwnTableCopied));
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(QFile::exists(Csv));
    EXPECT_EQ(S(QApplication::clipboard()->text()), Printed);
}

// Решить on another text during a save neither waits for it nor changes what it writes.
TEST_F(OwnSystem, ARunDuringASaveLeavesItsTableAlone) {
    const QString Csv = Files.filePath("table.csv");
    const std::string Printed = SolveABigTable(Files.filePath("system.txt"));
    W->SaveTableInBackground(Csv);
    ASSERT_TRUE(W->SavingTable());
    Box(OwnToLabel)->setText("10");
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    EXPECT_TRUE(W->Running());
    WaitForTheEnd();
    EXPECT_EQ(Table()->model()->rowCount(), 50'001);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 60000));
    EXPECT_EQ(FileText(Csv), Printed);
}

// A save that fails says so under the results, as the message box does.
TEST_F(OwnSystem, ATableSaveThatFailsSaysWhy) {
    Solve();
    const QString Missing = Files.filePath("none/table.csv");
    std::string Said;
    WhenModalOf<QMessageBox>([&Said](QMessageBox* Box) {
        Said = S(Box->text());
        Box->close();
    });
    W->SaveTableInBackground(Missing);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&Said] { return !Said.empty(); }, 20000));
    const std::string Expected = OwnSaveFailed(S(Missing), "нет такого файла или папки");
    EXPECT_EQ(Said, Expected);
    EXPECT_EQ(S(Named<QLabel>(W, OwnSaveTableButton)->text()), Expected);
}

// The lines of a plot, and its marks (series drawn as markers alone), in order.
std::vector<QXYSeries*> SeriesOf(TPlotView* View, bool Marks) {
    std::vector<QXYSeries*> Out;
    for (QAbstractSeries* S : View->chart()->series())
        if (auto* Xy = qobject_cast<QXYSeries*>(S))
            if ((Xy->pen().style() == Qt::NoPen) == Marks) {
                if (Marks) {
                    EXPECT_TRUE(Xy->pointsVisible() && !Xy->lightMarker().isNull());
                }
                Out.push_back(Xy);
            }
    return Out;
}
std::vector<QXYSeries*> Lines(TPlotView* View) {
    return SeriesOf(View, false);
}
std::vector<QXYSeries*> MarkSeries(TPlotView* View) {
    return SeriesOf(View, true);
}
bool InLegend(TPlotView* View, QAbstractSeries* S) {
    const QList<QLegendMarker*> Markers = View->chart()->legend()->markers(S);
    return !Markers.isEmpty() && Markers.first()->isVisible();
}

TEST_F(OwnSystem, PlotsShowEachVariableAndTheChosenPhasePlane) {
    Solve();
    auto* Curves = Named<TPlotView>(W, OwnCurvesName);
    auto* Phase = Named<TPlotView>(W, OwnPhaseName);
    const OwnResults& R = W->Results();
    ASSERT_NE(W->Passes(), nullptr);
    const Trajectory& Kept = W->Passes()->Values();
    // The built-in system: every accepted pass kept (fewer than the cap), x0's first.
    std::uint64_t Accepted = 0;
    for (std::size_t K = 0; K < R.Count(); ++K) Accepted += R.Stats[K].Passes - R.Stats[K].Rejected;
    ASSERT_GT(Accepted, 1000u);
    ASSERT_LT(Accepted, PlotPassesCap);
    EXPECT_EQ(Kept.Received(), Accepted + 1);
    ASSERT_EQ(Kept.Points().size(), Accepted + 1);

    const std::vector<QXYSeries*> Curve = Lines(Curves);
    const std::vector<QXYSeries*> Marks = MarkSeries(Curves);
    ASSERT_EQ(Curve.size(), 3u);
    ASSERT_EQ(Marks.size(), 3u);
    const char* Letters[] = {"y", "z", "w"};
    std::set<std::pair<QRgb, QList<qreal>>> Styles;
    for (int V = 0; V < 3; ++V) {
        QXYSeries* S = Curve[V];
        EXPECT_EQ(S->name(), Letters[V]);
        EXPECT_TRUE(InLegend(Curves, S));
        // A point per accepted pass, from x0.
        ASSERT_EQ(S->count(), static_cast<qsizetype>(Accepted + 1));
        EXPECT_EQ(S->at(0), QPointF(0, double(R.Row(0)[V])));
        for (qsizetype I = 1; I < S->count(); ++I) ASSERT_GT(S->at(I).x(), S->at(I - 1).x());
        // The output points marked, each on the line (a pass ends at each).
        ASSERT_EQ(Marks[V]->count(), 102);
        EXPECT_FALSE(InLegend(Curves, Marks[V]));
        const QList<QPointF> OnLine = S->points();
        for (std::size_t K = 0; K < R.Count(); ++K) {
            const QPointF P(double(R.X[K]), double(R.Row(K)[V]));
            EXPECT_EQ(Marks[V]->at(static_cast<qsizetype>(K)), P);
            EXPECT_TRUE(OnLine.contains(P)) << "row " << K;
        }
        // Told apart by colour and dash.
        EXPECT_TRUE(Styles.insert({S->pen().color().rgb(), S->pen().dashPattern()}).second);
    }
    EXPECT_EQ(Curve[0]->pen().style(), Qt::SolidLine);
    EXPECT_EQ(Curve[1]->pen().style(), Qt::CustomDashLine);
    // Tight axes with round ticks: x from 0 to 101 shown as about -3 ... 104, ticks 0, 20 ...
    auto* XAxis = qobject_cast<QValueAxis*>(Curves->chart()->axes(Qt::Horizontal).first());
    EXPECT_GT(XAxis->min(), -5);
    EXPECT_LT(XAxis->min(), 0);
    EXPECT_GT(XAxis->max(), 101);
    EXPECT_LT(XAxis->max(), 106);
    EXPECT_EQ(XAxis->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(XAxis->tickAnchor(), 0);
    EXPECT_DOUBLE_EQ(XAxis->tickInterval(), 20);

    Named<QComboBox>(W, OwnPhaseXLabel)->setCurrentIndex(1);
    Named<QComboBox>(W, OwnPhaseYLabel)->setCurrentIndex(2);
    ASSERT_EQ(Lines(Phase).size(), 1u);
    QXYSeries* Portrait = Lines(Phase)[0];
    ASSERT_EQ(Portrait->count(), static_cast<qsizetype>(Accepted + 1));
    EXPECT_EQ(Portrait->at(0), QPointF(double(R.Row(0)[1]), double(R.Row(0)[2])));
    ASSERT_EQ(MarkSeries(Phase).size(), 2u);  // the output points, and x0
    EXPECT_EQ(MarkSeries(Phase)[0]->at(7), QPointF(double(R.Row(7)[1]), double(R.Row(7)[2])));
    ASSERT_EQ(MarkSeries(Phase)[1]->count(), 1);
    EXPECT_EQ(MarkSeries(Phase)[1]->at(0), Portrait->at(0));

    // Zoom with the wheel and the keys, back to the whole with 0.
    auto* X = Curves->chart()->axes(Qt::Horizontal).first();
    Curves->resize(600, 400);
    const auto Range = [X] {
        return qobject_cast<QValueAxis*>(X)->max() - qobject_cast<QValueAxis*>(X)->min();
    };
    const double Whole = Range();
    QTest::keyClick(Curves, Qt::Key_Plus);
    EXPECT_LT(Range(), Whole * 0.9);
    QTest::keyClick(Curves, Qt::Key_0);
    EXPECT_DOUBLE_EQ(Range(), Whole);

    const QString Png = Files.filePath("curves.png"), Svg = Files.filePath("phase.svg");
    W->findChild<QTabWidget*>()->setCurrentIndex(1);
    PickFile(Png);
    QTest::mouseClick(Named<QPushButton>(Curves->parentWidget(), OwnSavePlotButton),
                      Qt::LeftButton);
    EXPECT_EQ(QImage(Png).size(), Curves->size() * Curves->devicePixelRatio());
    ASSERT_TRUE(Phase->SaveTo(Svg));
    const std::string Drawing = FileText(Svg);
    EXPECT_NE(Drawing.find("<svg"), std::string::npos);
    EXPECT_NE(Drawing.find("</svg>"), std::string::npos);
}

TEST_F(OwnSystem, TheErrorAndTheStepAgainstXAndEveryPlotSavedAsPngAndSvg) {
    Solve();
    const OwnResults& R = W->Results();
    auto* Errors = Named<TPlotView>(W, OwnErrorName);
    auto* Steps = Named<TPlotView>(W, OwnStepName);
    // The estimated error of each variable at the output points, on a logarithmic axis.
    EXPECT_EQ(Errors->chart()->axes(Qt::Vertical).first()->type(), QAbstractAxis::AxisTypeLogValue);
    ASSERT_EQ(Lines(Errors).size(), 3u);
    for (std::size_t V = 0; V < 3; ++V) {
        QList<QPointF> Expected;
        for (std::size_t K = 1; K < R.Count(); ++K)
            if (R.RowAccuracy(K)[V].Reliable && R.RowAccuracy(K)[V].Error > 0)
                Expected.append(QPointF(double(R.X[K]), double(R.RowAccuracy(K)[V].Error)));
        EXPECT_GT(Expected.size(), 90);
        EXPECT_EQ(Lines(Errors)[V]->points(), Expected);
    }
    // The accepted step of every pass (x0 has none), on a logarithmic axis.
    EXPECT_EQ(Steps->chart()->axes(Qt::Vertical).first()->type(), QAbstractAxis::AxisTypeLogValue);
    const std::vector<Trajectory::Point> Passes = W->Passes()->Steps().Points();
    ASSERT_EQ(Lines(Steps).size(), 1u);
    QXYSeries* H = Lines(Steps)[0];
    ASSERT_EQ(H->count(), static_cast<qsizetype>(Passes.size() - 1));
    for (std::size_t I = 1; I < Passes.size(); ++I)
        ASSERT_EQ(H->at(static_cast<qsizetype>(I - 1)),
                  QPointF(double(Passes[I].X), double(Passes[I].Step)));
    EXPECT_TRUE(MarkSeries(Steps).empty()) << "no pass was accepted at the minimum step";

    // Every plot saved as PNG and as SVG: written, not empty, the SVG well formed.
    const char* Plots[] = {OwnCurvesName, OwnPhaseName, OwnErrorName, OwnStepName, OwnStudyName};
    for (const char* Name : Plots) {
        auto* View = Named<TPlotView>(W, Name);
        View->resize(640, 400);
        const QString Png = Files.filePath("plot.png"), Svg = Files.filePath("plot.svg");
        QFile::remove(Png);
        QFile::remove(Svg);
        ASSERT_TRUE(View->SaveTo(Png)) << Name;
        ASSERT_TRUE(View->SaveTo(Svg)) << Name;
        const QImage Picture(Png);
        EXPECT_EQ(Picture.size(), View->size() * View->devicePixelRatio()) << Name;
        QFile In(Svg);
        ASSERT_TRUE(In.open(QIODevice::ReadOnly)) << Name;
        QXmlStreamReader Xml(&In);
        int Elements = 0;
        QString Root;
        while (!Xml.atEnd())
            if (Xml.readNext() == QXmlStreamReader::StartElement && Elements++ == 0)
                Root = Xml.name().toString();
        EXPECT_FALSE(Xml.hasError()) << Name << ": " << Xml.errorString().toStdString();
        EXPECT_EQ(Root, "svg") << Name;
        EXPECT_GT(Elements, 20) << Name;
    }

    // The main window's scheme at these settings takes passes at the minimum step: marked.
    Scheme()->setCurrentIndex(1);
    Solve();
    std::vector<QPointF> AtMinimum;
    for (const Trajectory::Point& P : W->Passes()->Steps().Points())
        if (P.AtMinimumStep) AtMinimum.emplace_back(double(P.X), double(P.Step));
    ASSERT_FALSE(AtMinimum.empty());
    ASSERT_EQ(MarkSeries(Steps).size(), 1u);
    QXYSeries* Marked = MarkSeries(Steps)[0];
    EXPECT_EQ(Marked->name(), Q(OwnMinimumStepMarks));
    EXPECT_TRUE(InLegend(Steps, Marked));
    EXPECT_EQ(Marked->points(), QList<QPointF>(AtMinimum.begin(), AtMinimum.end()));
    // The closing passes a few units in the last place long stay out of the step's line (the
    // table shows them apart), so its axis shows the steps the run chose: none below 0,001.
    EXPECT_GT(W->Passes()->ShortLeftOut(), 0u);
    for (const QPointF& P : Lines(Steps)[0]->points()) ASSERT_GE(P.y(), 0.001 * (1 - 1e-12));
    EXPECT_GE(Steps->chart()->axes(Qt::Vertical).first()->property("min").toDouble(), 1e-4);
}

// The labels beside a plot's logarithmic axis (Side): each power of its base in the range
// shown, at that power, in the program's number form; the axis's own labels hidden.
void ExpectLogLabelsInProgramForm(TPlotView* View, Qt::Orientation Side, const QString& Title,
                                  int ExpectedStride = 1) {
    QLogValueAxis* Log = nullptr;
    QCategoryAxis* Labels = nullptr;
    for (QAbstractAxis* A : View->chart()->axes(Side)) {
        if (!Log) Log = qobject_cast<QLogValueAxis*>(A);
        if (!Labels) Labels = qobject_cast<QCategoryAxis*>(A);
    }
    ASSERT_TRUE(Log && Labels) << View->accessibleName().toStdString();
    EXPECT_FALSE(Log->labelsVisible());
    EXPECT_EQ(Labels->titleText(), Title);
    EXPECT_NEAR(Labels->min(), std::log10(Log->min()), 1e-12);
    EXPECT_NEAR(Labels->max(), std::log10(Log->max()), 1e-12);
    const int Base = static_cast<int>(Log->base());
    const double Unit = std::log10(double(Base));
    QStringList Expected;
    const int First = static_cast<int>(std::ceil(std::log10(Log->min()) / Unit - 1e-9));
    const int Last = static_cast<int>(std::floor(std::log10(Log->max()) / Unit + 1e-9));
    const int Stride = LogLabelStride(Last - First + 1);
    EXPECT_EQ(Stride, ExpectedStride) << View->accessibleName().toStdString();
    for (int P = First; P <= Last; ++P) {
        if (P % Stride != 0) continue;
        Expected.append(QString::fromStdString(LogTickLabel(Base, P))
                            .replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator())));
        EXPECT_NEAR(Labels->endValue(Expected.back()), P * Unit, 1e-12);
    }
    EXPECT_FALSE(Expected.isEmpty());
    EXPECT_EQ(Labels->categoriesLabels(), Expected);
    for (const QString& L : Expected) {
        EXPECT_FALSE(L.contains(QLatin1Char('+'))) << L.toStdString();
        EXPECT_FALSE(L.contains(QLatin1String("E0")) && L != QLatin1String("1E0"))
            << L.toStdString();
        EXPECT_FALSE(L.contains(QLatin1String("E-0"))) << L.toStdString();
    }
}

TEST_F(OwnSystem, TheLogarithmicAxesAreLabelledInTheProgramsNumberFormThroughZoomAndPan) {
    Solve();
    auto* Errors = Named<TPlotView>(W, OwnErrorName);
    auto* Steps = Named<TPlotView>(W, OwnStepName);
    ExpectLogLabelsInProgramForm(Errors, Qt::Vertical, Q(OwnErrorAxis));
    ExpectLogLabelsInProgramForm(Steps, Qt::Vertical, Q(OwnStepAxis));
    // Zoomed out and panned, the labels follow the range shown, more decades in it.
    const int Before = static_cast<int>(
        qobject_cast<QCategoryAxis*>(Errors->chart()->axes(Qt::Vertical).last())->count());
    for (int K = 0; K < 4; ++K) QTest::keyClick(Errors, Qt::Key_Minus);
    QTest::keyClick(Errors, Qt::Key_Up);
    ExpectLogLabelsInProgramForm(Errors, Qt::Vertical, Q(OwnErrorAxis));
    EXPECT_GT(qobject_cast<QCategoryAxis*>(Errors->chart()->axes(Qt::Vertical).last())->count(),
              Before);
    // Drawn again, the axis is made anew with its labels beside it once.
    QTest::keyClick(Errors, Qt::Key_0);
    Solve();
    EXPECT_EQ(Errors->chart()->axes(Qt::Vertical).size(), 2);
    ExpectLogLabelsInProgramForm(Errors, Qt::Vertical, Q(OwnErrorAxis));
}

// The labels beside a plot's linear axis (Side): each tick of the range shown, at the tick, in
// the program's number form ("5E6", not printf's "5e+06"); the axis's own labels hidden.
QStringList ExpectLinearLabelsInProgramForm(TPlotView* View, Qt::Orientation Side,
                                            const QString& Title) {
    QValueAxis* Values = nullptr;
    QCategoryAxis* Labels = nullptr;
    for (QAbstractAxis* A : View->chart()->axes(Side)) {
        if (!Values) Values = qobject_cast<QValueAxis*>(A);
        if (!Labels) Labels = qobject_cast<QCategoryAxis*>(A);
    }
    EXPECT_TRUE(Values && Labels) << View->accessibleName().toStdString();
    if (!Values || !Labels) return {};
    EXPECT_FALSE(Values->labelsVisible());
    EXPECT_EQ(Labels->titleText(), Title);
    const PlotAxis Ticks = PlotTicks(Values->min(), Values->max());
    EXPECT_DOUBLE_EQ(Values->tickAnchor(), Ticks.First);
    EXPECT_DOUBLE_EQ(Values->tickInterval(), Ticks.Step);
    EXPECT_DOUBLE_EQ(Labels->min(), Values->min());
    EXPECT_DOUBLE_EQ(Labels->max(), Values->max());
    QStringList Expected;
    for (int K = 0; Ticks.First + K * Ticks.Step <= Ticks.High + Ticks.Step * 1e-9; ++K) {
        const double V = Ticks.First + K * Ticks.Step;
        Expected.append(QString::fromStdString(PlotTickLabel(Ticks, V))
                            .replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator())));
        EXPECT_DOUBLE_EQ(Labels->endValue(Expected.back()), V);
    }
    EXPECT_EQ(Labels->categoriesLabels(), Expected);
    for (const QString& L : Expected)
        EXPECT_FALSE(L.contains(QLatin1Char('e')) || L.contains(QLatin1Char('+')))
            << L.toStdString();
    return Expected;
}

TEST_F(OwnSystem, TheLinearAxesAreLabelledInTheProgramsNumberFormThroughZoomAndPan) {
    // y from 0 to 3E7, z from -2E-7 to 0: both ends of printf's exponents.
    Editor()->setPlainText("y' = 10000000\nz' = -1 / 10000000\ny(0) = 0\nz(0) = 0\nto = 3\n");
    Solve();
    auto* Curves = Named<TPlotView>(W, OwnCurvesName);
    auto* Phase = Named<TPlotView>(W, OwnPhaseName);
    ExpectLinearLabelsInProgramForm(Curves, Qt::Horizontal, Q(OwnXHeader));
    EXPECT_EQ(ExpectLinearLabelsInProgramForm(Curves, Qt::Vertical, QString()),
              QStringList({"0", "5E6", "1E7", "1,5E7", "2E7", "2,5E7", "3E7"}));
    const QStringList Z = ExpectLinearLabelsInProgramForm(Phase, Qt::Vertical, QStringLiteral("z"));
    EXPECT_TRUE(Z.contains(QStringLiteral("-1E-7"))) << S(Z.join(' '));
    // Zoomed in and panned, the labels follow the range shown, finer ticks among them.
    for (int K = 0; K < 6; ++K) QTest::keyClick(Curves, Qt::Key_Plus);
    QTest::keyClick(Curves, Qt::Key_Left);
    const QStringList Zoomed = ExpectLinearLabelsInProgramForm(Curves, Qt::Vertical, QString());
    EXPECT_NE(Zoomed, QStringList({"0", "5E6", "1E7", "1,5E7", "2E7", "2,5E7", "3E7"}));
    // Drawn again, each axis is made anew with its labels beside it once.
    QTest::keyClick(Curves, Qt::Key_0);
    Solve();
    EXPECT_EQ(Curves->chart()->axes(Qt::Vertical).size(), 2);
    EXPECT_EQ(Curves->chart()->axes(Qt::Horizontal).size(), 2);
    ExpectLinearLabelsInProgramForm(Curves, Qt::Vertical, QString());
}

TEST_F(OwnSystem, ALongRunIsThinnedOnlyAboveTheCapAndKeepsItsPeaks) {
    Editor()->setPlainText("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 4000\nevery = 1\n");
    Solve();
    const OwnResults& R = W->Results();
    ASSERT_EQ(R.Count(), 4001u);
    std::uint64_t Accepted = 0;
    for (std::size_t K = 0; K < R.Count(); ++K) Accepted += R.Stats[K].Passes - R.Stats[K].Rejected;
    ASSERT_GT(Accepted, 2 * PlotPassesCap);
    QXYSeries* Y = Lines(Named<TPlotView>(W, OwnCurvesName))[0];
    EXPECT_LT(Y->count(), static_cast<qsizetype>(PlotPassesCap));
    EXPECT_GT(Y->count(), static_cast<qsizetype>(PlotPassesCap / 4));
    EXPECT_EQ(Y->at(0), QPointF(0, 0));
    EXPECT_EQ(Y->at(Y->count() - 1).x(), 4000);
    // sin x: every crest and trough still reaches ±1 on the thinned line.
    double Low = 0, High = 0;
    for (const QPointF& P : Y->points()) {
        Low = std::min(Low, P.y());
        High = std::max(High, P.y());
    }
    EXPECT_GT(High, 0.99999);
    EXPECT_LT(Low, -0.99999);
    for (std::size_t K = 0; K < R.Count(); ++K) {
        EXPECT_LE(double(R.Row(K)[0]), High);
        EXPECT_GE(double(R.Row(K)[0]), Low);
    }
}

TEST(OwnPlots, TheStudysFourLinesDifferAndAMissingSlopeSaysWhy) {
    TPlotView View(QStringLiteral("study"), QString());
    DrawStudyLines(&View, {});
    const std::vector<QXYSeries*> Study = Lines(&View);
    ASSERT_EQ(Study.size(), 4u);
    std::set<QRgb> Colours;
    for (std::size_t I = 0; I < Study.size(); ++I) {
        EXPECT_TRUE(Study[I]->name().endsWith(Q("наклон ? — меньше трёх точек выше 1E-14")))
            << Study[I]->name().toStdString();
        Colours.insert(Study[I]->pen().color().rgb());
        // The legend shows each line's own marker.
        for (std::size_t J = 0; J < I; ++J)
            EXPECT_NE(Study[I]->lightMarker(), Study[J]->lightMarker()) << I << " " << J;
    }
    EXPECT_EQ(Colours.size(), 4u);
    EXPECT_EQ(View.chart()->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
}

// A run far longer than the cap: each error line and each proven bound's line keeps at most the
// cap of points, from its first drawn row to its last, every point one of the rows', with each
// spike and dip of the error still on it.
TEST(OwnPlots, ALongRunsErrorsAndProvenBoundsAreThinnedToTheCapKeepingEachPeak) {
    constexpr std::size_t N = 2, Rows = 3 * PlotPassesCap + 1;
    constexpr std::size_t Spike = 31'336, Dip = 4'711, Unproven = 10;
    OwnResults R({"y", "z"});
    R.Proven = true;
    R.X.resize(Rows);
    R.Values.assign(Rows * N, 0);
    R.Stats.resize(Rows);
    R.Accuracy.resize(Rows * N);
    R.Boxes.resize(Rows * N);
    R.HasBoxes.assign(Rows, 1);
    for (std::size_t K = 0; K < Rows; ++K) {
        R.X[K] = Extended(K) / 100;
        for (std::size_t V = 0; V < N; ++V) {
            Extended E = 1e-10L * (2 + std::sin(double(K) / 37 + double(V)));
            if (K == Spike + V) E = 1e-3L;
            if (K == Dip + V) E = 1e-20L;
            // z's estimate unreliable at every third row: left out, as before thinning.
            R.Accuracy[K * N + V] = {V == 0 || K % 3 != 0, E, 10};
            R.Boxes[K * N + V] = {-2 * E, E};
        }
    }
    for (std::size_t K = 0; K < Unproven; ++K) R.HasBoxes[K] = 0;
    TPlotView View(QStringLiteral("errors"), QString());
    DrawErrors(&View, R);
    const std::vector<QXYSeries*> Drawn = Lines(&View);
    ASSERT_EQ(Drawn.size(), 2 * N);
    for (std::size_t S = 0; S < Drawn.size(); ++S) {
        const std::size_t V = S % N;
        const bool Bound = S >= N;
        const auto Y = [&](std::size_t K) {
            return Bound ? OwnProvenErrorBound(R.Row(K)[V], R.BoxesOf(K) + V)
                         : double(R.RowAccuracy(K)[V].Error);
        };
        const QList<QPointF> Points = Drawn[S]->points();
        ASSERT_LE(Points.size(), static_cast<qsizetype>(PlotPassesCap)) << S;
        ASSERT_GT(Points.size(), static_cast<qsizetype>(PlotPassesCap / 4)) << S;
        const std::size_t First = Bound ? Unproven : 1;
        const std::size_t Last = Bound || V == 0 ? Rows - 1 : Rows - 2;  // (Rows - 1) % 3 == 0
        EXPECT_EQ(Points.front(), QPointF(double(R.X[First]), Y(First))) << S;
        EXPECT_EQ(Points.back(), QPointF(double(R.X[Last]), Y(Last))) << S;
        double Low = Points.front().y(), High = Low;
        for (qsizetype I = 0; I < Points.size(); ++I) {
            const std::size_t K = static_cast<std::size_t>(std::llround(Points[I].x() * 100));
            ASSERT_EQ(Points[I], QPointF(double(R.X[K]), Y(K))) << S << " " << I;
            if (!Bound && V == 1) {
                ASSERT_NE(K % 3, 0u) << "an unreliable estimate drawn";
            }
            if (I > 0) {
                ASSERT_GT(Points[I].x(), Points[I - 1].x()) << S;
            }
            Low = std::min(Low, Points[I].y());
            High = std::max(High, Points[I].y());
        }
        EXPECT_EQ(High, Y(Spike + V)) << S;
        EXPECT_EQ(Low, Y(Dip + V)) << S;
    }
    // 1E-20 to 1E-3 (2E-3 the bound): 18 decades, every second one labelled.
    ExpectLogLabelsInProgramForm(&View, Qt::Vertical, Q(OwnErrorAxis), 2);
}

// The slope of a line's name, "учебная, шаг: наклон -2,98".
double SlopeOf(const QString& Name) {
    // Takes the part after the last space, here "-2,98", and turns it into -2.98. Text that is no
    // number gives 0, which fails both slope checks.
    return Name.section(' ', -1).replace(',', '.').toDouble();
}

// An exact line: its value and true error beside the estimate, in the table on screen and in the
// table saved; backwards too (to below x0), the x column falling.
TEST_F(OwnSystem, AnExactSolutionShowsItsTrueErrorBackwardsToo) {
    Editor()->setPlainText("y' = -y\ny(0) = 1\nexact y = exp(-x)\nto = -2\nevery = 1\n");
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 3);
    // x is the rows' header: the value, its digits, then the exact value and its true error.
    EXPECT_EQ(Header(2), OwnExactHeader("y"));
    EXPECT_EQ(Header(3), OwnTrueErrorHeader("y"));
    EXPECT_EQ(Header(4), OwnPassesHeader);
    const char* Xs[] = {"0", "-1", "-2"};
    for (int K = 0; K < 3; ++K) {
        EXPECT_EQ(X(K), Xs[K]);
        const auto Number = [](std::string T) {
            if (const std::size_t Comma = T.find(','); Comma != std::string::npos)
                T.replace(Comma, 1, ".");
            return std::stod(T);
        };
        EXPECT_NEAR(Number(Cell(K, 2)), std::exp(K), 1e-13 * std::exp(K));
        EXPECT_NEAR(Number(Cell(K, 0)), std::exp(K), 1e-5 * std::exp(K));
    }
    EXPECT_EQ(Cell(0, 3), "0");
    EXPECT_NE(Cell(2, 3), "0");
    EXPECT_NE(Cell(2, 7), "");  // the smallest step of the last interval
}

// The number in a cell's text, with the decimal comma.
long double NumberIn(std::string T) {
    for (char& C : T)
        if (C == ',') C = '.';
    return std::strtold(T.c_str(), nullptr);
}

TEST_F(OwnSystem, ProvenDigitsWithTheBoxHoldingTheExactSolutionOnlyWhenAsked) {
    Editor()->setPlainText("y' = -y\ny(0) = 1\nexact y = exp(-x)\nto = 3\nevery = 1\n");
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 4);
    EXPECT_EQ(Header(2), OwnExactHeader("y"));  // no proven column unless asked
    Prove()->setChecked(true);
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 4);
    EXPECT_EQ(Header(1), OwnDigitsHeader("y"));
    EXPECT_EQ(Header(2), OwnProvenHeader("y"));
    EXPECT_EQ(Header(3), OwnExactHeader("y"));
    EXPECT_EQ(Table()->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
              Q(OwnProvenHeaderTip));
    for (int K = 0; K < 4; ++K) {
        const std::string Tip = S(Table()->model()->index(K, 2).data(Qt::ToolTipRole).toString());
        const std::size_t Open = Tip.find('['), Semi = Tip.find(';'), Close = Tip.find(']');
        ASSERT_TRUE(Open != std::string::npos && Semi != std::string::npos &&
                    Close != std::string::npos)
            << Tip;
        const long double Lo = NumberIn(Tip.substr(Open + 1, Semi - Open - 1));
        const long double Hi = NumberIn(Tip.substr(Semi + 1, Close - Semi - 1));
        const long double Exact = std::exp(-static_cast<long double>(K));
        EXPECT_LE(Lo, Exact) << "x = " << K;
        EXPECT_GE(Hi, Exact) << "x = " << K;
        EXPECT_LT(Hi - Lo, 1e-12L * Exact) << "x = " << K;
        // At least as many proven digits as the run has correct ones: the box is far tighter.
        EXPECT_GE(std::stoi(Cell(K, 2)), std::stoi(Cell(K, 1))) << "x = " << K;
    }
    // The error plot: the estimate, and beside it the bound proven, above the true error.
    const std::vector<QXYSeries*> ErrorLines = Lines(Named<TPlotView>(W, OwnErrorName));
    ASSERT_EQ(ErrorLines.size(), 2u);
    EXPECT_EQ(ErrorLines[1]->name().toStdString(), OwnProvenBoundLine("y"));
    ASSERT_EQ(ErrorLines[1]->count(), 3);
    for (int K = 1; K < 4; ++K) {
        const QPointF P = ErrorLines[1]->at(K - 1);
        EXPECT_EQ(P.x(), K);
        const long double TrueError =
            std::fabs(NumberIn(Cell(K, 0)) - std::exp(-static_cast<long double>(K)));
        EXPECT_GE(P.y(), double(TrueError) * (1 - 1e-6)) << "x = " << K;
        EXPECT_LT(P.y(), 1e-3) << "x = " << K;
    }
    // x0's row: the initial value's enclosure, every printed digit proven.
    EXPECT_EQ(Cell(0, 2), "15");
    EXPECT_EQ(Message()->text(), Q(OwnTextReads));
    // The copied table is the command line's with --proven too.
    QTest::mouseClick(Named<QPushButton>(W, OwnCopyButton), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !W->SavingTable(); }, 20000));
    const std::string Copied = S(QApplication::clipboard()->text());
    EXPECT_NE(Copied.find(";lo_y;hi_y;proven_y\n"), std::string::npos) << Copied;
}

TEST_F(OwnSystem, WhereProvingStopsTheCellsSayQuestionMarkAndTheMessageFromWhere) {
    Prove()->setChecked(true);
    Editor()->setPlainText("y' = y^2\ny(0) = 1\nto = 2\nevery = 0,25\n");
    Solve();
    ASSERT_GE(Table()->model()->rowCount(), 4);
    EXPECT_NE(Cell(1, 2), "?");  // y = 4/3 at x = 0,25 is proven
    const int Last = Table()->model()->rowCount() - 1;
    EXPECT_EQ(Cell(Last, 2), "?");
    EXPECT_EQ(Table()->model()->index(Last, 2).data(Qt::ToolTipRole).toString(),
              Q(OwnNothingProvenTooltip));
    EXPECT_NE(S(Message()->text()).find("ничего не доказано"), std::string::npos)
        << S(Message()->text());
}

TEST_F(OwnSystem, ProvingBackwardsGivesBoxesAroundTheSolutionAtEachPointBelowX0) {
    Prove()->setChecked(true);
    Editor()->setPlainText("y' = -y\ny(0) = 1\nto = -2\nevery = 1\n");
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 3);
    for (int K = 1; K < 3; ++K) {
        const std::string Tip = S(Table()->model()->index(K, 2).data(Qt::ToolTipRole).toString());
        const std::size_t Open = Tip.find('['), Semi = Tip.find(';'), Close = Tip.find(']');
        ASSERT_TRUE(Open != std::string::npos && Semi != std::string::npos &&
                    Close != std::string::npos)
            << Tip;
        // y(-K) = e^K, with the digits the run has at least.
        const long double Exact = std::exp(static_cast<long double>(K));
        EXPECT_LE(NumberIn(Tip.substr(Open + 1, Semi - Open - 1)), Exact) << "x = " << -K;
        EXPECT_GE(NumberIn(Tip.substr(Semi + 1, Close - Semi - 1)), Exact) << "x = " << -K;
        EXPECT_GE(std::stoi(Cell(K, 2)), std::stoi(Cell(K, 1))) << "x = " << -K;
    }
    EXPECT_EQ(Message()->text(), Q(OwnTextReads));
}

TEST_F(OwnSystem, TheStudyShowsTheOrderOfEachScheme) {
    Editor()->setPlainText("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 2\nevery = 1\n");
    QTest::mouseClick(Named<QPushButton>(W, OwnStudyButton), Qt::LeftButton);
    WaitForTheEnd();
    auto* Study = Named<TPlotView>(W, OwnStudyName);
    ASSERT_EQ(Study->chart()->series().size(), 4);
    const QString FromHalfSteps = Study->chart()->series()[0]->name();
    const QString FromStartSteps = Study->chart()->series()[1]->name();
    EXPECT_TRUE(FromHalfSteps.startsWith(Q(OwnSchemeFromHalfShort))) << FromHalfSteps.toStdString();
    EXPECT_NEAR(SlopeOf(FromHalfSteps), -3, 0.3) << FromHalfSteps.toStdString();
    EXPECT_NEAR(SlopeOf(FromStartSteps), -1, 0.3) << FromStartSteps.toStdString();
    for (QAbstractSeries* S : Study->chart()->series())
        EXPECT_GE(qobject_cast<QXYSeries*>(S)->count(), 3) << S->name().toStdString();
    // The slopes are the plot's text alternative.
    EXPECT_TRUE(Study->accessibleDescription().contains(FromHalfSteps));
}

TEST_F(OwnSystem, SavedAndReopenedAndTheLastFileComesBackAtTheNextStart) {
    const QString File = Files.filePath("mine.txt");
    Editor()->appendPlainText("# mine");
    EXPECT_TRUE(W->windowTitle().endsWith("*"));
    PickFile(File);
    MenuItem(W, OwnSaveAsItem)->trigger();
    EXPECT_EQ(FileText(File), Editor()->toPlainText().toStdString());
    EXPECT_EQ(W->windowTitle().toStdString(), OwnTitleWithFile("mine.txt", false));

    // A change, then Open: asked first; discarded, the saved text comes back.
    Editor()->appendPlainText("y");
    // The file name is supplied only once the question is up, so a file dialog coming before the
    // question would find no name waiting.
    Answer(QMessageBox::Discard, [&] { PickFile(File); });
    MenuItem(W, OwnOpenItem)->trigger();
    EXPECT_EQ(Editor()->toPlainText().toStdString(), FileText(File));
    EXPECT_FALSE(W->Modified());

    // A second window stands for the next start of the program: it must load the remembered file
    // by itself.
    TOwnSystemWindow Next;
    EXPECT_EQ(Next.FileName(), QFileInfo(File).absoluteFilePath());
    EXPECT_EQ(Next.findChild<TLineNumberEditor*>()->toPlainText().toStdString(), FileText(File));
    // The remembered file lies in this test's temporary folder, so the entry is removed before
    // that folder goes.
    QSettings(QStringLiteral("quorvane"), QStringLiteral("quorvane"))
        .remove(QLatin1String(TOwnSystemWindow::LastFileKey));
}

TEST_F(OwnSystem, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    Editor()->appendPlainText("# changed");
    Answer(QMessageBox::Cancel);
    W->close();
    Pump();
    EXPECT_TRUE(W->isVisible());
    // The program's end asks too, and Cancel keeps it going.
    Form1->show();
    Answer(QMessageBox::Cancel);
    Form1->close();
    Pump();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Application->Terminated());
    // Two cancels have left the change in place, so the question comes up a third time, and now
    // the window may close.
    Answer(QMessageBox::Discard);
    W->close();
    Pump();
    EXPECT_FALSE(W->isVisible());
}

// Each example is named in Russian by its first line, a comment; loaded, it names the window.
TEST_F(OwnSystem, ExamplesComeFromThePackagesSystemsNamedInRussian) {
    const QStringList Shipped = QDir(QString::fromUtf8(QUORVANE_SYSTEMS_DIR))
                                    .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(Shipped.isEmpty());
    for (const QString& File : Shipped) {
        const std::string Text = FileText(QString::fromUtf8(QUORVANE_SYSTEMS_DIR "/") + File);
        const QString Name = QString::fromStdString(OwnExampleName(Text));
        ASSERT_FALSE(Name.isEmpty()) << File.toStdString();
        // A name, not a sentence cut at the line's end: it fits the menu and the title.
        EXPECT_LE(Name.size(), 40) << File.toStdString() << ": " << Name.toStdString();
        EXPECT_TRUE(std::any_of(Name.begin(), Name.end(),
                                [](QChar C) { return C >= QChar(0x0410) && C <= QChar(0x044F); }))
            << File.toStdString() << ": " << Name.toStdString();
        QAction* Item = nullptr;
        for (QAction* A : W->findChildren<QAction*>())
            if (A->text() == Name) Item = A;
        ASSERT_NE(Item, nullptr) << Name.toStdString();
        Item->trigger();
        EXPECT_EQ(Editor()->toPlainText().toStdString(), Text);
        EXPECT_FALSE(W->Modified());
        EXPECT_EQ(W->windowTitle(), QString::fromStdString(OwnTitleWithFile(S(Name), false)));
        // Changed, it says so; it stays the example's text, no file of its own.
        QTest::keyClicks(Editor(), " ");
        EXPECT_EQ(W->windowTitle(), QString::fromStdString(OwnTitleWithFile(S(Name), true)));
        EXPECT_TRUE(W->FileName().isEmpty());
        Editor()->document()->setModified(false);
    }
}

// F1 anywhere in the window and the Справка menu's item show the help at the window's own
// section.
TEST_F(OwnSystem, F1AndTheHelpMenuOpenTheHelpAtTheWindowsSection) {
    QMenu* Help = nullptr;
    for (QAction* A : W->menuBar()->actions())
        if (A->text() == Q(OwnHelpMenu)) Help = A->menu();
    ASSERT_NE(Help, nullptr);
    QAction* Item = MenuItem(W, OwnHelpItem);
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_TRUE(Help->actions().contains(Item));
    const auto Shown = [] {
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* H = dynamic_cast<THelpWindow*>(Top); H && H->isVisible()) return H;
        return static_cast<THelpWindow*>(nullptr);
    };
    // The block at the top of the help's view.
    const auto TopLine = [](THelpWindow* H) {
        QTextBrowser* B = H->Browser();
        return B->cursorForPosition(QPoint(20, 12)).block().text().toStdString();
    };
    const std::function<void()> Ways[] = {[this] {
                                              W->show();
                                              W->activateWindow();
                                              Editor()->setFocus();
                                              Pump();
                                              QTest::keyClick(Editor(), Qt::Key_F1);
                                          },
                                          [this] {
                                              W->show();
                                              W->activateWindow();
                                              Table()->setFocus();
                                              Pump();
                                              QTest::keyClick(Table(), Qt::Key_F1);
                                          },
                                          [Item] { Item->trigger(); }};
    for (const auto& Way : Ways) {
        SCOPED_TRACE(&Way - Ways);
        if (THelpWindow* Before = Shown()) {
            Before->Browser()->verticalScrollBar()->setValue(0);
            Before->hide();
        }
        Way();
        Pump();
        THelpWindow* H = Shown();
        ASSERT_NE(H, nullptr);
        EXPECT_GT(H->Browser()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(TopLine(H), "Своя система уравнений");
    }
    EXPECT_NE(HelpPage(',').find(std::string("id=\"") + HelpOwnSystemSection + "\""),
              std::string::npos);
}

// After a pause in typing the text is read again (nothing runs): the error shows and its line
// is marked, the cursor left where the student types; mended, the message says so.
TEST_F(OwnSystem, TheErrorLabelFollowsTheTextAfterAPauseInTyping) {
    Solve();
    const std::size_t Rows = W->Results().Count();
    QTextCursor End(Editor()->document());
    End.movePosition(QTextCursor::End);
    Editor()->setTextCursor(End);
    Editor()->setFocus();
    QTest::keyClicks(Editor(), "q' = (");
    const int Typed = Editor()->textCursor().position();
    // Not at once: a half-typed line is no error yet.
    EXPECT_EQ(Message()->text(), Q(OwnTextReads));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Message()->text() != Q(OwnTextReads); },
                                TOwnSystemWindow::CheckAfterMs * 10));
    int Line = 0, Column = 0;
    std::string Text;
    try {
        ReadSystem(Editor()->toPlainText().toStdString());
    } catch (const ELanguageError& E) {
        Line = E.Line();
        Column = E.Column();
        Text = E.Text();
    }
    ASSERT_GT(Line, 0);
    EXPECT_EQ(Message()->text().toStdString(), OwnErrorMessage(Line, Column, Text));
    EXPECT_EQ(Editor()->MarkedLine(), Line);
    EXPECT_EQ(Editor()->textCursor().position(), Typed);
    EXPECT_FALSE(W->Running());
    EXPECT_EQ(W->Results().Count(), Rows);
    // Mended: the mark goes at once, the message after the pause.
    for (int K = 0; K < 6; ++K) QTest::keyClick(Editor(), Qt::Key_Backspace);
    EXPECT_EQ(Editor()->MarkedLine(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Message()->text() == Q(OwnTextReads); },
                                TOwnSystemWindow::CheckAfterMs * 10));
    EXPECT_EQ(Editor()->MarkedLine(), 0);
    EXPECT_FALSE(W->Running());
}

// Results of an earlier text stay, greyed and said to be so, once the text or a box changes;
// Решить that fails clears them; Решить that runs shows the new ones plainly.
TEST_F(OwnSystem, ResultsOfAnEarlierTextAreMarkedAndAFailingSolveClearsThem) {
    QLabel* Note = Named<QLabel>(W, OwnStaleResults);
    ASSERT_NE(Note, nullptr);
    const auto Greyed = [this] {
        return Table()->model()->index(1, 0).data(Qt::ForegroundRole).isValid() &&
               Table()->model()->headerData(1, Qt::Vertical, Qt::ForegroundRole).isValid();
    };
    Solve();
    ASSERT_GT(Table()->model()->rowCount(), 1);
    EXPECT_FALSE(Note->isVisibleTo(W));
    EXPECT_FALSE(Greyed());
    const auto Series = [this] {
        return Named<TPlotView>(W, OwnCurvesName)->chart()->series().size();
    };
    const qsizetype Drawn = Series();
    EXPECT_GT(Drawn, 0);

    QTest::keyClicks(Editor(), " ");  // the text changes
    EXPECT_TRUE(Note->isVisibleTo(W));
    EXPECT_TRUE(Greyed());
    EXPECT_EQ(Note->text(), Q(OwnStaleResults));
    Solve();
    EXPECT_FALSE(Note->isVisibleTo(W));
    EXPECT_FALSE(Greyed());

    QTest::keyClicks(Box(OwnEveryLabel), "0");  // a box typed in: 10, still a whole multiple
    EXPECT_TRUE(Note->isVisibleTo(W));
    EXPECT_TRUE(Greyed());
    Solve();
    EXPECT_FALSE(Greyed());

    // A failing Решить: nothing is left that could pass for this text's results.
    Editor()->selectAll();
    QTest::keyClicks(Editor(), "y' = (");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "y(0) = 1");
    Solve();
    EXPECT_TRUE(Message()->text().startsWith("Строка 1"));
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    // No statistics' headers are left standing over a table without variables.
    EXPECT_EQ(Table()->model()->columnCount(), 0);
    EXPECT_FALSE(Note->isVisibleTo(W));
    EXPECT_EQ(Series(), 0);
    EXPECT_EQ(W->Results().Count(), 0u);
}

// Every header says what its column holds; the digits are the correct ones; x is the rows'
// header, which stays in view while the table scrolls sideways.
TEST_F(OwnSystem, TheHeadersHaveTooltipsAndXStaysInView) {
    Solve();
    QAbstractItemModel* M = Table()->model();
    ASSERT_EQ(M->columnCount(), 3 * 2 + 6);
    const char* Stats[] = {OwnPassesHeader,       OwnRejectedHeader,    OwnAtMinimumStepHeader,
                           OwnSmallestStepHeader, OwnLargestStepHeader, OwnClosingStepHeader};
    const char* StatTips[] = {OwnPassesHeaderTip,        OwnRejectedHeaderTip,
                              OwnAtMinimumStepHeaderTip, OwnSmallestStepHeaderTip,
                              OwnLargestStepHeaderTip,   OwnClosingStepHeaderTip};
    const char* Names[] = {"y", "z", "w"};
    for (int V = 0; V < 3; ++V) {
        EXPECT_EQ(Header(2 * V), Names[V]);
        EXPECT_EQ(Header(2 * V + 1), std::string("верных цифр ") + Names[V]);
        EXPECT_EQ(M->headerData(2 * V, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  Q(OwnValueHeaderTip));
        EXPECT_EQ(M->headerData(2 * V + 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  Q(OwnDigitsHeaderTip));
    }
    for (int K = 0; K < 6; ++K) {
        EXPECT_EQ(Header(6 + K), Stats[K]);
        EXPECT_EQ(M->headerData(6 + K, Qt::Horizontal, Qt::ToolTipRole).toString(), Q(StatTips[K]));
    }
    // The corner above the rows' x is its header.
    QAbstractButton* Corner = Table()->findChild<QAbstractButton*>();
    ASSERT_NE(Corner, nullptr);
    EXPECT_EQ(Corner->text(), Q(OwnXHeader));
    EXPECT_EQ(Corner->toolTip(), Q(OwnXHeaderTip));
    EXPECT_FALSE(Table()->verticalHeader()->isHidden());
    EXPECT_EQ(X(101), "101");
    // Scrolled to the last column, x is still there, left of it.
    Table()->scrollTo(M->index(50, M->columnCount() - 1));
    Pump();
    EXPECT_EQ(Table()->verticalHeader()->x(),
              Table()->horizontalHeader()->x() - Table()->verticalHeader()->width());
    EXPECT_GT(Table()->verticalHeader()->width(), 0);
}

// Steps in 6 significant digits on screen, all 15 in the tooltip and the file; at a tolerance
// no step meets, the passes at the minimum step are counted and the closing pass, cut below the
// minimum step, stands apart from the smallest step.
TEST_F(OwnSystem, StepsShowSixDigitsAndTheClosingStepApart) {
    Editor()->setPlainText(
        QStringLiteral("q' = -q\nq(0) = 1\nto = 0.9\nevery = 0.3\neps = 1e-30\nhmin = 0.01\n"));
    SelectScheme(OwnSchemeFromStart);
    Solve();
    QAbstractItemModel* M = Table()->model();
    ASSERT_EQ(M->rowCount(), 4);
    ASSERT_EQ(Header(4), OwnAtMinimumStepHeader);
    ASSERT_EQ(Header(7), OwnClosingStepHeader);
    bool Shortened = false;
    for (int Row = 1; Row < 4; ++Row) {
        const IntervalStats& St = W->Results().Stats[static_cast<std::size_t>(Row)];
        EXPECT_EQ(Cell(Row, 4), std::to_string(St.AtMinimumStep));
        EXPECT_GT(St.AtMinimumStep, 0u);
        EXPECT_LT(St.ClosingStep, 0.01L);
        EXPECT_GE(St.SmallestStep, 0.01L);
        const Extended Steps[] = {St.SmallestStep, St.LargestStep, St.ClosingStep};
        for (int K = 0; K < 3; ++K) {
            const std::string Full = RealToText(Steps[K]);
            EXPECT_EQ(M->index(Row, 5 + K).data(Qt::ToolTipRole).toString().toStdString(),
                      OwnStepTooltip(Full));
            const std::string Shown = Cell(Row, 5 + K);
            EXPECT_EQ(Shown, OwnShortStep(Full));
            const std::string Mantissa = Shown.substr(0, Shown.find('E'));
            EXPECT_LE(std::count_if(Mantissa.begin(), Mantissa.end(), ::isdigit) -
                          (Mantissa.rfind("0,", 0) == 0 ? 1 : 0),
                      6)
                << Shown;
            Shortened = Shortened || Shown != Full;
        }
    }
    EXPECT_TRUE(Shortened);  // the closing steps, 2,71050543121376E-20 and the like
    // The file keeps every digit.
    EXPECT_NE(OwnTableText(W->Results()).find(RealToText(W->Results().Stats[1].ClosingStep)),
              std::string::npos);
}

// On a screen of 1280 pixels the window's first size holds the whole table of a system of two
// variables: no column is cut and none scrolls away (run with that screen as its own test). The
// oscillator without its exact lines: their four columns more scroll, x staying in view.
TEST_F(OwnSystem, TheTableFitsAtTheDefaultSize) {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen || Screen->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs a screen 1280 pixels wide (the test app_own_fit_1280x1024)";
    ASSERT_EQ(W->width(), TOwnSystemWindow::DefaultWidth);
    QFile In(QString::fromUtf8(QUORVANE_SYSTEMS_DIR "/harmonic.txt"));
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    QStringList Lines = QString::fromUtf8(In.readAll()).split(QLatin1Char('\n'));
    Lines.removeIf([](const QString& L) { return L.startsWith(QLatin1String("exact")); });
    Editor()->setPlainText(Lines.join(QLatin1Char('\n')));
    W->show();
    Pump();
    Solve();
    Pump();
    QHeaderView* Head = Table()->horizontalHeader();
    EXPECT_EQ(Table()->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics Metrics = Head->fontMetrics();
    for (int C = 0; C < Table()->model()->columnCount(); ++C)
        for (const QString& Word :
             Table()->model()->headerData(C, Qt::Horizontal).toString().split(' '))
            EXPECT_LT(Metrics.horizontalAdvance(Word), Head->sectionSize(C)) << Word.toStdString();
    EXPECT_GE(Head->height(), 2 * Metrics.height());
}

// On a screen smaller than the first size (1024 x 768, run as its own test) the window takes
// what the screen gives, so Решить and the status line stay on it. Below about 1000 x 700 the
// window's least size is more than the screen (the default offscreen screen is 800 x 600).
TEST_F(OwnSystem, TheFirstSizeKeepsTheWindowOnTheScreen) {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    ASSERT_NE(Screen, nullptr);
    const QRect Room = Screen->availableGeometry();
    if (Room.width() < 1000 || Room.height() < 700)
        GTEST_SKIP() << "needs a screen of 1000 x 700 or more (the test app_own_fit_1024x768)";
    EXPECT_LE(W->width(), Room.width());
    EXPECT_LE(W->height(), Room.height());
    if (Room.width() >= TOwnSystemWindow::DefaultWidth + 30) {
        EXPECT_EQ(W->width(), TOwnSystemWindow::DefaultWidth);
    }
}

struct CancelWay {
    const char* Name;
    std::function<void(QProgressDialog*)> Cancel;
};
PRINTED_BY_NAME(CancelWay)

const CancelWay CancelWays[] = {
    {"Button",
     [](QProgressDialog* D) {
         for (QPushButton* B : D->findChildren<QPushButton*>())
             if (B->text() == Q(OwnCancelButton)) QTest::mouseClick(B, Qt::LeftButton);
     }},
    {"Escape", [](QProgressDialog* D) { QTest::keyClick(D, Qt::Key_Escape); }},
    {"CloseBox", [](QProgressDialog* D) { D->close(); }},
};

class OwnSystemCancel : public OwnSystem, public ::testing::WithParamInterface<CancelWay> {};

// The run goes on its own thread: the table grows while the progress window counts, and each
// way out of the progress window ends the run within a second, the rows reached kept.
TEST_P(OwnSystemCancel, ARunShowsItsRowsAsTheyComeAndEndsWithinASecond) {
    MakeALongRun();
    QElapsedTimer SinceCancel;
    int Counted = -1, Rows = -1;
    WhenModalOf<QProgressDialog>(
        [&](QProgressDialog* Progress) {
            auto* Bar = Progress->findChild<QProgressBar*>();
            ASSERT_NE(Bar, nullptr);
            // A few intervals done: the table shows them already, and x0 before them.
            EXPECT_TRUE(QTest::qWaitFor([Bar] { return Bar->value() >= 3; }, 20000));
            Counted = Bar->value();
            Rows = Table()->model()->rowCount();
            SinceCancel.start();
            GetParam().Cancel(Progress);
        },
        20000);
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    EXPECT_TRUE(W->Running());
    WaitForTheEnd();
    ASSERT_TRUE(SinceCancel.isValid());
    std::printf("the run ended %lld ms after the cancel\n",
                static_cast<long long>(SinceCancel.elapsed()));
    EXPECT_LT(SinceCancel.elapsed(), 1000);
    EXPECT_GE(Rows, Counted + 1);
    EXPECT_EQ(Message()->text(), Q(OwnRunCancelled));
    EXPECT_LT(Table()->model()->rowCount(), 102);
    EXPECT_GE(Table()->model()->rowCount(), Rows);
    EXPECT_EQ(static_cast<std::size_t>(Table()->model()->rowCount()), W->Results().Count());
    EXPECT_TRUE(Named<QPushButton>(W, OwnSolveButton)->isEnabled());
}

// The study too, on its threads, from its first progress on.
TEST_P(OwnSystemCancel, TheStudyShowsItsProgressAndEndsWithinASecond) {
    MakeALongRun();
    QElapsedTimer SinceCancel;
    QString Shown;
    WhenModalOf<QProgressDialog>([&](QProgressDialog* Progress) {
        Shown = Progress->labelText();
        SinceCancel.start();
        GetParam().Cancel(Progress);
    });
    QTest::mouseClick(Named<QPushButton>(W, OwnStudyButton), Qt::LeftButton);
    WaitForTheEnd();
    ASSERT_TRUE(SinceCancel.isValid());
    std::printf("the study ended %lld ms after the cancel\n",
                static_cast<long long>(SinceCancel.elapsed()));
    EXPECT_LT(SinceCancel.elapsed(), 1000);
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Message()->text(), Q(OwnStudyCancelled));
    EXPECT_TRUE(Named<QPushButton>(W, OwnStudyButton)->isEnabled());
}

// The proof too, between two of its steps: a stiff equation to 100 (some 8 s of proving in
// steps the series keep near 1/1000, before the run starts), cancelled while it proves.
TEST_P(OwnSystemCancel, TheProofEndsWithinASecond) {
    Prove()->setChecked(true);
    Editor()->setPlainText("y' = -1000*(y - cos(x))\ny(0) = 1\nto = 100\nevery = 1\n");
    QElapsedTimer SinceCancel;
    int Rows = -1;
    std::string Shown;
    WhenModalOf<QProgressDialog>([&](QProgressDialog* Progress) {
        QTest::qWait(150);
        Rows = Table()->model()->rowCount();
        Shown = S(Progress->labelText());
        SinceCancel.start();
        GetParam().Cancel(Progress);
    });
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    WaitForTheEnd();
    ASSERT_TRUE(SinceCancel.isValid());
    std::printf("the proof ended %lld ms after the cancel\n",
                static_cast<long long>(SinceCancel.elapsed()));
    EXPECT_LT(SinceCancel.elapsed(), 1000);
    // Still proving when cancelled, as the progress window said: not even x0's row of the run
    // had come.
    const std::string Proving = ProvingProgressText(0, 100, 0, -1);
    EXPECT_EQ(Shown.substr(0, Shown.find('\n')), Proving.substr(0, Proving.find('\n')));
    EXPECT_EQ(Rows, 0);
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_EQ(Message()->text(), Q(OwnRunCancelled));
    EXPECT_TRUE(Named<QPushButton>(W, OwnSolveButton)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, OwnSystemCancel, ::testing::ValuesIn(CancelWays),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The window's thread stays free during a run: a repaint asked for every 20 ms comes within
// 100 ms all along.
TEST_F(OwnSystem, TheWindowRepaintsWhileALongRunGoesOn) {
    MakeALongRun();
    W->findChild<QTabWidget*>()->setCurrentIndex(0);  // the table in view
    RepaintProbe Watch(Table()->viewport());
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    QTest::qWait(1500);
    const bool StillRunning = W->Running();
    Watch.Stop();
    if (QWidget* Progress = QApplication::activeModalWidget()) Progress->close();
    WaitForTheEnd();
    std::printf("%d repaints in 1,5 s of a run, the longest gap %lld ms\n", Watch.Paints,
                static_cast<long long>(Watch.LongestGap));
    EXPECT_TRUE(StillRunning);
    EXPECT_GE(Watch.Paints, 10);
    EXPECT_LT(Watch.LongestGap, 100);
}

// Closing the window in the middle of a run ends the run; nothing of it is shown afterwards,
// and the window deleted during a run waits for its thread.
TEST_F(OwnSystem, ClosingDuringARunIsSafe) {
    MakeALongRun();
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_TRUE(W->Running());
    Editor()->document()->setModified(false);  // no question first
    W->close();
    WaitForTheEnd();
    EXPECT_FALSE(W->isVisible());

    auto* Other = new TOwnSystemWindow();
    Named<TLineNumberEditor>(Other, OwnEditorName)->setPlainText(Q(OwnStartText));
    Named<QLineEdit>(Other, OwnHMinLabel)->setText("0,000005");
    Named<QComboBox>(Other, OwnSchemeLabel)->setCurrentIndex(1);
    Other->show();
    Other->Solve();
    QTest::qWait(100);
    EXPECT_TRUE(Other->Running());
    QElapsedTimer Clock;
    Clock.start();
    Named<TLineNumberEditor>(Other, OwnEditorName)->document()->setModified(false);
    delete Other;
    EXPECT_LT(Clock.elapsed(), 1000);
    Pump();  // what its thread posted goes with it
}

}  // namespace
