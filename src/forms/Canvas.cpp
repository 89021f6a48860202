#include "Canvas.h"

#include <QPainter>
#include <QWidget>
#include "Fonts.h"

TCanvas::TCanvas(QWidget* Owner) : Owner_(Owner) {}

QRgb TCanvas::SystemRgb(TColor Color) {
    return ToQColor(Color).rgb();
}

void TCanvas::TakeBits() {
    Bits_ = reinterpret_cast<QRgb*>(Image_.bits());
}

void TCanvas::RequestUpdate() {
    TakeBits();
    UpdatePending_ = true;
    Owner_->update();
}

TColor TCanvas::Pixel(int X, int Y) const {
    if (unsigned(X) >= unsigned(Image_.width()) || unsigned(Y) >= unsigned(Image_.height()))
        return Background_ & 0xFFFFFFu;
    return reinterpret_cast<const QRgb*>(Image_.constScanLine(Y))[X] & 0xFFFFFFu;
}

void TCanvas::Clear() {
    Image_.fill(Background_);
    TakeBits();
    Owner_->update();
}

QImage TCanvas::Image() const {
    return Image_.copy();
}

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
    TakeBits();
    Stride_ = Image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    Width_ = Width;
    Height_ = Height;
    Background_ = Background;
}
