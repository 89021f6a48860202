/*
 * Backs a top-level window with state kept in Impl: design size, border, colour, canvas, click
 * tracking and the modal loop. The setters record design values and apply them to the Qt widget;
 * RunCreation then runs OnCreate, chains the tab stops and may show the form. The first showing
 * passes through PlaceOnce, which reads position, design size and border, so these must be set
 * before it. Closing hides the form, and hideEvent is what ends a running ShowModal loop. Mouse
 * events reach the handlers through RunHandler, and a resize lays the children out again from
 * their design bounds.
 */
#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>
#include "Accessibility.h"
#include "Application.h"
#include "BitBtn.h"
#include "Fonts.h"
#include "Handlers.h"

namespace {

// The frame assumed around the client area for placement (see OuterSize).
QSize FrameExtra(TForm::TBorderStyle Style) {
    // A sizeable form with a 300 x 200 client area counts as 308 x 227 outside, a tool window as
    // 306 x 222.
    return Style == TForm::bsToolWindow ? QSize(2 * 3, 2 * 3 + 16) : QSize(2 * 4, 2 * 4 + 19);
}

}  // namespace

struct TForm::Impl {
    explicit Impl(TForm* Self) : Canvas(Self) {}
    TCanvas Canvas;
    TPosition Position = poDesigned;
    QPoint DesignPosition;
    TBorderStyle Border = bsSizeable;
    QSize DesignClient;  // invalid until a size is set
    TColor Color = clBtnFace;
    bool DesignVisible = false;
    bool AccessibleDialog = false;
    bool Created = false;
    bool Placed = false;
    bool PressedInside = false;  // a left press inside the client area awaits its release
    // Points to a local of ShowModal, so it is non-null only while that call runs; Modal() relies
    // on this.
    QEventLoop* ModalLoop = nullptr;
    // Becomes null by itself when the button is destroyed, so DefaultButton() never returns a
    // dangling pointer.
    QPointer<TBitBtn> DefaultButton;

    // The placement of the first showing; afterwards the window stays where the user left it.
    void PlaceOnce(TForm* Self) {
        if (Placed) return;
        // Set before the move because Show and showEvent both come here, and the second call must
        // not move the window again.
        Placed = true;
        QPoint Where = DesignPosition;
        const QScreen* Screen = QGuiApplication::primaryScreen();
        if (Position == poScreenCenter) {
            const QRect Area = Screen ? Screen->geometry() : QRect();
            // Without a screen the area is empty, the centring gives 0, 0 and the form goes there
            // unclamped.
            Where = Area.topLeft() + ScreenCentre(Area.size(), Self->OuterSize());
        } else if (const QScreen* Designed = QGuiApplication::screenAt(Where)) {
            Screen = Designed;
        }
        if (Screen) Where = KeepInside(Screen->availableGeometry(), Where, Self->OuterSize());
        Self->move(Where);
    }
};

TForm::TForm() : QWidget(nullptr, Qt::Window), D(new Impl(this)) {
    InstallAccessibility();
    SetColor(clBtnFace);
    SetFormFont(TFont{});
}

TForm::~TForm() {
    if (Application) Application->Forget(this);
    delete D;
    D = nullptr;
}

void TForm::SetCaption(const std::string& Caption) {
    setWindowTitle(QString::fromStdString(Caption));
}

std::string TForm::Caption() const {
    return windowTitle().toStdString();
}

void TForm::SetClientSize(int Width, int Height) {
    D->DesignClient = QSize(Width, Height);
    if (D->Border == bsToolWindow)
        setFixedSize(D->DesignClient);
    else
        resize(D->DesignClient);
    D->Canvas.Resize(width(), height(), ToQColor(D->Color).rgb());
}

void TForm::SetOuterSize(int Width, int Height) {
    // Uses the border style of the moment: a later SetBorderStyle keeps the client size and so
    // changes the outer size.
    const QSize Extra = FrameExtra(D->Border);
    SetClientSize(Width - Extra.width(), Height - Extra.height());
}

QSize TForm::OuterSize() const {
    const QSize Client = D->DesignClient.isValid() ? D->DesignClient : size();
    return Client + FrameExtra(D->Border);
}

void TForm::SetPosition(TPosition Position, int DesignLeft, int DesignTop) {
    D->Position = Position;
    D->DesignPosition = QPoint(DesignLeft, DesignTop);
}

