#pragma once
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <string>
#include "Control.h"
#include "Types.h"

class TForm;

enum TBitBtnKind { bkCustom, bkClose, bkHelp, bkAbort, bkIgnore };

// A button with a picture left of its caption, 4 px apart, the pair centred. A bkClose button
// closes its form and runs no handler; the others run OnClick. Enter or Space presses the
// focused button; no button answers Escape.
class TBitBtn : public QPushButton, public TControl {
public:
    explicit TBitBtn(TForm* Owner);
    void SetCaption(const std::string& Caption);
    // A stock picture for the stock kinds, looked up when it is first needed (the first paint):
    // the icon theme's machinery is slow to set up, and a hidden window may never need it.
    void SetKind(TBitBtnKind Kind);
    // Two images side by side, normal then disabled, each ImageWidth wide.
    void SetGlyph(const QPixmap& Glyph, int ImageWidth);
    void SetDefault(bool Default);  // drawn as default; Enter in an edit presses it
    TBitBtnKind Kind() const { return Kind_; }
    const QPixmap& Glyph() const;  // the picture drawn while enabled
    std::function<void(TObject* Sender)> OnClick;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void Pressed();
    TBitBtnKind Kind_ = bkCustom;
    TForm* Owner_;
    mutable QPixmap Glyph_;
    mutable bool StockPending_ = false;  // a stock kind whose picture is not looked up yet
    QPixmap DisabledGlyph_;
};
