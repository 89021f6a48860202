#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include "Memo.h"
#include "Fonts.h"
#include "Form.h"

// Lines are the document's blocks: a wrapped line is still one block, so display rows never
// change the numbering. Text inserted through a cursor divides blocks at CR LF, CR or LF.
//
// A run of writes would otherwise lay out and scroll the list after every line, which costs more
// than computing the lines. While writes are pending the document layout's signals are held, so
// the view hears nothing; catching up then tells it the document's size once, scrolls the caret
// into view and repaints. The caret and the text are always current.

namespace {

QEvent::Type CatchUpEventType() {
    static const QEvent::Type Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

}  // namespace

TMemo::TMemo(TForm* Owner) : QPlainTextEdit(Owner), TControl(this) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Numbers have no blanks to wrap at, so a long one is cut anywhere.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFont(ToListQFont(TFont{}));
    // A classic list's text sits close to its frame.
    document()->setDocumentMargin(ListMargin);
    verticalScrollBar()->installEventFilter(this);
}

TMemo::~TMemo() {
    if (ViewHeld_) document()->documentLayout()->blockSignals(false);
}

void TMemo::HoldView() {
    if (ViewHeld_) return;
    ViewHeld_ = true;
    document()->documentLayout()->blockSignals(true);
    QCoreApplication::postEvent(this, new QEvent(CatchUpEventType()));
}

void TMemo::CatchUpView() {
    if (!ViewHeld_) return;
    ViewHeld_ = false;
    QAbstractTextDocumentLayout* Layout = document()->documentLayout();
    Layout->blockSignals(false);
    // The view sets its scroll range from the document's size and lays out only what shows.
    emit Layout->documentSizeChanged(Layout->documentSize());
    ensureCursorVisible();
    viewport()->update();
}

bool TMemo::event(QEvent* Event) {
    CatchUpView();
    if (Event->type() == CatchUpEventType()) return true;
    return QPlainTextEdit::event(Event);
}

bool TMemo::viewportEvent(QEvent* Event) {
    CatchUpView();
    return QPlainTextEdit::viewportEvent(Event);
}

bool TMemo::eventFilter(QObject* Watched, QEvent* Event) {
    CatchUpView();
    return QPlainTextEdit::eventFilter(Watched, Event);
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
    CatchUpView();
    QTextCursor Cursor(document());
    Cursor.select(QTextCursor::Document);
    Cursor.insertText(QString::fromStdString(Text));
}

int TMemo::LineCount() const {
    return document()->blockCount();
}

std::string TMemo::Line(int Index) const {
    const QTextBlock Block = document()->findBlockByNumber(Index);
    return Block.isValid() ? Block.text().toStdString() : std::string();
}

void TMemo::SetLine(int Index, const std::string& Text) {
    const QTextBlock Block = document()->findBlockByNumber(Index);
    if (Index < 0 || !Block.isValid()) return;
    HoldView();
    const QString Inserted = QString::fromStdString(Text);
    const QTextCursor Caret = textCursor();
    // Inside one edit block no cursor lays out its line to find its column; the lines are laid
    // out when they show.
    QTextCursor Edit(document());
    Edit.beginEditBlock();
    if (Block.length() == 1 && !Caret.hasSelection() && Caret.position() == Block.position()) {
        // Writing at the caret on its empty line (the usual append): the caret moves on by
        // itself, which spares the costly move of the caret.
        insertPlainText(Inserted);
        Edit.endEditBlock();
    } else {
        QTextCursor Cursor(Block);
        Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Cursor.insertText(Inserted);
        Edit.endEditBlock();
        setTextCursor(Cursor);
    }
}

void TMemo::Clear() {
    CatchUpView();
    clear();
}

void TMemo::keyPressEvent(QKeyEvent* Event) {
    // A plain block break whatever the modifiers, so a typed break is a line like any other.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (!isReadOnly()) insertPlainText(QStringLiteral("\n"));
        Event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}
