#include "HelpWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "Accessibility.h"
#include "Fonts.h"
#include "Types.h"

THelpWindow::THelpWindow(QWidget* Parent, const std::string& Caption)
    : QWidget(Parent, Qt::Window), Browser_(new QTextBrowser(this)) {
    InstallAccessibility();
    const QString Title = QString::fromStdString(Caption);
    setWindowTitle(Title);
    setAccessibleName(Title);
    setFont(ToQFont(TFont{}));
    resize(DefaultWidth, DefaultHeight);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Browser_);
    Browser_->setAccessibleName(Title);
    Browser_->setOpenLinks(false);
    Browser_->document()->setDocumentMargin(10);
    // A reading size for a page of text; the windows' design face, one step larger.
    Browser_->setFont(ToQFont(TFont{"MS Sans Serif", 13, false, clWindowText}));
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Escape->setContext(Qt::WindowShortcut);
    QObject::connect(Escape, &QShortcut::activated, this, [this] { close(); });
}

void THelpWindow::SetPage(const std::string& Html) {
    if (Html == Page_) return;
    Page_ = Html;
    Browser_->setHtml(QString::fromStdString(Html));
}

void THelpWindow::ShowInFront() {
    QWidget* Modal = QApplication::activeModalWidget();
    const Qt::WindowModality Wanted = Modal && Modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // Modality takes effect only when the window is shown.
    if (isVisible() && windowModality() != Wanted) hide();
    setWindowModality(Wanted);
    if (!Placed_) {
        // Centred on the screen the first time; afterwards where the user left it.
        Placed_ = true;
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            const QRect Area = Screen->availableGeometry();
            move(Area.left() + std::max(0, (Area.width() - width()) / 2),
                 Area.top() + std::max(0, (Area.height() - height()) / 2));
        }
    }
    show();
    raise();
    activateWindow();
    Browser_->setFocus();
}

void THelpWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    // Shown again from a window that is not modal, it blocks nothing.
    if (!isVisible()) setWindowModality(Qt::NonModal);
}
