#include "OwnSystemWindow.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

#include <chrono>
#include <exception>
#include <optional>

#include "ErrorText.h"
#include "Help.h"
#include "HelpText.h"
#include "Errors.h"
#include "LanguageError.h"
#include "LineNumberEditor.h"
#include "OwnFaultText.h"
#include "OwnFileTexts.h"
#include "OwnSystemFile.h"
#include "OwnPlotTexts.h"
#include "OwnPlots.h"
#include "OwnWork.h"
#include "OwnSystemTexts.h"
#include "PlotView.h"
#include "RealToText.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "ResultsModel.h"
#include "Study.h"
#include "StudyText.h"
#include "PlotPasses.h"

namespace {

// Text outside Qt is UTF-8 here, in literals and std::string alike. The two Q overloads and S are
// the crossing points to and from QString, so Cyrillic text survives both ways.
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
    // A new object at each call, returned without a copy since QSettings cannot be copied. A value
    // set through the temporary is written out when it is destroyed at the end of the statement.
    return QSettings(QStringLiteral("quorvane"), QStringLiteral("quorvane"));
}

// At most this many output points of a run are marked on the plots; a longer run at every n-th
// point (its passes are thinned as PlotPasses.h does it).
constexpr std::size_t MostPointsDrawn = 20'000;

// Made without a parent. The form layout gives the box to the side widget once it is installed
// there, and that widget then owns and deletes it.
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

// Paints the table's corner button as the header of the rows' x, which the corner stands above
// (a corner button of its own draws no text).
class TCornerHeader : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint) return false;
        auto* Corner = static_cast<QAbstractButton*>(Watched);
        QStyleOptionHeader Option;
        Option.initFrom(Corner);
        Option.state |= QStyle::State_Raised;
        Option.rect = Corner->rect();
        Option.text = Corner->text();
        Option.textAlignment = Qt::AlignCenter;
        Option.position = QStyleOptionHeader::OnlyOneSection;
        QPainter Painter(Corner);
        Corner->style()->drawControl(QStyle::CE_Header, &Option, &Painter, Corner);
        return true;
    }
};

}  // namespace

