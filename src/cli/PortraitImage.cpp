/*
 * Renders the phase portrait into an in-memory image and saves it as PNG. WritePortrait obtains
 * the window's background colour from the toolkit palette, has PortraitImage draw on it, encodes
 * the result into a byte buffer and hands those bytes to WriteWholeFile. Encoding comes first, so
 * a picture that cannot be encoded never touches the file.
 */
#include "PortraitImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPalette>
#include <cstring>
#include <exception>
#include <memory>
#include "WholeFile.h"
#include "CommandLine.h"
#include "ErrorText.h"
#include "PortraitDrawing.h"
#include "ProgramMessages.h"

QImage PortraitImage(QRgb Background) {
    QImage Image(PortraitClientWidth, PortraitClientHeight, QImage::Format_RGB32);
    Image.fill(Background);
    QRgb* const Bits = reinterpret_cast<QRgb*>(Image.bits());
    // Counted in pixels, not bytes, because Bits is indexed by QRgb.
    const qsizetype Stride = Image.bytesPerLine() / qsizetype(sizeof(QRgb));
    // The canvas's rules: a pixel outside the client area is skipped.
    DrawPortrait([&](int X, int Y, PortraitColour Colour) {
        // The unsigned casts cover negative coordinates too: X = -1 becomes 4294967295, far above
        // the width.
        if (unsigned(X) >= unsigned(PortraitClientWidth) ||
            unsigned(Y) >= unsigned(PortraitClientHeight))
            return;
        Bits[qsizetype(Y) * Stride + X] = 0xFF000000u | Colour;
    });
    return Image;
}

int WritePortrait(const std::string& Path, std::FILE* Errors) {
    // The window's background is the toolkit's button face of its default palette; an
    // application object on the display-less platform gives it without a display.
    std::unique_ptr<QGuiApplication> Toolkit;
    // An application object that already exists is used as it is; the platform variable must be
    // set before a new one is constructed.
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
        static int Argc = 1;
        static char Name[] = "quorvane";
        static char* Argv[] = {Name, nullptr};
        Toolkit = std::make_unique<QGuiApplication>(Argc, Argv);
    }
    try {
        const QPalette Palette = QGuiApplication::palette();
        const QImage Image = PortraitImage(Palette.color(QPalette::Active, QPalette::Button).rgb());
        QByteArray Png;
        QBuffer Buffer(&Png);
        Buffer.open(QIODevice::WriteOnly);
        QImageWriter Writer(&Buffer, "png");
        std::string Cause;
        if (!Writer.write(Image)) {
            Cause = Writer.errorString().toStdString();
        } else if (const int Error =
                       WriteWholeFile(Path, Png.constData(), std::size_t(Png.size()))) {
            Cause = std::strerror(Error);
        }
        // An empty Cause means that both encoding and writing succeeded.
        if (!Cause.empty()) {
            PrintMessage(Errors, ErrorBoxText("Cannot write " + Path + ": " + Cause));
            return ExitFailure;
        }
    } catch (const std::exception& E) {
        PrintMessage(Errors, ShownErrorText(E));
        return ExitFailure;
    }
    return 0;
}
