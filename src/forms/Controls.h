#pragma once
// The controls the windows use, one Qt widget each. Texts are UTF-8.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include "Control.h"
#include "Types.h"

class TForm;

// A label, on one row unless it wraps its text at its width (keeping its height).
class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(TForm* Owner);
    void SetCaption(const std::string& Caption);
    void SetWordWrap(bool Wrap);
};

// A sunken box frame.
class TBevel : public QFrame, public TControl {
public:
    explicit TBevel(TForm* Owner);
};

// A single-line input box of unlimited length; Enter presses the form's default button.
class TEdit : public QLineEdit, public TControl {
public:
    explicit TEdit(TForm* Owner);
    std::string Text() const;
    void SetText(const std::string& Text);

    // Above this many characters the caret stops blinking: every blink repaints the box, and
    // the toolkit measures the whole text for each paint, so a pasted megabyte would keep the
    // program busy while it waits.
    static constexpr int SteadyCaretLength = 10000;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QObject* LineControl_ = nullptr;  // the toolkit's editing object, which runs the blink
};

// A multi-line list with a vertical scroll bar only, wrapping at its width. Its text is divided
// into lines by CR LF; line i can be set in place.
class TMemo : public QPlainTextEdit, public TControl {
public:
    explicit TMemo(TForm* Owner);
    ~TMemo() override;
    static constexpr int ListMargin = 2;  // between the frame and the text, in pixels
    std::string Text() const;                        // lines joined by CR LF
    void SetText(const std::string& Text);           // CR LF (or LF) divides lines
    int LineCount() const;                           // an empty list has one empty line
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

enum TBitBtnKind { bkCustom, bkClose, bkHelp, bkAbort, bkIgnore };

// A button with a picture left of its caption, 4 px apart, the pair centred. A bkClose button
// closes its form and runs no handler; the others run OnClick. Enter or Space presses the
// focused button; no button answers Escape.
class TBitBtn : public QPushButton, public TControl {
public:
    explicit TBitBtn(TForm* Owner);
    void SetCaption(const std::string& Caption);
    void SetKind(TBitBtnKind Kind);                 // a stock picture for the stock kinds
    // Two images side by side, normal then disabled, each ImageWidth wide.
    void SetGlyph(const QPixmap& Glyph, int ImageWidth);
    void SetDefault(bool Default);                  // drawn as default; Enter in an edit presses it
    TBitBtnKind Kind() const { return Kind_; }
    const QPixmap& Glyph() const { return Glyph_; }  // the picture drawn while enabled
    std::function<void(TObject* Sender)> OnClick;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void Pressed();
    TBitBtnKind Kind_ = bkCustom;
    TForm* Owner_;
    QPixmap Glyph_;
    QPixmap DisabledGlyph_;
};