TOwnSystemWindow::TOwnSystemWindow(QWidget* Parent)
    : QMainWindow(Parent),
      Results_(std::make_shared<OwnResults>()),
      Saving_(std::make_unique<TOwnWork>(this)),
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
    // Wide enough for the table of two variables with its statistics (FitColumns) where the
    // screen has room for it (1280 pixels and more); the editor's lines are short. On a smaller
    // screen as large as it allows, the frame's edges and caption left room, so Решить and the
    // status line stay on it.
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Room = Screen ? Screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    resize(std::min(DefaultWidth, Room.width() - 30), std::min(DefaultHeight, Room.height() - 40));
    Split->setSizes({280, width() - 280});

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
    setTabOrder(Scheme_, Prove_);
    setTabOrder(Prove_, Solve_);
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
    // As wide as its longest item, which it shows whole; under its label, the row's whole
    // width, so the editor's side stays narrow and the table keeps its room.
    Scheme_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* SchemeLabel = new QLabel(Q(OwnSchemeLabel));
    SchemeLabel->setBuddy(Scheme_);
    Form->addRow(Q(OwnEpsLabel), Eps_);
    Form->addRow(Q(OwnHMinLabel), HMin_);
    Form->addRow(Q(OwnToLabel), To_);
    Form->addRow(Q(OwnEveryLabel), Every_);
    Form->addRow(SchemeLabel);
    Form->addRow(Scheme_);
    Layout->addLayout(Form);
    // Not a setting of the text: the proof is a run of its own, asked for at Решить.
    Prove_ = new QCheckBox(Q(OwnProveLabel));
    Prove_->setToolTip(Q(OwnProveTip));
    Prove_->setAccessibleName(Q(OwnProveLabel));
    Layout->addWidget(Prove_);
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
    // The text is read again after a pause in typing (only read: nothing runs), so its error
    // is shown as it is made or mended.
    Check_ = new QTimer(this);
    Check_->setSingleShot(true);
    Check_->setInterval(CheckAfterMs);
    connect(Check_, &QTimer::timeout, this, [this] { CheckText(); });
    connect(Editor_, &QPlainTextEdit::textChanged, this, [this] {
        Editor_->ClearError();
        FollowTextSettings();
        if (Rewriting_) return;
        MarkStale();
        Check_->start();
    });
    // A box or the scheme changed by hand changes what Решить solves too.
    for (QLineEdit* B : {Eps_, HMin_, To_, Every_})
        connect(B, &QLineEdit::textEdited, this, [this] { MarkStale(); });
    connect(Scheme_, &QComboBox::activated, this, [this] { MarkStale(); });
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
    // x is the rows' header, so it stays in view while the table scrolls sideways; the corner
    // above it is its header.
    Table_->verticalHeader()->setDefaultSectionSize(Table_->fontMetrics().height() + 6);
    Table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (auto* Corner = Table_->findChild<QAbstractButton*>()) {
        Corner->setText(Q(OwnXHeader));
        Corner->setToolTip(Q(OwnXHeaderTip));
        Corner->setAccessibleName(Q(OwnXHeader));
        Corner->installEventFilter(new TCornerHeader(Corner));
    }
    QHeaderView* Head = Table_->horizontalHeader();
    Head->setSectionResizeMode(QHeaderView::Interactive);
    Head->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    Head->setTextElideMode(Qt::ElideNone);
    Head->setMinimumHeight(Head->fontMetrics().height() * 2 + 10);
    TableLayout->addWidget(Table_, 1);
    auto* TableButtons = new QHBoxLayout();
    CopyTable_ = Button(OwnCopyButton);
    SaveTable_ = Button(OwnSaveTableButton);
    TableButtons->addWidget(CopyTable_);
    TableButtons->addWidget(SaveTable_);
    TableButtons->addStretch(1);
    TableLayout->addLayout(TableButtons);
    connect(CopyTable_, &QPushButton::clicked, this, [this] { CopyTable(); });
    // Ctrl+C in the table copies all of it, as the button does.
    auto* CopyKeys = new QShortcut(QKeySequence::Copy, Table_);
    CopyKeys->setContext(Qt::WidgetShortcut);
    connect(CopyKeys, &QShortcut::activated, this, [this] { CopyTable(); });
    connect(SaveTable_, &QPushButton::clicked, this, [this] { SaveTable(); });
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
    // A line of what a plot's lines and marks are, above it.
    const auto Note = [](const char* Text) {
        auto* Row = new QHBoxLayout();
        auto* Label = new QLabel(Q(Text));
        Label->setWordWrap(true);
        Row->addWidget(Label, 1);
        return Row;
    };
    Curves_ = new TPlotView(Q(OwnCurvesName), Alternative);
    Tabs_->addTab(PlotPage(Curves_, Note(OwnCurvesHint)), Q(OwnCurvesTab));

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

    Errors_ = new TPlotView(Q(OwnErrorName), Alternative);
    Tabs_->addTab(PlotPage(Errors_, Note(OwnErrorHint)), Q(OwnErrorTab));
    StepPlot_ = new TPlotView(Q(OwnStepName), Alternative);
    Tabs_->addTab(PlotPage(StepPlot_, Note(OwnStepHint)), Q(OwnStepTab));

    Study_ = new TPlotView(Q(OwnStudyName), Alternative);
    auto* StudyRow = new QHBoxLayout();
    StudyButton_ = Button(OwnStudyButton);
    auto* StudyNote = new QLabel(Q(OwnStudyHint));
    StudyNote->setWordWrap(true);
    connect(StudyButton_, &QPushButton::clicked, this, [this] { RunStudyNow(); });
    StudyRow->addWidget(StudyButton_);
    StudyRow->addWidget(StudyNote, 1);
    Tabs_->addTab(PlotPage(Study_, StudyRow), Q(OwnStudyTab));

    // Ctrl+1 ... Ctrl+6 show the tabs from anywhere in the window.
    for (int Tab = 0; Tab < Tabs_->count(); ++Tab) {
        auto* Keys = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + Tab)), this);
        connect(Keys, &QShortcut::activated, this, [this, Tab] {
            Tabs_->setCurrentIndex(Tab);
            QWidget* Main[] = {Table_, Curves_, Phase_, Errors_, StepPlot_, Study_};
            Main[Tab]->setFocus();
        });
        Tabs_->setTabToolTip(Tab, QStringLiteral("Ctrl+%1").arg(Tab + 1));
    }
    Layout->addWidget(Tabs_, 1);
    auto* Under = new QHBoxLayout();
    Summary_ = new QLabel();
    Summary_->setAccessibleName(QStringLiteral("Итог расчёта"));
    Stale_ = new QLabel(Q(OwnStaleResults));
    Stale_->setAccessibleName(Q(OwnStaleResults));
    Stale_->setStyleSheet(QStringLiteral("color: #8a5a00; font-style: italic;"));
    Stale_->hide();
    SaveStatus_ = new QLabel();
    SaveStatus_->setAccessibleName(Q(OwnSaveTableButton));
    SaveStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long file name is cut here (the tooltip has all of it) rather than widen the window.
    SaveStatus_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Under->addWidget(Summary_);
    Under->addWidget(Stale_);
    Under->addSpacing(Summary_->fontMetrics().averageCharWidth() * 3);
    Under->addWidget(SaveStatus_, 1);
    Layout->addLayout(Under);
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
    // Each is named by its first line, a comment (OwnExampleName).
    for (const QFileInfo& Example :
         Dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile In(Example.filePath());
        if (!In.open(QIODevice::ReadOnly)) continue;
        const QString Text = QString::fromUtf8(In.readAll());
        QString Name = Q(OwnExampleName(S(Text)));
        if (Name.isEmpty()) Name = Example.fileName();
        QAction* A = Examples_->addAction(Name);
        A->setToolTip(Example.fileName());
        connect(A, &QAction::triggered, this, [this, Text, Name] {
            if (MayDiscard()) LoadText(Text, QString(), Name);
        });
    }
    QMenu* Help = menuBar()->addMenu(Q(OwnHelpMenu));
    Item(Help, OwnHelpItem, QKeySequence::HelpContents, [] { ShowHelpAt(HelpOwnSystemSection); });
}