QPoint TForm::ScreenCentre(const QSize& Screen, const QSize& Outer) {
    // On a 1920 x 1080 screen an outer size of 308 x 227 gives 806, 426.
    return QPoint(std::max(0, (Screen.width() - Outer.width()) / 2),
                  std::max(0, (Screen.height() - Outer.height()) / 2));
}

QPoint TForm::KeepInside(const QRect& Area, const QPoint& Where, const QSize& Outer) {
    if (!Area.isValid()) return Where;
    const auto Axis = [](int At, int Length, int First, int Room) {
        // The order of the two clamps matters. With an area from 0 to 1000, a length of 300 wanted
        // at 800 moves back to 700; a length of 1200 first gives -200, then 0, so the near edge
        // wins.
        At = std::min(At, First + Room - Length);  // back from the far edge ...
        return std::max(At, First);                // ... but never past the near one
    };
    return QPoint(Axis(Where.x(), Outer.width(), Area.left(), Area.width()),
                  Axis(Where.y(), Outer.height(), Area.top(), Area.height()));
}

void TForm::SetBorderStyle(TBorderStyle Style) {
    D->Border = Style;
    const QSize Size = D->DesignClient.isValid() ? D->DesignClient : size();
    if (Style == bsToolWindow) {
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(Size);
    } else {
        setWindowFlags(Qt::Window);
        // Lifts the limits that setFixedSize left behind; otherwise the resize below would be held
        // to the old size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(Size);
    }
}

void TForm::SetColor(TColor Color) {
    D->Color = Color;
    const QColor Resolved = ToQColor(Color);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, Resolved);
    setPalette(Palette);
    setAutoFillBackground(true);
    D->Canvas.Resize(width(), height(), Resolved.rgb());
}

void TForm::SetFormFont(const TFont& Font) {
    setFont(ToQFont(Font));
    QPalette Palette = palette();
    Palette.setColor(QPalette::WindowText, ToQColor(Font.Color));
    setPalette(Palette);
}

void TForm::SetDesignVisible(bool Visible) {
    D->DesignVisible = Visible;
}

bool TForm::DesignVisible() const {
    return D->DesignVisible;
}

void TForm::SetIcon(const QIcon& Icon) {
    setWindowIcon(Icon);
}

void TForm::SetHint(const std::string& Hint) {
    setToolTip(QString::fromStdString(Hint));
}

void TForm::SetAccessibleDialog(bool Dialog) {
    D->AccessibleDialog = Dialog;
}

bool TForm::AccessibleDialog() const {
    return D->AccessibleDialog;
}

void TForm::SetDefaultButton(TBitBtn* Button) {
    D->DefaultButton = Button;
}

TBitBtn* TForm::DefaultButton() const {
    return D->DefaultButton.data();
}

TCanvas& TForm::Canvas() {
    return D->Canvas;
}

bool TForm::Modal() const {
    return D->ModalLoop != nullptr;
}

void TForm::RunCreation() {
    if (!D->Created) {
        // Set before the handler runs, so a repeated or nested RunCreation does not run OnCreate
        // again, though it still applies the tab order.
        D->Created = true;
        RunHandler(OnCreate, this);
    }
    std::vector<TControl*> Ordered;
    for (QWidget* Child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        TControl* Control = TControl::Of(Child);
        if (!Control) continue;
        if (Control->TabOrder() < 0)
            Child->setFocusPolicy(Qt::NoFocus);
        else
            Ordered.push_back(Control);
    }
    // Stable, so controls with equal numbers keep their child order: 2, -1, 0, 2 becomes 0, first
    // 2, second 2, with the -1 already left out.
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](TControl* A, TControl* B) { return A->TabOrder() < B->TabOrder(); });
    for (std::size_t I = 1; I < Ordered.size(); ++I)
        QWidget::setTabOrder(Ordered[I - 1]->Widget(), Ordered[I]->Widget());
    // The first control of the order has the focus when the window is first activated.
    if (!Ordered.empty()) Ordered.front()->Widget()->setFocus(Qt::TabFocusReason);
    if (D->DesignVisible) Show();
}

void TForm::Show() {
    if (!isVisible()) {
        D->PlaceOnce(this);
        show();
    }
    raise();
    activateWindow();
}

