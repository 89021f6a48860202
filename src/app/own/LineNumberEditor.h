#pragma once
// A plain-text editor with the line numbers in a margin on its left, and one marked error: its
// line is shaded and the cursor goes to its column. Tab moves the focus on, as in any box, so the
// editor can be left with the keyboard alone.
#include <QPlainTextEdit>

class TLineNumberEditor : public QPlainTextEdit {
public:
    explicit TLineNumberEditor(QWidget* Parent = nullptr);

    // Line and Column count from 1 (Column in characters); the cursor goes there, unless
    // MoveCursor is false (the check while the student types leaves the cursor where it is).
    void MarkError(int Line, int Column, bool MoveCursor = true);
    void ClearError();
    int MarkedLine() const { return MarkedLine_; }

    int MarginWidth() const;
    void PaintMargin(QPaintEvent* Event);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void UpdateMargin(const QRect& Rect, int Dy);

    QWidget* Margin_;
    int MarkedLine_ = 0;
};