bool TOwnSystemWindow::Modified() const {
    return Editor_->document()->isModified();
}

QString TOwnSystemWindow::ShownName() const {
    return FileName_.isEmpty() ? ExampleName_ : QFileInfo(FileName_).fileName();
}

void TOwnSystemWindow::UpdateTitle() {
    setWindowTitle(Q(OwnTitleWithFile(S(ShownName()), Modified())));
}

// Compares the text's settings with those it gave last time, not with what the boxes hold. If the
// text says 1e-6 and the user has typed 1e-8 in the box, editing an equation changes neither
// reading of the text, so 1e-8 stays. Changing the text to 1e-7 overwrites it.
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
    // Stored even when the end point came out empty. Once the text yields an end point again it
    // differs from the stored empty one and goes into the box.
    TextBoxes_ = Now;
}

void TOwnSystemWindow::LoadText(const QString& Text, const QString& FileName,
                                const QString& Example) {
    FileName_ = FileName;
    ExampleName_ = FileName.isEmpty() ? Example : QString();
    Form_ = {};
    Editor_->setPlainText(Text);
    Editor_->document()->setModified(false);
    TextBoxes_ = BoxesOfText(S(Text));
    ShowBoxes(TextBoxes_);
    // A text loaded is read at once.
    Check_->stop();
    CheckText();
    UpdateTitle();
}

void TOwnSystemWindow::CheckText() {
    try {
        ReadSystem(S(Editor_->toPlainText()));
    } catch (const ELanguageError& E) {
        if (E.Line() > 0) Editor_->MarkError(E.Line(), E.Column(), false);
        ShowMessage(Q(OwnErrorMessage(E.Line(), E.Column(), E.Text())), true);
        return;
    }
    ShowMessage(Q(OwnTextReads), false);
}

void TOwnSystemWindow::MarkStale() {
    if (Results_->Count() == 0 || Model_->Stale()) return;
    Model_->SetStale(true);
    Stale_->show();
}

