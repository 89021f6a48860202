#pragma once
// A form's drawing surface. Pixels go into an off-screen image of the client area that the form
// paints on every expose, so what is drawn stays while the form is visible; hiding the form
// clears it. A pixel outside the client area, or set while the form is hidden, is skipped.
// A batch of pixels asks for one repaint, which comes when control returns to the event loop.
#include <QImage>
#include <QRect>
#include <QWidget>
#include "Types.h"

class QPainter;

class TCanvas {
public:
    explicit TCanvas(QWidget* Owner);
    // Inline and straight into the image's memory: a drawing sets hundreds of thousands.
    void SetPixel(int X, int Y, TColor Color) {
        // One unsigned comparison per axis also rejects negative coordinates.
        if (unsigned(X) >= unsigned(Width_) || unsigned(Y) >= unsigned(Height_)) return;
        if (!Owner_->isVisible()) return;
        if (!UpdatePending_) RequestUpdate();
        const QRgb Rgb = (Color & 0x80000000u) ? SystemRgb(Color) : 0xFF000000u | Color;
        QRgb& At = Bits_[qsizetype(Y) * Stride_ + X];
        // Most pixels of a drawing are set again and again (a curve moves less than a pixel a
        // step); reading them is cheaper than storing into the image each time.
        if (At != Rgb) At = Rgb;
    }
    TColor Pixel(int X, int Y) const;  // the background colour where nothing was drawn
    void Clear();                      // back to the background colour
    QImage Image() const;              // a copy of the picture

private:
    friend class TForm;
    void Resize(int Width, int Height, QRgb Background);
    void RequestUpdate();
    void TakeBits();
    void Blank();
    void Paint(QPainter& Painter, const QRect& Area) const;
    static QRgb SystemRgb(TColor Color);
    QWidget* Owner_;
    // Bits_ is taken afresh whenever the image may have moved, and at the first pixel after each
    // repaint, which also unshares the image should anything have shared it meanwhile.
    // Image_ is null while nothing is drawn (from creation, and again after each clear): a blank
    // canvas is painted in its background colour, so a form never drawn on keeps no picture of
    // its size and makes none at every change of size.
    QImage Image_;
    QRgb* Bits_ = nullptr;
    qsizetype Stride_ = 0;  // pixels per row
    int Width_ = 0;
    int Height_ = 0;
    QRgb Background_ = 0;
    bool UpdatePending_ = false;
};
