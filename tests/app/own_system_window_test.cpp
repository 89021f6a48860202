// The own-system window through its controls, found by the names assistive technology reads:
// how it opens, the built-in system giving the main window's lines, an error marked and fixed,
// the schemes, the table as the command line prints it (x0's row first), the plots, saving and
// opening, the question before unsaved changes go; a long run and the study on their threads,
// cancelled every way, the window painting meanwhile, and closed during a run.
#include <gtest/gtest.h>

#include <QAction>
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
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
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
#include "OwnSystemOpen.h"
#include "OwnSystemTexts.h"
#include "OwnSystemWindow.h"
#include "PlotView.h"
#include "SystemCommand.h"
#include "SystemText.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

QString Q(const char* Text) {
    return QString::fromUtf8(Text);
}

template <class W>
W* Named(QWidget* Root, const char* Name) {
    for (W* Widget : Root->findChildren<W*>())
        if (Widget->accessibleName() == Q(Name)) return Widget;
    ADD_FAILURE() << "no control named " << Name;
    return nullptr;
}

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
    auto* Poll = new QTimer();
    auto* Clock = new QElapsedTimer();
    Clock->start();
    QObject::connect(Poll, &QTimer::timeout, [Poll, Clock, Action, TimeoutMs] {
        auto* Modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (Modal && Modal->isVisible()) {
            Poll->stop();
            Action(Modal);
        } else if (Clock->elapsed() > TimeoutMs) {
            Poll->stop();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " within " << TimeoutMs
                          << " ms";
            if (QWidget* Other = QApplication::activeModalWidget()) Other->hide();
        } else {
            return;
        }
        delete Clock;
        Poll->deleteLater();
    });
    Poll->start(10);
}

// The next file dialog picks FileName.
void PickFile(const QString& FileName) {
    TOwnSystemWindow::FileNameHook = [FileName](bool, const QString&) {
        const QString Picked = FileName;
        TOwnSystemWindow::FileNameHook = nullptr;  // destroys this very function
        return Picked;
    };
}

// The question box that comes up next is answered with Button.
void Answer(QMessageBox::StandardButton Button, std::function<void()> Then = {}) {
    WhenModalOf<QMessageBox>([Button, Then](QMessageBox* Box) {
        EXPECT_EQ(Box->text(), Q(OwnUnsavedQuestion));
        if (Then) Then();
        Box->button(Button)->click();
    });
}

std::string FileText(const QString& FileName) {
    QFile In(FileName);
    EXPECT_TRUE(In.open(QIODevice::ReadOnly)) << FileName.toStdString();
    return In.readAll().toStdString();
}

class OwnSystem : public ::testing::Test {
protected:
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
    std::string Header(int Column) const {
        return Table()->model()->headerData(Column, Qt::Horizontal).toString().toStdString();
    }
    // A run long enough to watch: the built-in system with the main window's scheme and a
    // minimum step of 0,000005, 16 million passes over [0, 101].
    void MakeALongRun() const {
        Box(OwnHMinLabel)->setText("0,000005");
        SelectScheme(OwnSchemeFromStart);
    }
    void SelectScheme(const char* Name) const {
        Scheme()->setCurrentIndex(Scheme()->findText(Q(Name)));
        ASSERT_EQ(Scheme()->currentText(), Q(Name));
    }

    TOwnSystemWindow* W = nullptr;
    QTemporaryDir Files;
    static QTemporaryDir* Settings_;
};
QTemporaryDir* OwnSystem::Settings_ = nullptr;

struct OpenedFrom {
    const char* Name;
    std::function<QWidget*()> Window;
};
PRINTED_BY_NAME(OpenedFrom)

class OwnSystemFrom : public OwnSystem, public ::testing::WithParamInterface<OpenedFrom> {};

