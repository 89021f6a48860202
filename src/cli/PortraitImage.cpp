#include "PortraitImage.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPalette>
#include <exception>
#include <memory>
#include "CommandLine.h"
#include "ErrorText.h"
#include "PortraitDrawing.h"

QImage PortraitImage(QRgb Background) {
    QImage Image(PortraitClientWidth, PortraitClientHeight, QImage::Format_RGB32);
    Image.fill(Background);
    QRgb* const Bits = reinterpret_cast<QRgb*>(Image.bits());
    const qsizetype Stride = Image.bytesPerLine() / qsizetype(sizeof(QRgb));
    // The canvas's rules: a pixel outside the client area is skipped.
    DrawPortrait([&](int X, int Y, PortraitColour Colour) {
        if (unsigned(X) >= unsigned(PortraitClientWidth) ||
            unsigned(Y) >= unsigned(PortraitClientHeight))
            return;
        Bits[qsizetype(Y) * Stride + X] = 0xFF000000u | Colour;
    });
    return Image;
}

int WritePortrait(const QString& Path, std::FILE* Errors) {
    // The window's background is the toolkit's button face of its default palette; an
    // application object on the display-less platform gives it without a display.
    std::unique_ptr<QGuiApplication> Toolkit;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int Argc = 1;
        static char Name[] = "quorvane";
        static char* Argv[] = {Name, nullptr};
        Toolkit = std::make_unique<QGuiApplication>(Argc, Argv);
    }
    try {
        const QPalette Palette = QGuiApplication::palette();
        const QImage Image = PortraitImage(Palette.color(QPalette::Active, QPalette::Button).rgb());
        QImageWriter Writer(Path, "png");
        if (!Writer.write(Image)) {
            std::fprintf(Errors, "%s\n",
                         ErrorBoxText("Cannot write " + Path.toStdString() + ": " +
                                      Writer.errorString().toStdString())
                             .c_str());
            return ExitFailure;
        }
    } catch (const std::exception& E) {
        std::fprintf(Errors, "%s\n", ShownErrorText(E).c_str());
        return ExitFailure;
    }
    return 0;
}
