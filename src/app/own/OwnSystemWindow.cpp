#include "OwnSystemWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QLineSeries>
#include <QtCharts/QXYSeries>
#include <QtCharts/QValueAxis>
#include <QtCharts/QLogValueAxis>
#include <chrono>
#include <exception>
#include <optional>

#include "ErrorText.h"
#include "Errors.h"
#include "LanguageError.h"
#include "LineNumberEditor.h"
#include "OwnFileTexts.h"
#include "OwnSystemFile.h"
#include "OwnWork.h"
#include "OwnSystemTexts.h"
#include "PlotView.h"
#include "RealToText.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "ResultsModel.h"
#include "Study.h"
#include "StudyFit.h"
#include "StudyText.h"

namespace {

QString Q(const char* Text) {
    return QString::fromUtf8(Text);
}
QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}
std::string S(const QString& Text) {
    return Text.toStdString();
}
// A menu item's text as assistive technology reads it, without the key letter's mark.
QString Plain(const char* Text) {
    return Q(Text).remove(QLatin1Char('&'));
}

// The program's settings file (~/.config/quorvane/quorvane.conf on Linux).
QSettings Settings() {
    return QSettings(QStringLiteral("quorvane"), QStringLiteral("quorvane"));
}

// At most this many points of a run are drawn; a longer run is drawn at every n-th point.
constexpr std::size_t MostPointsDrawn = 20'000;

QLineEdit* Box(const char* Name) {
    auto* Edit = new QLineEdit();
    Edit->setAccessibleName(Plain(Name));
    return Edit;
}

QPushButton* Button(const char* Caption) {
    auto* B = new QPushButton(Q(Caption));
    B->setAccessibleName(Q(Caption));
    return B;
}

QValueAxis* ValueAxis(const QString& Title) {
    auto* Axis = new QValueAxis();
    Axis->setTitleText(Title);
    Axis->setLabelFormat(QStringLiteral("%.4g"));
    return Axis;
}

void ClearChart(QChart* Chart) {
    Chart->removeAllSeries();
    for (QAbstractAxis* Axis : Chart->axes()) {
        Chart->removeAxis(Axis);
        delete Axis;
    }
}

}  // namespace

TOwnSystemWindow::TOwnSystemWindow(QWidget* Parent)
    : QMainWindow(Parent),
      Results_(std::make_unique<OwnResults>()),
      Work_(std::make_unique<TOwnWork>(this)) {
    setObjectName(QStringLiteral("OwnSystemWindow"));
    setAccessibleName(Q(OwnWindowTitle));
    auto* Split = new QSplitter(Qt::Horizontal);
    Split->addWidget(MakeEditorSide());
    Split->addWidget(MakeResultsSide());
    Split->setStretchFactor(0, 2);
    Split->setStretchFactor(1, 3);
    Split->setChildrenCollapsible(false);
    setCentralWidget(Split);
    MakeMenus();
    resize(1180, 760);

    // The last file comes back only if it still reads as a system file; a message box about
    // it would stand before the window is shown, so a refusal is silent here.
    const QString Last = LastFile();
    const OwnFileRead Read = Last.isEmpty() ? OwnFileRead{} : ReadOwnSystemFile(Last);
    if (!Last.isEmpty() && Read.Refusal.empty())
        LoadFile(Read, Last);
    else
        LoadText(Q(OwnStartText), QString());
    setTabOrder(Editor_, Eps_);
    setTabOrder(Eps_, HMin_);
    setTabOrder(HMin_, To_);
    setTabOrder(To_, Every_);
    setTabOrder(Every_, Scheme_);
    setTabOrder(Scheme_, Solve_);
    setTabOrder(Solve_, Tabs_);
}

TOwnSystemWindow::~TOwnSystemWindow() = default;