TEST_P(OwnSystemFrom, CtrlLShowsTheWindow) {
    HideAllWindows();
    QWidget* From = GetParam().Window();
    From->show();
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
    THelpWindow* Help = nullptr;
    for (QWidget* Top : QApplication::topLevelWidgets())
        if (auto* H = dynamic_cast<THelpWindow*>(Top)) Help = H;
    ASSERT_NE(Help, nullptr);
    EXPECT_NE(HelpPage(',').find(std::string("href=\"") + OwnSystemLink + "\""), std::string::npos);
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
    ASSERT_EQ(Header(1), "y");
    ASSERT_EQ(Header(3), "z");
    ASSERT_EQ(Header(5), "w");
    const TMemo* Lists[] = {Form1->Memo1, Form1->Memo2, Form1->Memo3};
    const char* Letters[] = {"y", "z", "w"};
    for (int N = 1; N <= 101; ++N) {
        EXPECT_EQ(Cell(N, 0), std::to_string(N));
        for (int V = 0; V < 3; ++V)
            EXPECT_EQ(std::string(Letters[V]) + "(" + std::to_string(N) + ")=" + Cell(N, 1 + 2 * V),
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
    EXPECT_EQ(Header(1), "u");
    EXPECT_EQ(Header(2), OwnDigitsHeader("u"));
    const char* Xs[] = {"0", "0,5", "1", "1,5", "2"};
    for (int K = 0; K < 5; ++K) EXPECT_EQ(Cell(K, 0), Xs[K]);
    // x0's row: u(0) as typed, exact, and no interval before it.
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(0, 2), "15");
    EXPECT_EQ(Table()->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
              Q(OwnStartValueTooltip));
    EXPECT_EQ(Cell(0, 3), "0");
    EXPECT_EQ(Cell(0, 5), "");
    EXPECT_NE(Cell(1, 5), "");
    // u = 1 / (2 e^x - 1)
    std::string U2 = Cell(4, 1);
    U2.replace(U2.find(','), 1, ".");
    EXPECT_NEAR(std::stod(U2), 1 / (2 * std::exp(2.0) - 1), 1e-4);
    const QModelIndex Digits = Table()->model()->index(4, 2);
    EXPECT_NE(Digits.data().toString(), "?");
    EXPECT_TRUE(Digits.data(Qt::ToolTipRole).toString().startsWith("Оценка погрешности: "));
    EXPECT_EQ(Header(3), OwnPassesHeader);
}

TEST_F(OwnSystem, ABoxThatIsNoNumberIsNamedAndFocused) {
    Box(OwnEpsLabel)->setText("abc");
    Solve();
    EXPECT_TRUE(Message()->text().startsWith(Q(OwnEpsLabel)));
    EXPECT_EQ(W->focusWidget(), Box(OwnEpsLabel));
    Box(OwnEpsLabel)->setText("0,000001");
    Box(OwnEveryLabel)->setText("0,3");  // 101 is no whole multiple of it
    Solve();
    EXPECT_TRUE(Message()->text().startsWith(Q(OwnToLabel))) << Message()->text().toStdString();
}

TEST_F(OwnSystem, TheSchemeChangesTheValuesAndIsWrittenIntoTheText) {
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 102);
    const std::string FromHalf = Cell(101, 1);
    EXPECT_EQ(Editor()->toPlainText().toStdString(), OwnStartText);  // the boxes agreed with it
    SelectScheme(OwnSchemeFromStart);
    Solve();
    EXPECT_NE(Cell(101, 1), FromHalf);
    EXPECT_TRUE(Editor()->toPlainText().endsWith("method = from-start\n"));
    SelectScheme(OwnSchemeFromHalf);
    Solve();
    EXPECT_EQ(Cell(101, 1), FromHalf);
    EXPECT_TRUE(Editor()->toPlainText().endsWith("method = from-half\n"));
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
    SystemOptions Options;
    Options.File = System.toStdString();
    Options.Errors = true;
    Options.Stats = true;
    std::FILE* Out = std::tmpfile();
    std::FILE* Errors = std::tmpfile();
    ASSERT_EQ(RunSystemCommand(Options, Out, Errors), 0);
    std::string Printed(static_cast<std::size_t>(std::ftell(Out)), '\0');
    std::rewind(Out);
    ASSERT_EQ(std::fread(Printed.data(), 1, Printed.size(), Out), Printed.size());
    std::fclose(Out);
    std::fclose(Errors);
    EXPECT_EQ(FileText(Csv), Printed);
    EXPECT_EQ(std::count(Printed.begin(), Printed.end(), '\n'), 22);  // header, x0, 1 ... 20
}

