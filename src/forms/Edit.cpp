#include <QEvent>
#include <QKeyEvent>
#include <limits>
#include "BitBtn.h"
#include "Edit.h"
#include "Form.h"

TEdit::TEdit(TForm* Owner) : QLineEdit(Owner), TControl(this) {
    // The toolkit's default limit would cut a long text silently into another number.
    setMaxLength(std::numeric_limits<int>::max());
    for (QObject* Child : children()) {
        if (Child->inherits("QWidgetLineControl")) {
            LineControl_ = Child;
            Child->installEventFilter(this);
        }
    }
}

bool TEdit::eventFilter(QObject* Watched, QEvent* Event) {
    // The editing object's timer only blinks the caret; held back, the caret stays as it is.
    if (Watched == LineControl_ && Event->type() == QEvent::Timer &&
        text().size() > SteadyCaretLength)
        return true;
    return QLineEdit::eventFilter(Watched, Event);
}

std::string TEdit::Text() const {
    return text().toStdString();
}

void TEdit::SetText(const std::string& Text) {
    setText(QString::fromStdString(Text));
}

void TEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        const TForm* Form = dynamic_cast<const TForm*>(window());
        TBitBtn* Default = Form ? Form->DefaultButton() : nullptr;
        if (Default && Default->isEnabled() && Default->isVisible()) Default->click();
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}
