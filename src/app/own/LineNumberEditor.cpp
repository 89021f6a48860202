/*
 * Line numbers are painted on a child widget that covers the strip left free by the viewport
 * margins. A change in the number of text blocks recomputes the strip's width, an update request
 * scrolls or repaints it, and painting walks the visible blocks in step with the text. The marked
 * line, 0 for none, is shared state: marking an error sets it and shades the text line, and the
 * margin's painting reads it.
 */
#include "LineNumberEditor.h"

#include <QPainter>
#include <QTextBlock>

namespace {

// Hands its painting to the editor, since the block geometry needed there is protected in
// QPlainTextEdit.
class TMargin : public QWidget {
public:
    explicit TMargin(TLineNumberEditor* Editor) : QWidget(Editor), Editor_(Editor) {
        // The numbers are the editor's own lines; assistive technology reads them there.
        setAccessibleName(QString());
    }
    QSize sizeHint() const override { return {Editor_->MarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* Event) override { Editor_->PaintMargin(Event); }

private:
    TLineNumberEditor* Editor_;
};

constexpr QRgb ErrorShade = 0xFFFFD8D8;

}  // namespace

TLineNumberEditor::TLineNumberEditor(QWidget* Parent)
    : QPlainTextEdit(Parent), Margin_(new TMargin(this)) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont Mono(QStringLiteral("DejaVu Sans Mono"));
    Mono.setStyleHint(QFont::Monospace);
    setFont(Mono);
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(MarginWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect& Rect, int Dy) { UpdateMargin(Rect, Dy); });
    // blockCountChanged fires only on a change, so the first width is set by hand, and after the
    // font, whose digits it is measured in.
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

int TLineNumberEditor::MarginWidth() const {
    int Digits = 1;
    for (int N = std::max(1, blockCount()); N >= 10; N /= 10) ++Digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(Digits, 2);
}

void TLineNumberEditor::UpdateMargin(const QRect& Rect, int Dy) {
    // A nonzero Dy means the text scrolled, so the numbers already painted move with it.
    if (Dy)
        Margin_->scroll(0, Dy);
    else
        Margin_->update(0, Rect.y(), Margin_->width(), Rect.height());
}

void TLineNumberEditor::resizeEvent(QResizeEvent* Event) {
    QPlainTextEdit::resizeEvent(Event);
    const QRect R = contentsRect();
    Margin_->setGeometry(QRect(R.left(), R.top(), MarginWidth(), R.height()));
}

void TLineNumberEditor::PaintMargin(QPaintEvent* Event) {
    QPainter Painter(Margin_);
    Painter.fillRect(Event->rect(), palette().color(QPalette::Window));
    QTextBlock Block = firstVisibleBlock();
    int Number = Block.blockNumber() + 1;
    int Top = qRound(blockBoundingGeometry(Block).translated(contentOffset()).top());
    int Bottom = Top + qRound(blockBoundingRect(Block).height());
    while (Block.isValid() && Top <= Event->rect().bottom()) {
        if (Block.isVisible() && Bottom >= Event->rect().top()) {
            if (Number == MarkedLine_) {
                Painter.fillRect(0, Top, Margin_->width(), Bottom - Top,
                                 QColor::fromRgba(ErrorShade));
                Painter.setPen(Qt::darkRed);
            } else {
                Painter.setPen(palette().color(QPalette::PlaceholderText));
            }
            Painter.drawText(0, Top, Margin_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(Number));
        }
        Block = Block.next();
        Top = Bottom;
        Bottom = Top + qRound(blockBoundingRect(Block).height());
        ++Number;
    }
}

void TLineNumberEditor::MarkError(int Line, int Column, bool MoveCursor) {
    MarkedLine_ = Line;
    QList<QTextEdit::ExtraSelection> Marks;
    const QTextBlock Block = document()->findBlockByNumber(Line - 1);
    if (Block.isValid()) {
        QTextEdit::ExtraSelection Mark;
        Mark.format.setBackground(QColor::fromRgba(ErrorShade));
        Mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        Mark.cursor = QTextCursor(Block);
        Marks.append(Mark);
    }
    if (Block.isValid() && MoveCursor) {
        // Column counts characters; the block's positions count UTF-16 units.
        const QString Text = Block.text();
        // With a two-unit character first in the line, Column 2 gives unit 2 and Column 3 gives
        // unit 3. A column past the end stops at the end of the line.
        int Unit = 0;
        for (int C = 1; C < Column && Unit < Text.size(); ++C)
            Unit += Text[Unit].isHighSurrogate() && Unit + 1 < Text.size() ? 2 : 1;
        QTextCursor At(Block);
        At.setPosition(Block.position() + Unit);
        setTextCursor(At);
        ensureCursorVisible();
    }
    // Set even when the list is empty, so a line that does not exist still removes the previous
    // shading.
    setExtraSelections(Marks);
    Margin_->update();
}

void TLineNumberEditor::ClearError() {
    if (!MarkedLine_) return;
    MarkedLine_ = 0;
    setExtraSelections({});
    Margin_->update();
}
