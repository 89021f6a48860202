/*
 * Draws a push button by hand, picture and caption centred as one block, and routes its presses to
 * the form or to a handler. SetKind only marks a stock picture as pending; the first call of Glyph
 * looks it up and keeps it in mutable fields, so painting can trigger the lookup. Mouse clicks and
 * Enter both pass through the clicked signal into Pressed, where the kind decides what happens.
 */
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include "BitBtn.h"
#include "Form.h"
#include "Handlers.h"

namespace {

constexpr int StockGlyphSize = 16;
constexpr int GlyphToCaption = 4;  // pixels between the picture and the caption

// A stock picture: the icon theme's if it has one, else the style's own.
QPixmap StockGlyph(const QWidget* Button, TBitBtnKind Kind) {
    struct Source {
        const char* ThemeName;
        QStyle::StandardPixmap Primary;
        QStyle::StandardPixmap Fallback;
    };
    Source S{};
    switch (Kind) {
        case bkClose:
            S = {"window-close", QStyle::SP_DialogCloseButton, QStyle::SP_TitleBarCloseButton};
            break;
        case bkHelp:
            S = {"help-contents", QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxQuestion};
            break;
        case bkAbort:
            S = {"process-stop", QStyle::SP_DialogAbortButton, QStyle::SP_BrowserStop};
            break;
        case bkIgnore:
            S = {"dialog-cancel", QStyle::SP_DialogIgnoreButton, QStyle::SP_DialogCancelButton};
            break;
        case bkCustom:
            return QPixmap();
    }
    QIcon Icon = QIcon::fromTheme(QString::fromLatin1(S.ThemeName));
    if (Icon.isNull()) Icon = Button->style()->standardIcon(S.Primary, nullptr, Button);
    if (Icon.isNull()) Icon = Button->style()->standardIcon(S.Fallback, nullptr, Button);
    // An icon that is still null here yields a null pixmap, which painting treats as no picture.
    // The size is in device-independent pixels: at a ratio of 2 the pixmap can hold 32 by 32
    // pixels and is still laid out as 16 by 16.
    return Icon.pixmap(QSize(StockGlyphSize, StockGlyphSize), Button->devicePixelRatioF());
}

}  // namespace

TBitBtn::TBitBtn(TForm* Owner) : QPushButton(Owner), TControl(this), Owner_(Owner) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Pressed(); });
}

void TBitBtn::SetCaption(const std::string& Caption) {
    const QString Text = QString::fromStdString(Caption);
    setText(Text);
    setAccessibleName(Text);
}

void TBitBtn::SetKind(TBitBtnKind Kind) {
    // This must come before Kind_ changes: a lookup still pending would otherwise run for bkCustom
    // and give an empty picture.
    if (Kind == bkCustom) Glyph();  // the custom kind keeps the picture it has
    Kind_ = Kind;
    if (Kind != bkCustom) {
        Glyph_ = QPixmap();
        DisabledGlyph_ = QPixmap();
        StockPending_ = true;
    }
    update();
}

const QPixmap& TBitBtn::Glyph() const {
    if (StockPending_) {
        // Stays cleared even if no picture is found, so a failed lookup is not repeated at every
        // paint.
        StockPending_ = false;
        Glyph_ = StockGlyph(this, Kind_);
    }
    return Glyph_;
}

void TBitBtn::SetGlyph(const QPixmap& Glyph, int ImageWidth) {
    // A width that is zero, negative or larger than the strip makes the whole strip the normal
    // picture.
    if (ImageWidth <= 0 || ImageWidth > Glyph.width()) ImageWidth = Glyph.width();
    StockPending_ = false;
    Glyph_ = Glyph.copy(0, 0, ImageWidth, Glyph.height());
    // A strip 32 wide with ImageWidth 16 holds both images. One 20 wide has no complete second
    // image, so the disabled picture stays null and painting derives one from the normal picture.
    DisabledGlyph_ = Glyph.width() >= 2 * ImageWidth
                         ? Glyph.copy(ImageWidth, 0, ImageWidth, Glyph.height())
                         : QPixmap();
    update();
}

void TBitBtn::SetDefault(bool Default) {
    setDefault(Default);
    if (Owner_) {
        // Switching off clears the form's default only if it is this button, so another button's
        // role is left alone.
        if (Default)
            Owner_->SetDefaultButton(this);
        else if (Owner_->DefaultButton() == this)
            Owner_->SetDefaultButton(nullptr);
    }
}

void TBitBtn::Pressed() {
    if (Kind_ == bkClose) {
        if (Owner_) RunHandler([Form = Owner_](TObject*) { Form->Close(); }, this);
        return;
    }
    RunHandler(OnClick, this);
}

void TBitBtn::keyPressEvent(QKeyEvent* Event) {
    // Enter goes through click, which does nothing on a disabled button; Space and the other keys
    // keep Qt's handling.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        click();
        Event->accept();
        return;
    }
    QPushButton::keyPressEvent(Event);
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    // Emptied so that the style draws the bevel alone; the caption is read again from text below.
    Option.text.clear();
    Option.icon = QIcon();
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    // Glyph has to run before the disabled branch, which reads Glyph_ directly and relies on the
    // stock lookup being done.
    QPixmap Picture = Glyph();
    if (!isEnabled()) {
        if (!DisabledGlyph_.isNull())
            Picture = DisabledGlyph_;
        else if (!Glyph_.isNull())
            Picture =
                QIcon(Glyph_).pixmap(Glyph_.deviceIndependentSize().toSize(), QIcon::Disabled);
    }
    const QSize PictureSize = Picture.isNull() ? QSize() : Picture.deviceIndependentSize().toSize();
    const QString Caption = text();
    const int CaptionWidth = fontMetrics().horizontalAdvance(Caption);
    const int Gap = (!Picture.isNull() && !Caption.isEmpty()) ? GlyphToCaption : 0;
    const int Total = PictureSize.width() + Gap + CaptionWidth;

    QRect Area = rect();
    if (Option.state & (QStyle::State_Sunken | QStyle::State_On))
        Area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &Option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &Option, this));
    // In an area 100 wide, a picture of 16, the gap of 4 and a caption of 40 make 60, so the
    // picture starts at 20 and the caption at 40. If the pair is wider than the area, the overhang
    // is split between both sides.
    int X = Area.left() + (Area.width() - Total) / 2;
    if (!Picture.isNull()) {
        Painter.drawPixmap(X, Area.top() + (Area.height() - PictureSize.height()) / 2, Picture);
        X += PictureSize.width() + Gap;
    }
    Painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    Painter.drawText(QRect(X, Area.top(), CaptionWidth + 1, Area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption);

    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &Option, this);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}
