/*
 * Sets up a plain-text label at the top left, so markup in a caption shows literally.
 */
#include "Label.h"
#include "Form.h"

TLabel::TLabel(TForm* Owner) : QLabel(Owner), TControl(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& Caption) {
    setText(QString::fromStdString(Caption));
}

void TLabel::SetWordWrap(bool Wrap) {
    setWordWrap(Wrap);
}
