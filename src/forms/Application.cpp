#include "Application.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <algorithm>
#include <clocale>
#include <utility>
#include "DecimalSeparator.h"
#include "ErrorText.h"
#include "Errors.h"
#include "Form.h"

TApplication* Application = nullptr;

namespace {

// What the error display says about an error that is no std::exception.
const char* const UnknownErrorMessage = "Unknown error";

// The box wraps its text only where it may break a line; a long run of digits gets a
// zero-width break opportunity every so often, so that the box keeps to its usual width.
QString BreakableForTheBox(const QString& Text) {
    constexpr int LongestRun = 40;
    QString Result;
    int Run = 0;
    for (const QChar C : Text) {
        Run = C.isSpace() ? 0 : Run + 1;
        if (Run > LongestRun) {
            Result += QChar(0x200B);
            Run = 1;
        }
        Result += C;
    }
    return Result;
}

// Ctrl+C on the box copies the whole message, not the shortened one it shows.
class CopyWholeMessage : public QObject {
public:
    explicit CopyWholeMessage(QString Message) : Message_(std::move(Message)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(Message_);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QString Message_;
};

}  // namespace

std::string ErrorBoxShownText(const std::string& Text) {
    if (Text.size() <= ErrorBoxShownLimit) return Text;
    const auto Continuation = [&](std::size_t At) {
        return (static_cast<unsigned char>(Text[At]) & 0xC0) == 0x80;
    };
    // The head ends, and the tail begins, at the start of a character.
    std::size_t HeadEnd = ErrorBoxShownEnds, TailStart = Text.size() - ErrorBoxShownEnds;
    while (HeadEnd > 0 && Continuation(HeadEnd)) --HeadEnd;
    while (TailStart < Text.size() && Continuation(TailStart)) ++TailStart;
    return Text.substr(0, HeadEnd) + "…" + Text.substr(TailStart);
}

TApplication::TApplication(int& argc, char** argv)
    : Qt_(std::make_unique<QApplication>(argc, argv)) {
    Application = this;
    // Closing a secondary window never ends the program; only the main form does.
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_ALL, "");
    ReadDecimalSeparatorFromLocale();
    LoadToolkitTranslations(QLocale::system());
    Qt_->installEventFilter(this);
}

TApplication::~TApplication() {
    DestroyForms();
    if (Translator_) QCoreApplication::removeTranslator(Translator_.get());
    Translator_.reset();
    Qt_->removeEventFilter(this);
    Qt_.reset();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

bool TApplication::LoadToolkitTranslations(const QLocale& Locale) {
    if (Translator_) QCoreApplication::removeTranslator(Translator_.get());
    Translator_.reset();
    auto Loaded = std::make_unique<QTranslator>();
    // Tries the locale's languages in turn, e.g. qtbase_ru_RU.qm, then qtbase_ru.qm.
    if (!Loaded->load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(Loaded.get());
    Translator_ = std::move(Loaded);
    return true;
}

void TApplication::SetTitle(const std::string& Title) {
    Title_ = Title;
    // The name the window system groups the program's windows under.
    QCoreApplication::setApplicationName(QString::fromStdString(Title));
}

std::string TApplication::Title() const {
    return Title_;
}

TForm* TApplication::MainForm() const {
    return MainForm_;
}

void TApplication::Adopt(TForm* Form) {
    Forms_.push_back(Form);
    if (!MainForm_) MainForm_ = Form;
    Form->RunCreation();
}

void TApplication::Forget(TForm* Form) {
    Forms_.erase(std::remove(Forms_.begin(), Forms_.end(), Form), Forms_.end());
    if (MainForm_ == Form) MainForm_ = nullptr;
}

void TApplication::DestroyForms() {
    std::vector<TForm*> Forms;
    Forms.swap(Forms_);
    MainForm_ = nullptr;
    for (auto It = Forms.rbegin(); It != Forms.rend(); ++It) delete *It;
    Terminated_ = false;
}

int TApplication::Run() {
    int Code = 0;
    if (MainForm_ && !Terminated_) {
        MainForm_->Show();
        if (!Terminated_) {
            Running_ = true;
            Code = QApplication::exec();
            Running_ = false;
        }
    }
    DestroyForms();
    return Code;
}

void TApplication::Terminate() {
    Terminated_ = true;
    // Outside the loop an exit request would linger and end the next nested loop at once.
    if (Running_) QCoreApplication::exit(0);
}

bool TApplication::Terminated() const {
    return Terminated_;
}

void TApplication::Guard(const std::function<void()>& Fn) noexcept {
    try {
        Fn();
    } catch (const EAbort&) {
        // Stopped by the user, who needs no box to say so.
    } catch (const std::exception& E) {
        ShowSafely(E);
    } catch (...) {
        ShowSafely(Exception(UnknownErrorMessage));
    }
}

void TApplication::ShowSafely(const std::exception& E) noexcept {
    try {
        ShowException(E);
    } catch (...) {
        // The error display itself failed; there is nowhere left to report it.
    }
}

void TApplication::ShowException(const std::exception& E) {
    const std::string Text = ErrorBoxText(WholeMessage(E));
    if (ErrorBoxHook) {
        const auto Hook = ErrorBoxHook;  // the hook may replace itself
        Hook(Title_, Text);
        return;
    }
    QPointer<QWidget> Previous = QApplication::activeWindow();
    const std::string Shown = ErrorBoxShownText(Text);
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Title_),
                    BreakableForTheBox(QString::fromStdString(Shown)), QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    const QString Whole = QString::fromStdString(Text);
    if (Shown != Text) Box.setDetailedText(Whole);
    CopyWholeMessage Copy(Whole);
    Box.installEventFilter(&Copy);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
    if (Previous && Previous->isVisible()) Previous->activateWindow();
}

bool TApplication::eventFilter(QObject* Watched, QEvent* Event) {
    // A key goes to the focus widget first and then up through its parents; the first one
    // within a form takes F1 for the help.
    if (Event->type() == QEvent::KeyPress && OnHelp) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (Key->key() == Qt::Key_F1 && Key->modifiers() == Qt::NoModifier && Widget &&
            std::find(Forms_.begin(), Forms_.end(), Widget->window()) != Forms_.end()) {
            if (!Key->isAutoRepeat()) Guard(OnHelp);
            return true;
        }
    }
    if (Event->type() == QEvent::LocaleChange && Watched == Qt_.get()) {
        Guard([] {
            // Back to the user's settings as they are now, then the separator follows them.
            std::setlocale(LC_ALL, "");
            ReadDecimalSeparatorFromLocale();
        });
    }
    return QObject::eventFilter(Watched, Event);
}
