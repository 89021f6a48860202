/*
 * Keeps an image made only when drawing starts, and a raw pointer into it for the inline pixel
 * setter. RequestUpdate creates the image if needed, refreshes the pointer and schedules a
 * repaint; Blank drops image and pointer together. Without an image, reading, copying and painting
 * all use the background colour.
 */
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

void TCanvas::Blank() {
    Image_ = QImage();
    Bits_ = nullptr;
    // The next pixel makes the picture again.
    UpdatePending_ = false;
}

void TCanvas::RequestUpdate() {
    if (Image_.isNull()) {
        Image_ = QImage(Width_, Height_, QImage::Format_RGB32);
        Image_.fill(Background_);
        Stride_ = Image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    }
    TakeBits();
    UpdatePending_ = true;
    Owner_->update();
}

TColor TCanvas::Pixel(int X, int Y) const {
    if (Image_.isNull() || unsigned(X) >= unsigned(Image_.width()) ||
        unsigned(Y) >= unsigned(Image_.height()))
        return Background_ & 0xFFFFFFu;
    // The const access never detaches the image, so Bits_ stays valid; the mask drops the alpha
    // byte.
    return reinterpret_cast<const QRgb*>(Image_.constScanLine(Y))[X] & 0xFFFFFFu;
}

void TCanvas::Clear() {
    Blank();
    Owner_->update();
}

QImage TCanvas::Image() const {
    // A deep copy, so later writes through Bits_ cannot reach the caller's picture.
    if (!Image_.isNull()) return Image_.copy();
    QImage Picture(Width_, Height_, QImage::Format_RGB32);
    Picture.fill(Background_);
    return Picture;
}

void TCanvas::Paint(QPainter& Painter, const QRect& Area) const {
    if (Image_.isNull())
        Painter.fillRect(Area, QColor::fromRgb(Background_));
    else
        Painter.drawImage(Area.topLeft(), Image_, Area);
}

void TCanvas::Resize(int Width, int Height, QRgb Background) {
    Width = qMax(Width, 0);
    Height = qMax(Height, 0);
    if (Width_ == Width && Height_ == Height && Background_ == Background) return;
    // What is drawn survives a change of size, not a change of background.
    if (Image_.isNull() || Background_ != Background) {
        Blank();
        Width_ = Width;
        Height_ = Height;
        Background_ = Background;
        return;
    }
    QImage Fresh(Width, Height, QImage::Format_RGB32);
    Fresh.fill(Background);
    {
        // The inner scope ends the painter before its image is moved from.
        QPainter Painter(&Fresh);
        // Anchored at the top left: widening from 100 to 150 adds 50 background columns on the
        // right, and shrinking discards what is cut off.
        Painter.drawImage(0, 0, Image_);
    }
    Image_ = std::move(Fresh);
    TakeBits();
    Stride_ = Image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    Width_ = Width;
    Height_ = Height;
    Background_ = Background;
}
