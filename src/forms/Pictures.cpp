#include "Pictures.h"

#include <QImageReader>
#include <QString>

QPixmap LoadPngPicture(const char* Path) {
    QImageReader Reader(QString::fromUtf8(Path), "png");
    // Without detection the reader asks only a plug-in that names "png" itself, and there is none.
    Reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(Reader.read());
}
