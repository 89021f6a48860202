#pragma once
#include <QLineEdit>
#include <string>
#include "Control.h"

class TForm;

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