QWidget* TOwnSystemWindow::MakeEditorSide() {
    auto* Side = new QWidget();
    auto* Layout = new QVBoxLayout(Side);
    auto* Label = new QLabel(Q(OwnEditorLabel));
    Editor_ = new TLineNumberEditor();
    Editor_->setAccessibleName(Q(OwnEditorName));
    Label->setBuddy(Editor_);
    Message_ = new QLabel();
    Message_->setAccessibleName(Q(OwnMessageName));
    Message_->setWordWrap(true);
    Message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Message_->setMinimumHeight(Message_->fontMetrics().height() * 2 + 4);
    Message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Layout->addWidget(Label);
    Layout->addWidget(Editor_, 1);
    Layout->addWidget(Message_);

    auto* Form = new QFormLayout();
    Eps_ = Box(OwnEpsLabel);
    HMin_ = Box(OwnHMinLabel);
    To_ = Box(OwnToLabel);
    Every_ = Box(OwnEveryLabel);
    Scheme_ = new QComboBox();
    Scheme_->addItem(Q(OwnSchemeFromHalf));
    Scheme_->addItem(Q(OwnSchemeFromStart));
    Scheme_->setAccessibleName(Plain(OwnSchemeLabel));
    Form->addRow(Q(OwnEpsLabel), Eps_);
    Form->addRow(Q(OwnHMinLabel), HMin_);
    Form->addRow(Q(OwnToLabel), To_);
    Form->addRow(Q(OwnEveryLabel), Every_);
    Form->addRow(Q(OwnSchemeLabel), Scheme_);
    Layout->addLayout(Form);
    Solve_ = Button(OwnSolveButton);
    Solve_->setDefault(true);
    Solve_->setToolTip(QStringLiteral("Ctrl+Enter"));
    Layout->addWidget(Solve_);
    connect(Solve_, &QPushButton::clicked, this, [this] { Solve(); });
    for (QLineEdit* B : {Eps_, HMin_, To_, Every_})
        connect(B, &QLineEdit::returnPressed, this, [this] { Solve(); });
    for (const QKeySequence& Keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* Shortcut = new QShortcut(Keys, this);
        connect(Shortcut, &QShortcut::activated, this, [this] { Solve(); });
    }
    // Ctrl+E goes back to the editor from anywhere in the window.
    auto* ToEditor = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(ToEditor, &QShortcut::activated, Editor_, [this] { Editor_->setFocus(); });
    Editor_->setToolTip(QStringLiteral("Ctrl+E"));
    connect(Editor_->document(), &QTextDocument::modificationChanged, this,
            [this] { UpdateTitle(); });
    connect(Editor_, &QPlainTextEdit::textChanged, this, [this] {
        Editor_->ClearError();
        FollowTextSettings();
    });
    return Side;
}

QWidget* TOwnSystemWindow::MakeResultsSide() {
    auto* Side = new QWidget();
    auto* Layout = new QVBoxLayout(Side);
    Tabs_ = new QTabWidget();
    Tabs_->setAccessibleName(QStringLiteral("Результаты"));

    auto* TablePage = new QWidget();
    auto* TableLayout = new QVBoxLayout(TablePage);
    Model_ = new TResultsModel(this);
    Table_ = new QTableView();
    Table_->setModel(Model_);
    Table_->setAccessibleName(Q(OwnTableName));
    Table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_->setTabKeyNavigation(false);
    Table_->verticalHeader()->setVisible(false);
    Table_->verticalHeader()->setDefaultSectionSize(Table_->fontMetrics().height() + 6);
    Table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    TableLayout->addWidget(Table_, 1);
    auto* TableButtons = new QHBoxLayout();
    QPushButton* Copy = Button(OwnCopyButton);
    QPushButton* SaveCsv = Button(OwnSaveTableButton);
    TableButtons->addWidget(Copy);
    TableButtons->addWidget(SaveCsv);
    TableButtons->addStretch(1);
    TableLayout->addLayout(TableButtons);
    connect(Copy, &QPushButton::clicked, this, [this] { CopyTable(); });
    // Ctrl+C in the table copies all of it, as the button does.
    auto* CopyKeys = new QShortcut(QKeySequence::Copy, Table_);
    CopyKeys->setContext(Qt::WidgetShortcut);
    connect(CopyKeys, &QShortcut::activated, this, [this] { CopyTable(); });
    connect(SaveCsv, &QPushButton::clicked, this, [this] { SaveTable(); });
    Tabs_->addTab(TablePage, Q(OwnTableTab));

    const auto PlotPage = [this](TPlotView* View, QLayout* Above) {
        auto* Page = new QWidget();
        auto* L = new QVBoxLayout(Page);
        if (Above) L->addLayout(Above);
        L->addWidget(View, 1);
        auto* Row = new QHBoxLayout();
        QPushButton* SavePlot = Button(OwnSavePlotButton);
        QPushButton* Whole = Button(OwnResetZoomButton);
        auto* Hint = new QLabel(Q(OwnZoomHint));
        Hint->setWordWrap(true);
        Row->addWidget(SavePlot);
        Row->addWidget(Whole);
        Row->addWidget(Hint, 1);
        L->addLayout(Row);
        connect(SavePlot, &QPushButton::clicked, this, [this, View] { this->SavePlot(View); });
        connect(Whole, &QPushButton::clicked, View, [View] { View->ShowAll(); });
        return Page;
    };
    const QString Alternative = Q(OwnPlotAlternative);
    Curves_ = new TPlotView(Q(OwnCurvesName), Alternative);
    Tabs_->addTab(PlotPage(Curves_, nullptr), Q(OwnCurvesTab));

    Phase_ = new TPlotView(Q(OwnPhaseName), Alternative);
    auto* Choice = new QHBoxLayout();
    PhaseX_ = new QComboBox();
    PhaseY_ = new QComboBox();
    PhaseX_->setAccessibleName(Plain(OwnPhaseXLabel));
    PhaseY_->setAccessibleName(Plain(OwnPhaseYLabel));
    auto* XLabel = new QLabel(Q(OwnPhaseXLabel));
    auto* YLabel = new QLabel(Q(OwnPhaseYLabel));
    XLabel->setBuddy(PhaseX_);
    YLabel->setBuddy(PhaseY_);
    Choice->addWidget(XLabel);
    Choice->addWidget(PhaseX_);
    Choice->addWidget(YLabel);
    Choice->addWidget(PhaseY_);
    Choice->addStretch(1);
    Tabs_->addTab(PlotPage(Phase_, Choice), Q(OwnPhaseTab));
    for (QComboBox* C : {PhaseX_, PhaseY_})
        connect(C, &QComboBox::currentIndexChanged, this, [this] { DrawPhase(); });

    Study_ = new TPlotView(Q(OwnStudyName), Alternative);
    auto* StudyRow = new QHBoxLayout();
    StudyButton_ = Button(OwnStudyButton);
    auto* StudyNote = new QLabel(Q(OwnStudyHint));
    StudyNote->setWordWrap(true);
    connect(StudyButton_, &QPushButton::clicked, this, [this] { RunStudyNow(); });
    StudyRow->addWidget(StudyButton_);
    StudyRow->addWidget(StudyNote, 1);
    Tabs_->addTab(PlotPage(Study_, StudyRow), Q(OwnStudyTab));

    // Ctrl+1 ... Ctrl+4 show the tabs from anywhere in the window.
    for (int Tab = 0; Tab < Tabs_->count(); ++Tab) {
        auto* Keys = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + Tab)), this);
        connect(Keys, &QShortcut::activated, this, [this, Tab] {
            Tabs_->setCurrentIndex(Tab);
            QWidget* Main[] = {Table_, Curves_, Phase_, Study_};
            Main[Tab]->setFocus();
        });
        Tabs_->setTabToolTip(Tab, QStringLiteral("Ctrl+%1").arg(Tab + 1));
    }
    Layout->addWidget(Tabs_, 1);
    Summary_ = new QLabel();
    Summary_->setAccessibleName(QStringLiteral("Итог расчёта"));
    Layout->addWidget(Summary_);
    return Side;
}