int TForm::ShowModal() {
    // Guarded, since that window may be destroyed while the loop runs.
    QPointer<QWidget> Previous = QApplication::activeWindow();
    // Modality takes effect only when the window is shown.
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop Loop;
    // Set before Show, so that hideEvent can find the loop and Modal() is already true when the
    // change is announced.
    D->ModalLoop = &Loop;
    AnnounceModalChange(this);
    Show();
    // A form hidden again during Show must not enter the loop: an exit() given before exec() is
    // lost, and nothing would end the wait.
    if (isVisible()) Loop.exec(QEventLoop::DialogExec);
    // Cleared before hide(), so hideEvent does not call exit() on a loop that has finished.
    D->ModalLoop = nullptr;
    AnnounceModalChange(this);
    hide();
    setWindowModality(Qt::NonModal);
    if (Previous && Previous != this && Previous->isVisible()) Previous->activateWindow();
    return mrCancel;
}

void TForm::Close() {
    close();
}

void TForm::closeEvent(QCloseEvent* Event) {
    // Accepted: a secondary form is hidden (never destroyed), a modal one ends its loop by
    // being hidden, and the main form ends the program.
    Event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        D->PressedInside = rect().contains(Event->position().toPoint());
    QWidget::mousePressEvent(Event);
}

void TForm::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const bool Click = D->PressedInside && rect().contains(Event->position().toPoint());
    // Cleared before the handler runs, as the handler may open another window or hide this one.
    D->PressedInside = false;
    if (Click) RunHandler(OnClick, this);
}

void TForm::mouseDoubleClickEvent(QMouseEvent* Event) {
    // Qt sends press, release, double click, release, so OnClick has already run for the first
    // pair when OnDblClick fires.
    if (Event->button() != Qt::LeftButton) return;
    // The release of this second press reports nothing.
    D->PressedInside = false;
    if (rect().contains(Event->position().toPoint())) RunHandler(OnDblClick, this);
}

void TForm::showEvent(QShowEvent* Event) {
    // Shown by other means than Show: the first placement still applies.
    D->PlaceOnce(this);
    QWidget::showEvent(Event);
}

void TForm::hideEvent(QHideEvent* Event) {
    D->Canvas.Clear();
    D->PressedInside = false;
    // Minimising also sends a hide event, but isVisible() stays true then and the modal loop goes
    // on.
    if (D->ModalLoop && !isVisible()) D->ModalLoop->exit();
    QWidget::hideEvent(Event);
}

void TForm::resizeEvent(QResizeEvent* Event) {
    D->Canvas.Resize(width(), height(), ToQColor(D->Color).rgb());
    // With no design size set, both differences are 0 and the controls stay at their design
    // bounds.
    const QSize Design = D->DesignClient.isValid() ? D->DesignClient : size();
    const int Dw = width() - Design.width();
    const int Dh = height() - Design.height();
    for (QWidget* Child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const TControl* Control = TControl::Of(Child);
        if (!Control || !Control->DesignBounds().isValid()) continue;
        // Starts from the design bounds, not the current geometry, so repeated resizes add up no
        // error and a control squeezed to 0 recovers.
        QRect Bounds = Control->DesignBounds();
        const TAnchors Anchors = Control->Anchors();
        // For a form 60 px wider than designed, a control anchored left and right grows from 100
        // to 160, one anchored right only moves from 290 to 350, and one without akRight stays
        // put.
        if (Anchors & akRight) {
            if (Anchors & akLeft)
                Bounds.setWidth(std::max(0, Bounds.width() + Dw));
            else
                Bounds.translate(Dw, 0);
        }
        if (Anchors & akBottom) {
            if (Anchors & akTop)
                Bounds.setHeight(std::max(0, Bounds.height() + Dh));
            else
                Bounds.translate(0, Dh);
        }
        Child->setGeometry(Bounds);
    }
    QWidget::resizeEvent(Event);
}

void TForm::paintEvent(QPaintEvent* Event) {
    // Qt has already filled the background with the palette's Window colour, because SetColor
    // turns auto-fill on; the canvas is drawn over it.
    QPainter Painter(this);
    const QRect Area = Event->rect();
    D->Canvas.Paint(Painter, Area);
    D->Canvas.UpdatePending_ = false;
}
