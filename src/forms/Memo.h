#pragma once
#include <QPlainTextEdit>
#include <string>
#include "Control.h"

class TForm;

// A multi-line list with a vertical scroll bar only, wrapping at its width. Its text is divided
// into lines by CR LF; line i can be set in place.
class TMemo : public QPlainTextEdit, public TControl {
public:
    explicit TMemo(TForm* Owner);
    ~TMemo() override;
    static constexpr int ListMargin = 2;    // between the frame and the text, in pixels
    std::string Text() const;               // lines joined by CR LF
    void SetText(const std::string& Text);  // CR LF (or LF) divides lines
    int LineCount() const;                  // an empty list has one empty line
    std::string Line(int Index) const;
    // Replaces the characters of line Index (not its line break) by Text, which may hold line
    // breaks; leaves the caret after the inserted text and scrolls it into view. Nothing happens
    // if there is no line Index. The text and the caret change at once; the view (scroll bar,
    // scrolling, repaint) catches up once for a whole run of writes, before the list handles
    // its next event or when control returns to the event loop.
    void SetLine(int Index, const std::string& Text);
    void Clear();
    // Brings the view up to the text now; nothing to do unless writes are pending.
    void CatchUpView();

protected:
    bool event(QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;  // the scroll bar's events
    void keyPressEvent(QKeyEvent* Event) override;  // Enter, with any modifier, breaks the line

private:
    void HoldView();
    bool ViewHeld_ = false;
};