void TOwnSystemWindow::MakeMenus() {
    QMenu* File = menuBar()->addMenu(Q(OwnFileMenu));
    const auto Item = [this](QMenu* Menu, const char* Text, QKeySequence Keys, auto Fn) {
        QAction* A = Menu->addAction(Q(Text));
        A->setShortcut(Keys);
        connect(A, &QAction::triggered, this, Fn);
        return A;
    };
    Item(File, OwnOpenItem, QKeySequence::Open, [this] { Open(); });
    Item(File, OwnSaveItem, QKeySequence::Save, [this] { Save(); });
    Item(File, OwnSaveAsItem, QKeySequence::SaveAs, [this] { SaveAs(); });
    File->addSeparator();
    Item(File, OwnCloseItem, QKeySequence::Close, [this] { close(); });
    Examples_ = menuBar()->addMenu(Q(OwnExamplesMenu));
    // The examples of the package, carried in the program itself.
    const QDir Dir(QStringLiteral(":/systems"));
    for (const QFileInfo& Example :
         Dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString Path = Example.filePath();
        QAction* A = Examples_->addAction(Example.fileName());
        connect(A, &QAction::triggered, this, [this, Path] {
            if (!MayDiscard()) return;
            QFile In(Path);
            if (In.open(QIODevice::ReadOnly)) LoadText(QString::fromUtf8(In.readAll()), QString());
        });
    }
}

bool TOwnSystemWindow::Modified() const {
    return Editor_->document()->isModified();
}

void TOwnSystemWindow::UpdateTitle() {
    setWindowTitle(Q(OwnTitleWithFile(S(QFileInfo(FileName_).fileName()), Modified())));
}

