#include "OwnSystemOpen.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include "Application.h"
#include "Form.h"
#include "OwnSystemWindow.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

QPointer<TOwnSystemWindow> Window;

// The main form's close ends the program: unsaved changes of the window are asked about first,
// and a Cancel keeps the program open.
class TAskBeforeEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Close && Window && !Window->MayDiscard()) {
            Event->ignore();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

}  // namespace

TOwnSystemWindow* OwnSystemWindow() {
    if (!Window) {
        TForm* Main = Application ? Application->MainForm() : nullptr;
        if (!Main) return nullptr;
        // A window of its own, not above the main form, but gone with it.
        Window = new TOwnSystemWindow();
        QObject::connect(Main, &QObject::destroyed, [W = Window] { delete W.data(); });
        Main->installEventFilter(new TAskBeforeEnd(Window));
    }
    return Window;
}

void ShowOwnSystemWindow(const QString& FileName) {
    TOwnSystemWindow* W = OwnSystemWindow();
    if (!W) return;
    if (!FileName.isEmpty() && W->MayDiscard()) W->OpenFile(FileName);
    W->show();
    W->raise();
    W->activateWindow();
}

void OpenOwnSystemFromEveryWindow() {
    for (QWidget* Form : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form3),
                          static_cast<QWidget*>(Form5)}) {
        if (!Form) continue;
        auto* Keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), Form);
        Keys->setContext(Qt::WindowShortcut);
        QObject::connect(Keys, &QShortcut::activated, [] { ShowOwnSystemWindow(); });
    }
}
