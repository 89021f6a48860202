#include "Canvas.h"

#include <QPainter>
#include <QWidget>
#include "Fonts.h"

namespace {

QRgb ToRgb(TColor Color) {
    if (Color & 0x80000000u) return ToQColor(Color).rgb();
    return 0xFF000000u | Color;
}

}  // namespace

TCanvas::TCanvas(QWidget* Owner) : Owner_(Owner) {}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    // One unsigned comparison per axis also rejects negative coordinates.
    if (unsigned(X) >= unsigned(Image_.width()) || unsigned(Y) >= unsigned(Image_.height())) return;
    if (!Owner_->isVisible()) return;
    reinterpret_cast<QRgb*>(Image_.scanLine(Y))[X] = ToRgb(Color);
    if (!UpdatePending_) {
        UpdatePending_ = true;
        Owner_->update();
    }
}

TColor TCanvas::Pixel(int X, int Y) const {
    if (unsigned(X) >= unsigned(Image_.width()) || unsigned(Y) >= unsigned(Image_.height()))
        return Background_ & 0xFFFFFFu;
    return reinterpret_cast<const QRgb*>(Image_.constScanLine(Y))[X] & 0xFFFFFFu;
}

void TCanvas::Clear() {
    Image_.fill(Background_);
    Owner_->update();
}

const QImage& TCanvas::Image() const { return Image_; }

void TCanvas::Resize(int Width, int Height, QRgb Background) {
    Width = qMax(Width, 0);
    Height = qMax(Height, 0);
    if (Image_.width() == Width && Image_.height() == Height && Background_ == Background) return;
    QImage Fresh(Width, Height, QImage::Format_RGB32);
    Fresh.fill(Background);
    // What is drawn survives a change of size, not a change of background.
    if (!Image_.isNull() && Background_ == Background) {
        QPainter Painter(&Fresh);
        Painter.drawImage(0, 0, Image_);
    }
    Image_ = std::move(Fresh);
    Background_ = Background;
}