void TOwnSystemWindow::FollowTextSettings() {
    // A setting changed in the text shows in its box; the boxes typed in are left alone.
    const OwnBoxes Now = BoxesOfText(S(Editor_->toPlainText()));
    if (Now.Eps != TextBoxes_.Eps) Eps_->setText(Q(Now.Eps));
    if (Now.HMin != TextBoxes_.HMin) HMin_->setText(Q(Now.HMin));
    // An end point the text does not give and that cannot be told yet leaves the box as it is.
    if (Now.To != TextBoxes_.To && !Now.To.empty()) To_->setText(Q(Now.To));
    if (Now.Every != TextBoxes_.Every) Every_->setText(Q(Now.Every));
    if (Now.Method != TextBoxes_.Method)
        Scheme_->setCurrentIndex(Now.Method == Scheme::FromStart ? 1 : 0);
    TextBoxes_ = Now;
}

void TOwnSystemWindow::LoadText(const QString& Text, const QString& FileName) {
    FileName_ = FileName;
    Form_ = {};
    Editor_->setPlainText(Text);
    Editor_->document()->setModified(false);
    TextBoxes_ = BoxesOfText(S(Text));
    ShowBoxes(TextBoxes_);
    ShowMessage(QString(), false);
    UpdateTitle();
}

void TOwnSystemWindow::ShowBoxes(const OwnBoxes& Boxes) {
    Eps_->setText(Q(Boxes.Eps));
    HMin_->setText(Q(Boxes.HMin));
    To_->setText(Q(Boxes.To));
    Every_->setText(Q(Boxes.Every));
    Scheme_->setCurrentIndex(Boxes.Method == Scheme::FromStart ? 1 : 0);
}

OwnBoxes TOwnSystemWindow::BoxesShown() const {
    OwnBoxes B;
    B.Eps = S(Eps_->text());
    B.HMin = S(HMin_->text());
    B.To = S(To_->text());
    B.Every = S(Every_->text());
    B.Method = Scheme_->currentIndex() == 1 ? Scheme::FromStart : Scheme::FromHalf;
    return B;
}

void TOwnSystemWindow::ShowMessage(const QString& Text, bool Error) {
    Message_->setText(Text);
    Message_->setStyleSheet(Error ? QStringLiteral("color: #a00000;") : QString());
}

bool TOwnSystemWindow::PlanFromWindow(OwnPlan& Plan) {
    const OwnBoxes Boxes = BoxesShown();
    try {
        const std::string Before = S(Editor_->toPlainText());
        // The text's own errors first, then the boxes'; a box that is no number stays out of it.
        ReadSystem(Before);
        CheckOwnBoxes(Boxes);
        // What is solved is what the file says: the boxes' settings go into the text.
        const std::string Text = TextWithBoxes(Before, Boxes);
        if (Text != Before) {
            const int Position = Editor_->textCursor().position();
            QTextCursor All(Editor_->document());
            All.beginEditBlock();
            All.select(QTextCursor::Document);
            All.insertText(Q(Text));
            All.endEditBlock();
            QTextCursor Back(Editor_->document());
            Back.setPosition(std::min(Position, Editor_->document()->characterCount() - 1));
            Editor_->setTextCursor(Back);
        }
        Plan = PlanOwnRun(Text, Boxes);
    } catch (const ELanguageError& E) {
        if (E.Line() > 0) {
            Editor_->MarkError(E.Line(), E.Column());
            Editor_->setFocus();
        }
        ShowMessage(Q(OwnErrorMessage(E.Line(), E.Column(), E.Text())), true);
        return false;
    } catch (const EOwnBoxError& E) {
        QLineEdit* Boxes[] = {Eps_, HMin_, To_, Every_};
        QLineEdit* Wrong = Boxes[static_cast<int>(E.Box())];
        Wrong->setFocus();
        Wrong->selectAll();
        ShowMessage(Q(E.what()), true);
        return false;
    }
    ShowMessage(Q(OwnTextReads), false);
    return true;
}