void TOwnSystemWindow::FitColumns() {
    QHeaderView* Head = Table_->horizontalHeader();
    const QFontMetrics Metrics = Head->fontMetrics();
    const int Margin = 2 * Head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Head) + 2;
    auto* View = static_cast<QAbstractItemView*>(Table_);
    for (int C = 0; C < Model_->columnCount(); ++C) {
        // The header wraps between words onto two lines: the narrower of its splits.
        const QStringList Words = Model_->headerData(C, Qt::Horizontal, Qt::DisplayRole)
                                      .toString()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int Header = Metrics.horizontalAdvance(Words.join(QLatin1Char(' ')));
        for (qsizetype Split = 1; Split < Words.size(); ++Split)
            Header =
                std::min(Header, std::max(Metrics.horizontalAdvance(Words.mid(0, Split).join(' ')),
                                          Metrics.horizontalAdvance(Words.mid(Split).join(' '))));
        Head->resizeSection(C, std::max(View->sizeHintForColumn(C), Header + Margin));
    }
    Table_->verticalHeader()->setMinimumWidth(
        std::max(Table_->verticalHeader()->sizeHint().width(),
                 Metrics.horizontalAdvance(Q(OwnXHeader)) + Margin));
}

void TOwnSystemWindow::ShowBoxes(const OwnBoxes& Boxes) {
    Eps_->setText(Q(Boxes.Eps));
    HMin_->setText(Q(Boxes.HMin));
    To_->setText(Q(Boxes.To));
    Every_->setText(Q(Boxes.Every));
    Scheme_->setCurrentIndex(Boxes.Method == Scheme::FromStart ? 1 : 0);
}