TEST_F(OwnSystem, PlotsShowEachVariableAndTheChosenPhasePlane) {
    Solve();
    auto* Curves = Named<TPlotView>(W, OwnCurvesName);
    auto* Phase = Named<TPlotView>(W, OwnPhaseName);
    ASSERT_EQ(Curves->chart()->series().size(), 3);
    const char* Letters[] = {"y", "z", "w"};
    for (int V = 0; V < 3; ++V) {
        auto* S = qobject_cast<QXYSeries*>(Curves->chart()->series()[V]);
        EXPECT_EQ(S->name(), Letters[V]);
        ASSERT_EQ(S->count(), 102);  // from x0
        EXPECT_EQ(S->at(0), QPointF(0, double(W->Results().Row(0)[V])));
        EXPECT_EQ(S->at(101).y(), double(W->Results().Row(101)[V]));
    }
    Named<QComboBox>(W, OwnPhaseXLabel)->setCurrentIndex(1);
    Named<QComboBox>(W, OwnPhaseYLabel)->setCurrentIndex(2);
    ASSERT_EQ(Phase->chart()->series().size(), 1);
    auto* Portrait = qobject_cast<QXYSeries*>(Phase->chart()->series()[0]);
    ASSERT_EQ(Portrait->count(), 102);
    EXPECT_EQ(Portrait->at(7),
              QPointF(double(W->Results().Row(7)[1]), double(W->Results().Row(7)[2])));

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

// The slope of a line's name, "учебная, шаг: наклон -2,98".
double SlopeOf(const QString& Name) {
    return Name.section(' ', -1).replace(',', '.').toDouble();
}

// An exact line: its value and true error beside the estimate, in the table on screen and in the
// table saved; backwards too (to below x0), the x column falling.
TEST_F(OwnSystem, AnExactSolutionShowsItsTrueErrorBackwardsToo) {
    Editor()->setPlainText("y' = -y\ny(0) = 1\nexact y = exp(-x)\nto = -2\nevery = 1\n");
    Solve();
    ASSERT_EQ(Table()->model()->rowCount(), 3);
    EXPECT_EQ(Header(3), OwnExactHeader("y"));
    EXPECT_EQ(Header(4), OwnTrueErrorHeader("y"));
    EXPECT_EQ(Header(5), OwnPassesHeader);
    const char* Xs[] = {"0", "-1", "-2"};
    for (int K = 0; K < 3; ++K) {
        EXPECT_EQ(Cell(K, 0), Xs[K]);
        const auto Number = [](std::string T) {
            if (const std::size_t Comma = T.find(','); Comma != std::string::npos)
                T.replace(Comma, 1, ".");
            return std::stod(T);
        };
        EXPECT_NEAR(Number(Cell(K, 3)), std::exp(K), 1e-13 * std::exp(K));
        EXPECT_NEAR(Number(Cell(K, 1)), std::exp(K), 1e-5 * std::exp(K));
    }
    EXPECT_EQ(Cell(0, 4), "0");
    EXPECT_NE(Cell(2, 4), "0");
    EXPECT_NE(Cell(2, 6), "");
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
    Answer(QMessageBox::Discard, [&] { PickFile(File); });
    MenuItem(W, OwnOpenItem)->trigger();
    EXPECT_EQ(Editor()->toPlainText().toStdString(), FileText(File));
    EXPECT_FALSE(W->Modified());

    TOwnSystemWindow Next;
    EXPECT_EQ(Next.FileName(), QFileInfo(File).absoluteFilePath());
    EXPECT_EQ(Next.findChild<TLineNumberEditor*>()->toPlainText().toStdString(), FileText(File));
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
    Answer(QMessageBox::Discard);
    W->close();
    Pump();
    EXPECT_FALSE(W->isVisible());
}

TEST_F(OwnSystem, ExamplesComeFromThePackagesSystems) {
    const QStringList Shipped = QDir(QString::fromUtf8(QUORVANE_SYSTEMS_DIR))
                                    .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(Shipped.isEmpty());
    for (const QString& Name : Shipped) {
        QAction* Item = nullptr;
        for (QAction* A : W->findChildren<QAction*>())
            if (A->text() == Name) Item = A;
        ASSERT_NE(Item, nullptr) << Name.toStdString();
        Item->trigger();
        EXPECT_EQ(Editor()->toPlainText().toStdString(),
                  FileText(QString::fromUtf8(QUORVANE_SYSTEMS_DIR "/") + Name));
        EXPECT_FALSE(W->Modified());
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

INSTANTIATE_TEST_SUITE_P(Ways, OwnSystemCancel, ::testing::ValuesIn(CancelWays),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The window's thread stays free during a run: a repaint asked for every 20 ms comes within
// 100 ms all along.
TEST_F(OwnSystem, TheWindowRepaintsWhileALongRunGoesOn) {
    MakeALongRun();
    W->findChild<QTabWidget*>()->setCurrentIndex(0);  // the table in view
    QWidget* Area = Table()->viewport();
    struct TPaintWatch : QObject {
        QElapsedTimer Clock;
        qint64 Last = -1, LongestGap = 0;
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* E) override {
            if (E->type() == QEvent::Paint) {
                const qint64 Now = Clock.elapsed();
                if (Last >= 0) LongestGap = std::max(LongestGap, Now - Last);
                Last = Now;
                ++Paints;
            }
            return false;
        }
    } Watch;
    Watch.Clock.start();
    Area->installEventFilter(&Watch);
    QTimer Ask;
    QObject::connect(&Ask, &QTimer::timeout, Area, [Area] { Area->update(); });
    Ask.start(20);
    QTest::mouseClick(Named<QPushButton>(W, OwnSolveButton), Qt::LeftButton);
    QTest::qWait(1500);
    const bool StillRunning = W->Running();
    Area->removeEventFilter(&Watch);
    Ask.stop();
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