void TOwnSystemWindow::Solve() {
    if (Running()) return;
    OwnPlan Plan;
    if (!PlanFromWindow(Plan)) return;
    Clock_.start();
    const std::size_t Rows = Plan.Points.size() + 1;
    Stride_ = Rows / MostPointsDrawn + 1;
    *Results_ = OwnResults(Plan.System);
    ShowResults();
    Summary_->clear();
    StartWork(Q(ProgressCaption), static_cast<int>(Plan.Points.size()), QString());
    const double From = double(Plan.Settings.X0), To = double(Plan.Points.back());
    const int Intervals = static_cast<int>(Plan.Points.size());
    Work_->Start(
        [this, Plan = std::move(Plan), From, To, Intervals](TOwnWork& Work) {
            // On the work's thread: nothing of the window is touched here but through Post.
            QElapsedTimer Clock;
            Clock.start();
            ProgressPacer Pacer;
            TimeLeftEstimate Estimate(From, To);
            auto Batch = std::make_shared<OwnResults>(Plan.System);
            qint64 Sent = 0;
            int Done = 0;
            const auto Send = [&](const QString& Progress) {
                Work.Post([this, Rows = std::move(Batch), Progress, Done] {
                    AddRows(*Rows);
                    if (!Progress.isEmpty()) ShowProgress(Progress, Done);
                });
                Batch = std::make_shared<OwnResults>(Plan.System);
                Sent = Clock.elapsed();
            };
            PassWatch Watch;
            Watch.Poll = [&](Extended X, Extended H) {
                if (Work.Cancelled()) throw EAbort();
                const qint64 Now = Clock.elapsed();
                if (!Pacer.Due(double(Now))) return;
                const double Seconds = double(Now) / 1000;
                Estimate.Observe(Seconds, double(X));
                Send(Q(ProgressText(Done, Intervals, X, H, Seconds, Estimate.SecondsLeft())));
            };
            QString Stopped;
            Extended Reached = Plan.Settings.X0;
            try {
                RunOwnPlan(Plan, Watch, [&](const OwnRow& Row) {
                    Batch->Add(Row);
                    Reached = Row.X;
                    Done = static_cast<int>(Row.K);
                    // The table grows at the progress window's pace at least.
                    if (Clock.elapsed() - Sent >= qint64(ProgressRefreshEveryMs)) Send({});
                });
            } catch (const EAbort&) {
                Stopped = Q(OwnRunCancelled);
            } catch (const std::exception& E) {
                Stopped = Q(OwnRunStopped(RealToText(Reached), ShownErrorText(E)));
            }
            Send({});
            Work.Post([this, Stopped, Passes = Watch.Passes] { RunEnded(Stopped, Passes); });
        },
        [this] { EndWork(); });
}

bool TOwnSystemWindow::Running() const {
    return Work_->Running();
}

void TOwnSystemWindow::StartWork(const QString& Caption, int Steps, const QString& FirstText) {
    Solve_->setEnabled(false);
    StudyButton_->setEnabled(false);
    // Window-modal, shown without an event loop of its own: while it is up the window takes no
    // input, so nothing typed during the work runs after it.
    Progress_ = new QProgressDialog(this);
    Progress_->setWindowTitle(Caption);
    Progress_->setCancelButtonText(Q(OwnCancelButton));
    Progress_->setWindowModality(Qt::WindowModal);
    Progress_->setAutoClose(false);
    Progress_->setAutoReset(false);
    // The bar is set directly: the dialog's own setValue lets the pending events run when
    // modal, an event loop inside the handler of an event.
    ProgressBar_ = new QProgressBar();
    ProgressBar_->setRange(0, Steps);
    Progress_->setBar(ProgressBar_);
    Progress_->setMinimumDuration(0);
    Progress_->setMinimumWidth(Progress_->fontMetrics().averageCharWidth() * 48);
    Progress_->cancel();  // QProgressDialog shows itself on its own clock otherwise
    Progress_->reset();
    Progress_->hide();
    // Its button and close box (canceled) and Escape (rejected) end the work.
    connect(Progress_, &QProgressDialog::canceled, this, [this] { Work_->Cancel(); });
    connect(Progress_, &QDialog::rejected, this, [this] { Work_->Cancel(); });
    if (!FirstText.isEmpty()) ShowProgress(FirstText, 0);
}

void TOwnSystemWindow::ShowProgress(const QString& Text, int Done) {
    if (!Progress_ || Work_->Cancelled()) return;
    Progress_->setLabelText(Text);
    ProgressBar_->setValue(std::min(Done, ProgressBar_->maximum()));
    if (!Progress_->isVisible()) Progress_->show();
}

void TOwnSystemWindow::EndWork() {
    if (Progress_) {
        Progress_->hide();
        Progress_->deleteLater();
        Progress_ = nullptr;
        ProgressBar_ = nullptr;
    }
    Solve_->setEnabled(true);
    StudyButton_->setEnabled(true);
}

