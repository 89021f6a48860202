/*
 * Keeps one help window, built on first use and filled afresh at each opening. ShowHelpAt opens it
 * through ShowHelp, then scrolls to the anchor. A link in the page and Ctrl+L both open the
 * own-system window.
 */
#include "Help.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "Application.h"
#include "DecimalSeparator.h"
#include "Form.h"
#include "HelpText.h"
#include "HelpWindow.h"
#include "OwnSystemOpen.h"

namespace {

QPointer<THelpWindow> Shown;

}  // namespace

void ShowHelpAt(const char* Anchor) {
    ShowHelp();
    // Null when there was no main form to own a window.
    if (!Shown) return;
    Shown->Browser()->scrollToAnchor(QString::fromUtf8(Anchor));
}

void ShowHelp() {
    static QPointer<THelpWindow> Window;
    if (!Window) {
        TForm* Main = Application ? Application->MainForm() : nullptr;
        if (!Main) return;
        // Goes with the main form when the program ends.
        Window = new THelpWindow(Main, HelpCaption);
        QObject::connect(Window->Browser(), &QTextBrowser::anchorClicked, Window,
                         [](const QUrl& Link) {
                             if (Link.toString() == QLatin1String(OwnSystemLink))
                                 ShowOwnSystemWindow();
                         });
        auto* Keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), Window);
        QObject::connect(Keys, &QShortcut::activated, [] { ShowOwnSystemWindow(); });
    }
    // Set at every opening, so the page follows the current decimal separator.
    Window->SetPage(HelpPage(DecimalSeparator()));
    Window->ShowInFront();
    Shown = Window;
}
