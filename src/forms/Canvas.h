#pragma once
// A form's drawing surface. Pixels go into an off-screen image of the client area that the form
// paints on every expose, so what is drawn stays while the form is visible; hiding the form
// clears it. A pixel outside the client area, or set while the form is hidden, is skipped.
// A batch of pixels asks for one repaint, which comes when control returns to the event loop.
#include <QImage>
#include "Types.h"

class QWidget;

class TCanvas {
public:
    explicit TCanvas(QWidget* Owner);
    void SetPixel(int X, int Y, TColor Color);
    TColor Pixel(int X, int Y) const;  // the background colour where nothing was drawn
    void Clear();                      // back to the background colour
    const QImage& Image() const;

private:
    friend class TForm;
    void Resize(int Width, int Height, QRgb Background);
    QWidget* Owner_;
    QImage Image_;
    QRgb Background_ = 0;
    bool UpdatePending_ = false;
};