void TOwnSystemWindow::AddRows(const OwnResults& More) {
    if (More.Count() == 0) return;
    const std::size_t First = Results_->Count();
    Model_->AppendRows(More);
    if (First == 0) Table_->resizeColumnsToContents();
    // Every Stride_-th row drawn, counted from x0.
    const auto Series = [](TPlotView* View, int I) {
        return qobject_cast<QXYSeries*>(View->chart()->series().value(I));
    };
    const int A = PhaseX_->currentIndex(), B = PhaseY_->currentIndex();
    QXYSeries* Portrait = Series(Phase_, 0);
    for (std::size_t V = 0; V < Results_->Names.size(); ++V) {
        QXYSeries* Curve = Series(Curves_, static_cast<int>(V));
        if (!Curve) continue;
        QList<QPointF> Points = Curve->points();
        for (std::size_t K = (First + Stride_ - 1) / Stride_ * Stride_; K < Results_->Count();
             K += Stride_)
            Points.append(QPointF(double(Results_->X[K]), double(Results_->Row(K)[V])));
        Curve->replace(Points);
    }
    if (Portrait && A >= 0 && B >= 0) {
        QList<QPointF> Points = Portrait->points();
        for (std::size_t K = (First + Stride_ - 1) / Stride_ * Stride_; K < Results_->Count();
             K += Stride_)
            Points.append(QPointF(double(Results_->Row(K)[A]), double(Results_->Row(K)[B])));
        Portrait->replace(Points);
    }
    Curves_->ShowAll();
    Phase_->ShowAll();
}

void TOwnSystemWindow::RunEnded(const QString& Stopped, std::uint64_t Passes) {
    Table_->resizeColumnsToContents();
    // Measured once the table and the plots have been painted.
    Table_->viewport()->repaint();
    if (Tabs_->currentWidget()) Tabs_->currentWidget()->repaint();
    LastSolveMs_ = double(Clock_.nsecsElapsed()) / 1e6;
    const long Points = Results_->Count() > 0 ? static_cast<long>(Results_->Count()) - 1 : 0;
    Summary_->setText(Q(OwnRunSummary(Points, Passes, LastSolveMs_ / 1000)));
    if (!Stopped.isEmpty()) ShowMessage(Stopped, true);
}

void TOwnSystemWindow::ShowResults() {
    Model_->SetResults(Results_.get());
    Table_->resizeColumnsToContents();
    const QString KeepX = PhaseX_->currentText(), KeepY = PhaseY_->currentText();
    PhaseX_->blockSignals(true);
    PhaseY_->blockSignals(true);
    PhaseX_->clear();
    PhaseY_->clear();
    for (const std::string& Name : Results_->Names) {
        PhaseX_->addItem(Q(Name));
        PhaseY_->addItem(Q(Name));
    }
    const int N = static_cast<int>(Results_->Names.size());
    PhaseX_->setCurrentIndex(std::max(0, PhaseX_->findText(KeepX)));
    PhaseY_->setCurrentIndex(PhaseY_->findText(KeepY) >= 0 ? PhaseY_->findText(KeepY)
                                                           : std::min(1, N - 1));
    PhaseX_->blockSignals(false);
    PhaseY_->blockSignals(false);
    DrawCurves();
    DrawPhase();
}

void TOwnSystemWindow::DrawCurves() {
    QChart* Chart = Curves_->chart();
    ClearChart(Chart);
    const OwnResults& R = *Results_;
    auto* X = ValueAxis(Q(OwnXHeader));
    auto* Y = ValueAxis(QString());
    Chart->addAxis(X, Qt::AlignBottom);
    Chart->addAxis(Y, Qt::AlignLeft);
    for (std::size_t V = 0; V < R.Names.size(); ++V) {
        QList<QPointF> Points;
        Points.reserve(static_cast<qsizetype>(R.Count() / Stride_ + 1));
        for (std::size_t K = 0; K < R.Count(); K += Stride_)
            Points.append(QPointF(double(R.X[K]), double(R.Row(K)[V])));
        auto* Series = new QLineSeries();
        Series->setName(Q(R.Names[V]));
        Series->replace(Points);
        Chart->addSeries(Series);
        Series->attachAxis(X);
        Series->attachAxis(Y);
    }
    Curves_->ShowAll();
}

void TOwnSystemWindow::DrawPhase() {
    QChart* Chart = Phase_->chart();
    ClearChart(Chart);
    const OwnResults& R = *Results_;
    const int A = PhaseX_->currentIndex(), B = PhaseY_->currentIndex();
    if (A < 0 || B < 0 || R.Names.empty()) return;
    auto* X = ValueAxis(Q(R.Names[static_cast<std::size_t>(A)]));
    auto* Y = ValueAxis(Q(R.Names[static_cast<std::size_t>(B)]));
    Chart->addAxis(X, Qt::AlignBottom);
    Chart->addAxis(Y, Qt::AlignLeft);
    QList<QPointF> Points;
    for (std::size_t K = 0; K < R.Count(); K += Stride_)
        Points.append(QPointF(double(R.Row(K)[A]), double(R.Row(K)[B])));
    auto* Series = new QLineSeries();
    Series->setName(Q(R.Names[static_cast<std::size_t>(B)] + " (" +
                      R.Names[static_cast<std::size_t>(A)] + ")"));
    Series->replace(Points);
    Chart->addSeries(Series);
    Series->attachAxis(X);
    Series->attachAxis(Y);
    Phase_->ShowAll();
}

