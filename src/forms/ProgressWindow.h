#pragma once
// A small modal window for work that runs inside an event handler: a line of text, a bar and
// a Cancel button ("Отмена"; Escape and the close box do the same). While it is up the other
// windows take no input; events are handled only when the work calls Update. Once shown, the
// window going away by any means counts as Cancel, and so does the main window closing: the
// window manager's close of the main window, which the toolkit would drop while this window is
// up, closes it, and the program ends once the work has stopped.
#include <memory>
#include <string>

class TCloseRequestWatch;
class QWidget;
class QProgressDialog;

class TProgressWindow {
public:
    // Owner: the window the progress window stands over.
    explicit TProgressWindow(QWidget* Owner, const std::string& Caption);
    ~TProgressWindow();  // closes the window if it is up
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

    // Shows the window (the first time), sets its text and the bar to Done of Total, and lets
    // the pending events run, the user's Cancel among them.
    void Update(const std::string& Text, int Done, int Total);
    // Lets pending events run without changing what is shown.
    void HandleEvents();
    bool Shown() const;  // has been shown (it may have been closed since)
    bool Cancelled() const;

private:
    QWidget* Owner_;
    std::string Caption_;
    std::unique_ptr<QProgressDialog> Dialog_;
    std::unique_ptr<TCloseRequestWatch> MainCloseWatch_;
    bool Shown_ = false;
    bool Cancelled_ = false;
};