// The reverse of ShowBoxes. The strings are taken as typed, and PlanFromWindow has them checked
// before they are used.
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
    // An empty style sheet takes the label back to its normal colour after an error.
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
            Rewriting_ = true;
            All.beginEditBlock();
            All.select(QTextCursor::Document);
            All.insertText(Q(Text));
            All.endEditBlock();
            Rewriting_ = false;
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
    // Решить says what is wrong now; a pending check would only say it again.
    Check_->stop();
    if (!PlanFromWindow(Plan)) {
        // Nothing shown may pass for the results of the text that failed.
        ShowNewResults(OwnResults());
        Summary_->clear();
        Stale_->hide();
        return;
    }
    const bool Prove = Prove_->isChecked();
    Stale_->hide();
    // What an earlier save said is of the table now replaced; a save under way says its end.
    if (!SavingTable()) ShowSaveStatus(QString(), false);
    Clock_.start();
    const std::size_t Rows = Plan.Points.size() + 1;
    Stride_ = Rows / MostPointsDrawn + 1;
    Passes_.reset();
    ShowNewResults(OwnResults(Plan.System, true, Prove));
    Summary_->clear();
    StartWork(Q(ProgressCaption), static_cast<int>(Plan.Points.size()), QString());
    const double From = double(Plan.Settings.X0), To = double(Plan.Points.back());
    const int Intervals = static_cast<int>(Plan.Points.size());
    Work_->Start(
        [this, Plan = std::move(Plan), From, To, Intervals, Prove](TOwnWork& Work) {
            // On the work's thread: nothing of the window is touched here but through Post.
            QElapsedTimer Clock;
            Clock.start();
            ProgressPacer Pacer;
            TimeLeftEstimate Estimate(From, To);
            auto Batch = std::make_shared<OwnResults>(Plan.System, true, Prove);
            qint64 Sent = 0;
            int Done = 0;
            const auto Send = [&](const QString& Progress) {
                Work.Post([this, Rows = std::move(Batch), Progress, Done] {
                    AddRows(*Rows);
                    if (!Progress.isEmpty()) ShowProgress(Progress, Done);
                });
                Batch = std::make_shared<OwnResults>(Plan.System, true, Prove);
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
            QString Stopped, NotProven;
            std::string Stuck;  // OwnStuckText of the first interval that ended stuck
            Extended Reached = Plan.Settings.X0;
            std::optional<OwnProven> Proven;
            // Every accepted pass, kept here and handed to the window once the run is over
            // (the window's thread never reads it while it grows).
            auto Passes =
                std::make_shared<PlotPasses>(Plan.System.Names.size(), Plan.Settings.HMin);
            try {
                // The boxes first, a run of their own with its progress, cancelled between
                // two of its steps.
                if (Prove) {
                    TimeLeftEstimate Proving(From, To);
                    Proven = ProveOwnPlan(Plan, [&](Extended X) {
                        if (Work.Cancelled()) throw EAbort();
                        const qint64 Now = Clock.elapsed();
                        if (!Pacer.Due(double(Now))) return;
                        const double Seconds = double(Now) / 1000;
                        Proving.Observe(Seconds, double(X));
                        Send(Q(ProvingProgressText(X, Plan.Points.back(), Seconds,
                                                   Proving.SecondsLeft())));
                    });
                    NotProven = Q(Proven->StopText());
                }
                RunOwnPlan(
                    Plan, Watch,
                    [&](const OwnRow& Row) {
                        Batch->Add(Row);
                        Reached = Row.X;
                        if (Stuck.empty() && Row.Stats.EndedStuckAtMinimumStep)
                            Stuck = OwnStuckText(Row.X);
                        Done = static_cast<int>(Row.K);
                        // The table grows at the progress window's pace at least.
                        if (Clock.elapsed() - Sent >= qint64(ProgressRefreshEveryMs)) Send({});
                    },
                    true, Passes->Sink(), Proven ? &*Proven : nullptr);
            } catch (const EAbort&) {
                Stopped = Q(OwnRunCancelled);
            } catch (const std::exception& E) {
                // A fault named as the command line names it, and marked where it arose.
                Stopped =
                    Q(OwnRunStopped(RealToText(Reached), OwnRunErrorText(E, Plan.System, "")));
                if (const auto Place = OwnRunErrorPlace(E, Plan.System))
                    Work.Post(
                        [this, Place] { Editor_->MarkError(Place->first, Place->second, false); });
            }
            // The rows are shown, and the warning where an error said nothing worse.
            if (Stopped.isEmpty() && !Stuck.empty()) Stopped = Q(Stuck);
            Send({});
            Work.Post([this, Passes = std::shared_ptr<const PlotPasses>(std::move(Passes))] {
                ShowPasses(Passes);
            });
            Work.Post([this, Stopped, NotProven, Passes = Watch.Passes] {
                RunEnded(Stopped, NotProven, Passes);
            });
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
    if (First == 0) FitColumns();
    // Every Stride_-th row drawn, counted from x0; the passes come at the end.
    AddVariableRows(Curves_, *Results_, First, Stride_);
    AddPhaseRows(Phase_, *Results_, First, Stride_, PhaseX_->currentIndex(),
                 PhaseY_->currentIndex());
}

void TOwnSystemWindow::ShowPasses(std::shared_ptr<const PlotPasses> Passes) {
    Passes_ = std::move(Passes);
    DrawCurves();
    DrawPhase();
    DrawErrors(Errors_, *Results_);
    DrawSteps(StepPlot_, &Passes_->Steps());
}

void TOwnSystemWindow::RunEnded(const QString& Stopped, const QString& NotProven,
                                std::uint64_t Passes) {
    FitColumns();
    // Measured once the table and the plots have been painted.
    Table_->viewport()->repaint();
    if (Tabs_->currentWidget()) Tabs_->currentWidget()->repaint();
    LastSolveMs_ = double(Clock_.nsecsElapsed()) / 1e6;
    const long Points = Results_->Count() > 0 ? static_cast<long>(Results_->Count()) - 1 : 0;
    Summary_->setText(Q(OwnRunSummary(Points, Passes, LastSolveMs_ / 1000)));
    // Both where the run failed past the point where proving stopped (a blow-up).
    if (!Stopped.isEmpty())
        ShowMessage(NotProven.isEmpty() ? Stopped : Stopped + u'\n' + NotProven, true);
    else if (!NotProven.isEmpty())
        ShowMessage(NotProven, false);
}

void TOwnSystemWindow::ShowNewResults(OwnResults Fresh) {
    // A new value, never the old one overwritten: a table being saved may still be reading it.
    // The old one goes once the table shows the new one, not while it still points at it.
    const std::shared_ptr<OwnResults> Old = std::move(Results_);
    Results_ = std::make_shared<OwnResults>(std::move(Fresh));
    ShowResults();
}

void TOwnSystemWindow::ShowResults() {
    Model_->SetResults(Results_.get());
    FitColumns();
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
    DrawErrors(Errors_, *Results_);
    DrawSteps(StepPlot_, Passes_ ? &Passes_->Steps() : nullptr);
}

void TOwnSystemWindow::DrawCurves() {
    DrawVariables(Curves_, *Results_, Passes_ ? &Passes_->Values() : nullptr, Stride_);
}

void TOwnSystemWindow::DrawPhase() {
    DrawPhasePlane(Phase_, *Results_, Passes_ ? &Passes_->Values() : nullptr,
                   PhaseX_->currentIndex(), PhaseY_->currentIndex(), Stride_);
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
    DrawStudyLines(Study_, Results);
}

// Returns an empty string on Cancel, and callers must treat that as "do nothing". The suffix is
// added to a name typed without one, so "run" becomes "run.csv" when a table is saved.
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

// The result matters to MayDiscard: false means that nothing was saved, whether the write failed
// or the user cancelled the file dialog.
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
    if (SavingTable() || Running()) return;
    const QString Name = AskFileName(true, Q(OwnTableFilter), QStringLiteral("csv"));
    if (!Name.isEmpty()) SaveTableInBackground(Name);
}

bool TOwnSystemWindow::SavingTable() const {
    return Saving_->Running();
}

// A table of a million points is hundreds of megabytes of text, seconds to make and write: it
// is made and written on the save's thread from the results as they are now. A Решить meanwhile
// makes results of its own (Solve), so these stay as they were until the file is written.
void TOwnSystemWindow::SaveTableInBackground(const QString& FileName) {
    // During a run the table still grows (and the progress window keeps the button out of
    // reach): nothing is saved then.
    if (SavingTable() || Running()) return;
    EnableTableButtons(false);
    ShowSaveStatus(Q(OwnTableSaving(S(FileName))), false);
    Saving_->Start(
        [this, FileName, Table = std::shared_ptr<const OwnResults>(Results_)](TOwnWork& Work) {
            std::string Refusal = WriteOwnSystemFile(FileName, OwnTableText(*Table)).Refusal;
            Work.Post(
                [this, FileName, Refusal = std::move(Refusal)] { TableSaved(FileName, Refusal); });
        },
        [this] { EnableTableButtons(true); });
}

void TOwnSystemWindow::TableSaved(const QString& FileName, const std::string& Refusal) {
    if (Refusal.empty()) {
        ShowSaveStatus(Q(OwnTableSaved(S(FileName))), false);
        return;
    }
    const QString Failed = Q(OwnSaveFailed(S(FileName), Refusal));
    ShowSaveStatus(Failed, true);
    QMessageBox::warning(this, Q(OwnWindowTitle), Failed);
}

void TOwnSystemWindow::ShowSaveStatus(const QString& Text, bool Error) {
    SaveStatus_->setStyleSheet(Error ? QStringLiteral("color: #a00000;") : QString());
    SaveStatus_->setText(Text);
    SaveStatus_->setToolTip(Text);
}

void TOwnSystemWindow::EnableTableButtons(bool Enabled) {
    SaveTable_->setEnabled(Enabled);
    CopyTable_->setEnabled(Enabled);
}

// The text of a big table takes seconds to make, as for a save: it is made on the save's thread
// from the results as they are now, and only the clipboard is set here, where the toolkit wants
// it set.
void TOwnSystemWindow::CopyTable() {
    if (SavingTable() || Running()) return;
    EnableTableButtons(false);
    ShowSaveStatus(Q(OwnTableCopying), false);
    Saving_->Start(
        [this, Table = std::shared_ptr<const OwnResults>(Results_)](TOwnWork& Work) {
            QString Text = Q(OwnTableText(*Table));
            Work.Post([this, Text = std::move(Text)] {
                QApplication::clipboard()->setText(Text);
                ShowSaveStatus(Q(OwnTableCopied), false);
            });
        },
        [this] { EnableTableButtons(true); });
}

// The extension of the chosen name decides the format, inside the view's SaveTo.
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
    // Passes on the outcome of saving, so cancelling the file dialog or a failed write also stops
    // the close or the opening that asked.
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
