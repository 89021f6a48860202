#pragma once
// The application object: title, window creation, the message loop and the default error
// display. Every error that leaves an event handler or a creation handler ends up in
// ShowException; none reaches the toolkit's event loop.
#include <QApplication>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocale;
class QTranslator;
class TForm;

class TApplication : public QObject {
public:
    // Creates the toolkit's application object (which applies the user's locale), reads the
    // decimal separator from it and loads the toolkit's own texts in the user's language.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    void SetTitle(const std::string& Title);
    std::string Title() const;

    // Creates a form of class F into Ref: runs its constructor (controls and design properties),
    // then its creation event once, then shows it if it was designed visible. The first form
    // created becomes the main form.
    template <class F>
    void CreateForm(F*& Ref) {
        Ref = new F();
        Adopt(Ref);
    }

    TForm* MainForm() const;

    // Shows the main form and dispatches events until the main form closes; then every form is
    // destroyed. Returns the process exit code.
    int Run();
    void Terminate();         // ends the message loop
    bool Terminated() const;  // the main form has closed: the program is ending
    // Destroys every form created by CreateForm; the next form created becomes the main form.
    void DestroyForms();

    // Runs Fn; any error it raises goes to the default error display, but for EAbort, which
    // ends Fn silently.
    void Guard(const std::function<void()>& Fn) noexcept;

    // The default error display: a modal stop box, caption Title(), text ErrorBoxText(message),
    // shortened for the box by ErrorBoxShownText; then the box's details hold the whole text,
    // and Ctrl+C on the box copies them with the rest.
    void ShowException(const std::exception& E);

    // F1 in any form, also in one shown modally, runs this (errors to the error display).
    std::function<void()> OnHelp;

    // Test seam: when set, the error display calls it instead of opening the box.
    std::function<void(const std::string& Caption, const std::string& Text)> ErrorBoxHook;

    QApplication& Qt() { return *Qt_; }

    // The toolkit's own texts (context menus, standard buttons) in the language of Locale, from
    // the toolkit's installed translations; the texts the program sets are left as they are.
    // Replaces the texts loaded before; false, with the toolkit's English, when there is no
    // translation for Locale.
    bool LoadToolkitTranslations(const QLocale& Locale);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;  // locale changes, F1

private:
    friend class TForm;
    void Adopt(TForm* Form);
    void Forget(TForm* Form);  // a form being destroyed
    void ShowSafely(const std::exception& E) noexcept;
    std::unique_ptr<QApplication> Qt_;
    std::unique_ptr<QTranslator> Translator_;
    std::vector<TForm*> Forms_;
    TForm* MainForm_ = nullptr;
    std::string Title_;
    bool Running_ = false;     // inside Run's event loop
    bool Terminated_ = false;  // the main form closed: Run's loop does not start or ends
};

extern TApplication* Application;

// What the box shows of a text: a text of more than ErrorBoxShownLimit bytes keeps its first and
// last ErrorBoxShownEnds bytes (whole characters of UTF-8) with "…" between, so that the box
// fits on the screen and lays out at once however long the text is.
inline constexpr std::size_t ErrorBoxShownLimit = 480;
inline constexpr std::size_t ErrorBoxShownEnds = 200;
std::string ErrorBoxShownText(const std::string& Text);