void TOwnSystemWindow::RunStudyNow() {
    if (Running()) return;
    OwnPlan Plan;
    if (!PlanFromWindow(Plan)) return;
    Tabs_->setCurrentWidget(Study_->parentWidget());
    const std::size_t Total = StudyCases().size();
    StartWork(Q(OwnStudyCaption), static_cast<int>(Total), Q(OwnStudyReferenceProgress));
    Work_->Start(
        [this, Plan = std::move(Plan), Total](TOwnWork& Work) {
            // On all cores, away from the window, which keeps painting meanwhile.
            QString Failed;
            try {
                const OwnStudyBasis Basis = OwnStudyBasisOf(Plan, [&Work] {
                    if (Work.Cancelled()) throw EAbort();
                });
                Work.Post([this, Total] { ShowProgress(Q(OwnStudyProgress(0, Total)), 0); });
                StudyWatch Watch;
                Watch.Cancel = &Work.CancelFlag();
                Watch.CaseDone = [this, &Work, Total](std::size_t Done) {
                    Work.Post([this, Done, Total] {
                        ShowProgress(Q(OwnStudyProgress(Done, Total)), static_cast<int>(Done));
                    });
                };
                auto Results =
                    std::make_shared<std::vector<StudyResult>>(RunOwnStudy(Basis, Watch));
                Work.Post([this, Results] { DrawStudy(*Results); });
                return;
            } catch (const EAbort&) {
                Failed = Q(OwnStudyCancelled);
            } catch (const std::exception& E) {
                Failed = Q(ShownErrorText(E));
            }
            Work.Post([this, Failed] { ShowMessage(Failed, true); });
        },
        [this] { EndWork(); });
}

void TOwnSystemWindow::DrawStudy(const std::vector<StudyResult>& Results) {
    QChart* Chart = Study_->chart();
    ClearChart(Chart);
    auto* X = new QLogValueAxis();
    X->setTitleText(Q(OwnStudyXAxis));
    X->setLabelFormat(QStringLiteral("%.0e"));
    auto* Y = new QLogValueAxis();
    Y->setTitleText(Q(OwnStudyYAxis));
    Y->setLabelFormat(QStringLiteral("%.0e"));
    Chart->addAxis(X, Qt::AlignBottom);
    Chart->addAxis(Y, Qt::AlignLeft);
    QStringList Slopes;
    Chart->legend()->setAlignment(Qt::AlignRight);
    // One colour a scheme: the fixed steps solid, the accuracies dashed.
    const QColor Colours[] = {QColor(0x20, 0x6f, 0xc0), QColor(0xd0, 0x60, 0x10)};
    for (Sweep Kind : {Sweep::Step, Sweep::Eps})
        for (Scheme Method : {Scheme::FromHalf, Scheme::FromStart}) {
            auto* Series = new QLineSeries();
            Series->setPointsVisible(true);
            for (const StudyResult& R : Results)
                if (R.Case.Kind == Kind && R.Case.Method == Method && R.Finished && R.ErrorKnown &&
                    R.MaxError > 0 && R.Passes > 0)
                    Series->append(double(R.Passes), double(R.MaxError));
            const std::optional<Extended> Slope = FittedSlope(Results, Kind, Method);
            const std::string Name = OwnStudyLineName(
                Method == Scheme::FromHalf ? OwnSchemeFromHalfShort : OwnSchemeFromStartShort,
                SweepName(Kind), OwnSlopeText(Slope.has_value(), Slope ? double(*Slope) : 0));
            Series->setName(Q(Name));
            Slopes.append(Q(Name));
            Chart->addSeries(Series);
            QPen Pen(Colours[Method == Scheme::FromHalf ? 0 : 1]);
            Pen.setWidth(2);
            if (Kind == Sweep::Eps) Pen.setStyle(Qt::DashLine);
            Series->setPen(Pen);
            Series->setColor(Pen.color());
            Series->attachAxis(X);
            Series->attachAxis(Y);
        }
    Study_->setAccessibleDescription(Slopes.join(QStringLiteral("; ")));
    Study_->ShowAll();
}

