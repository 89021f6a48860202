#pragma once
// A form's drawing surface. Pixels go into an off-screen image of the client area that the form
// paints on every expose, so what is drawn stays while the form is visible; hiding the form
// clears it. A pixel outside the client area is skipped.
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
