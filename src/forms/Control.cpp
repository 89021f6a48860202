/*
 * Holds a control's design placement beside its Qt widget. Bounds and font reach the widget at
 * once, while anchors and tab order are only stored, to be read later by TForm::resizeEvent and
 * TForm::RunCreation.
 */
#include "Control.h"

#include <QPalette>
#include <QPlainTextEdit>
#include "Fonts.h"

TControl::TControl(QWidget* Self) : Self_(Self) {}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
    DesignBounds_ = QRect(Left, Top, Width, Height);
    Self_->setGeometry(DesignBounds_);
}

void TControl::SetAnchors(TAnchors Anchors) {
    Anchors_ = Anchors;
}

void TControl::SetTabOrder(int TabOrder) {
    TabOrder_ = TabOrder;
}

void TControl::SetFont(const TFont& Font) {
    // A list takes the same face, laid out without shaping.
    Self_->setFont(qobject_cast<QPlainTextEdit*>(Self_) ? ToListQFont(Font) : ToQFont(Font));
    QPalette Palette = Self_->palette();
    Palette.setColor(QPalette::WindowText, ToQColor(Font.Color));
    Self_->setPalette(Palette);
}

TControl* TControl::Of(QWidget* Widget) {
    // A cross-cast between the two bases of a control; a plain QWidget gives nullptr.
    return dynamic_cast<TControl*>(Widget);
}