QString TOwnSystemWindow::AskFileName(bool Saving, const QString& Filter, const QString& Suffix) {
    if (FileNameHook) return FileNameHook(Saving, Filter);
    QFileDialog Dialog(this);
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setNameFilter(Filter);
    Dialog.setDefaultSuffix(Suffix);
    Dialog.setAcceptMode(Saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(Saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!FileName_.isEmpty()) Dialog.setDirectory(QFileInfo(FileName_).absolutePath());
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
    return Dialog.selectedFiles().first();
}

void TOwnSystemWindow::Open() {
    if (!MayDiscard()) return;
    const QString Name = AskFileName(false, Q(OwnSystemFilter), QStringLiteral("txt"));
    if (!Name.isEmpty()) OpenFile(Name);
}

bool TOwnSystemWindow::OpenFile(const QString& FileName) {
    const OwnFileRead Read = ReadOwnSystemFile(FileName);
    if (!Read.Refusal.empty()) {
        QMessageBox::warning(this, Q(OwnWindowTitle), Q(OwnOpenFailed(S(FileName), Read.Refusal)));
        return false;
    }
    LoadFile(Read, FileName);
    return true;
}

void TOwnSystemWindow::LoadFile(const OwnFileRead& Read, const QString& FileName) {
    LoadText(QString::fromStdString(Read.Text), AbsoluteFileName(FileName));
    Form_ = Read.Form;
    RememberFile();
}

bool TOwnSystemWindow::SaveTo(const QString& FileName) {
    const OwnFileWrite Written = WriteOwnSystemFile(FileName, S(Editor_->toPlainText()), Form_);
    if (!Written.Refusal.empty()) {
        QMessageBox::warning(this, Q(OwnWindowTitle),
                             Q(OwnSaveFailed(S(FileName), Written.Refusal)));
        return false;
    }
    if (Written.InPlace) {
        // A device holds nothing to open again: the window keeps its file and its changes.
        QMessageBox::information(this, Q(OwnWindowTitle), Q(OwnWrittenInPlace(S(FileName))));
        return true;
    }
    FileName_ = AbsoluteFileName(FileName);
    Editor_->document()->setModified(false);
    RememberFile();
    UpdateTitle();
    return true;
}

// Kept as the name's bytes, which a name that is not UTF-8 survives.
void TOwnSystemWindow::RememberFile() const {
    Settings().setValue(QLatin1String(LastFileKey),
                        QByteArray::fromStdString(FileNameBytes(FileName_)));
}

QString TOwnSystemWindow::LastFile() {
    const QVariant Kept = Settings().value(QLatin1String(LastFileKey));
    if (Kept.typeId() == QMetaType::QByteArray)
        return FileNameOfBytes(Kept.toByteArray().toStdString());
    return Kept.toString();
}

bool TOwnSystemWindow::Save() {
    return FileName_.isEmpty() ? SaveAs() : SaveTo(FileName_);
}

bool TOwnSystemWindow::SaveAs() {
    const QString Name = AskFileName(true, Q(OwnSystemFilter), QStringLiteral("txt"));
    return !Name.isEmpty() && SaveTo(Name);
}

std::string TOwnSystemWindow::SaveTableTo(const QString& FileName) const {
    return WriteOwnSystemFile(FileName, OwnTableText(*Results_)).Refusal;
}

void TOwnSystemWindow::SaveTable() {
    const QString Name = AskFileName(true, Q(OwnTableFilter), QStringLiteral("csv"));
    if (Name.isEmpty()) return;
    if (const std::string Refusal = SaveTableTo(Name); !Refusal.empty())
        QMessageBox::warning(this, Q(OwnWindowTitle), Q(OwnSaveFailed(S(Name), Refusal)));
}

void TOwnSystemWindow::CopyTable() {
    QApplication::clipboard()->setText(Q(OwnTableText(*Results_)));
}

void TOwnSystemWindow::SavePlot(TPlotView* View) {
    const QString Name = AskFileName(true, Q(OwnPlotFilter), QStringLiteral("png"));
    if (!Name.isEmpty() && !View->SaveTo(Name))
        QMessageBox::warning(this, Q(OwnWindowTitle), Q(OwnSaveFailed(S(Name), OwnWriteFailed)));
}

bool TOwnSystemWindow::MayDiscard() {
    if (!Modified()) return true;
    const auto Answer = QMessageBox::question(
        this, Q(OwnWindowTitle), Q(OwnUnsavedQuestion),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (Answer == QMessageBox::Save) return Save();
    if (Answer != QMessageBox::Discard) return false;
    // Asked once: the text stays in the editor, but the program may end without asking again.
    Editor_->document()->setModified(false);
    return true;
}

void TOwnSystemWindow::closeEvent(QCloseEvent* Event) {
    if (!MayDiscard()) {
        Event->ignore();
        return;
    }
    // A run or a study under way ends with the window: it is cancelled here and its thread
    // waited for when the window goes.
    Work_->Cancel();
    Event->accept();
}
