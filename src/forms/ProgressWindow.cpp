#include "ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "Application.h"
#include "CloseRequests.h"
#include "Form.h"

TProgressWindow::TProgressWindow(QWidget* Owner, const std::string& Caption)
    : Owner_(Owner), Caption_(Caption) {}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::Update(const std::string& Text, int Done, int Total) {
    if (!Dialog_) {
        Dialog_ = std::make_unique<QProgressDialog>(Owner_);
        Dialog_->setWindowTitle(QString::fromStdString(Caption_));
        Dialog_->setCancelButtonText(QString::fromUtf8("Отмена"));
        Dialog_->setWindowModality(Qt::ApplicationModal);
        // Shown and closed by the work itself, never by the dialog's own timing or at 100 %.
        Dialog_->setMinimumDuration(0);
        Dialog_->setAutoClose(false);
        Dialog_->setAutoReset(false);
        Dialog_->setMinimumWidth(360);
        // Escape rejects the dialog without its cancel signal.
        QObject::connect(Dialog_.get(), &QProgressDialog::canceled, [this] { Cancelled_ = true; });
        QObject::connect(Dialog_.get(), &QDialog::rejected, [this] { Cancelled_ = true; });
    }
    Dialog_->setRange(0, Total);
    Dialog_->setLabelText(QString::fromStdString(Text));
    Dialog_->setValue(Done);
    // Shown once: a window the user closed stays closed.
    if (!Shown_) {
        Shown_ = true;
        Dialog_->show();
        if (TForm* Main = Application ? Application->MainForm() : nullptr)
            MainCloseWatch_ = std::make_unique<TCloseRequestWatch>(Main, [Main] { Main->Close(); });
    }
    HandleEvents();
}

void TProgressWindow::HandleEvents() {
    if (Dialog_) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TProgressWindow::Shown() const {
    return Shown_;
}

// However the window went away once shown, the work it stands for ends with it; and no work
// goes on once the program is ending.
bool TProgressWindow::Cancelled() const {
    return Cancelled_ || (Shown_ && !Dialog_->isVisible()) ||
           (Application && Application->Terminated());
}
