#pragma once
// The phase portrait as a picture file, drawn without a window or a display.
#include <QImage>
#include <QString>
#include <cstdio>

// The picture of one click in the phase portrait window: its client area, 630 x 423, in
// Background with the window's pixels drawn on it.
QImage PortraitImage(QRgb Background);

// Writes the picture as PNG to Path, on the background colour of the window, opening no
// display. Returns the exit status; a failure is reported on Errors.
int WritePortrait(const QString& Path, std::FILE* Errors);
