#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include "Controls.h"
#include "Form.h"

// Lines are the document's blocks: a wrapped line is still one block, so display rows never
// change the numbering. Text inserted through a cursor divides blocks at CR LF, CR or LF.

TMemo::TMemo(TForm* Owner) : QPlainTextEdit(Owner), TControl(this) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Numbers have no blanks to wrap at, so a long one is cut anywhere.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
}

std::string TMemo::Text() const {
    std::string Result;
    for (QTextBlock Block = document()->begin(); Block.isValid(); Block = Block.next()) {
        if (Block != document()->begin()) Result += "\r\n";
        Result += Block.text().toStdString();
    }
    return Result;
}

void TMemo::SetText(const std::string& Text) {
    QTextCursor Cursor(document());
    Cursor.select(QTextCursor::Document);
    Cursor.insertText(QString::fromStdString(Text));
}

int TMemo::LineCount() const { return document()->blockCount(); }

std::string TMemo::Line(int Index) const {
    const QTextBlock Block = document()->findBlockByNumber(Index);
    return Block.isValid() ? Block.text().toStdString() : std::string();
}

void TMemo::SetLine(int Index, const std::string& Text) {
    const QTextBlock Block = document()->findBlockByNumber(Index);
    if (Index < 0 || !Block.isValid()) return;
    const QString Inserted = QString::fromStdString(Text);
    const QTextCursor Caret = textCursor();
    if (Block.length() == 1 && !Caret.hasSelection() && Caret.position() == Block.position()) {
        // Writing at the caret on its empty line (the usual append): the caret moves on by
        // itself, which spares the costly move of the caret.
        insertPlainText(Inserted);
    } else {
        QTextCursor Cursor(Block);
        Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Cursor.insertText(Inserted);
        setTextCursor(Cursor);
    }
    ensureCursorVisible();
}

void TMemo::Clear() { clear(); }

void TMemo::keyPressEvent(QKeyEvent* Event) {
    // A plain block break whatever the modifiers, so a typed break is a line like any other.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (!isReadOnly()) insertPlainText(QStringLiteral("\n"));
        Event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}
