#pragma once
// The phase portrait as a picture file, drawn without a window or a display.
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

// The picture of one click in the phase portrait window: its client area, 630 x 423, in
// Background with the window's pixels drawn on it.
QImage PortraitImage(QRgb Background);

// Writes the picture as PNG to the file named by the bytes of Path, on the background colour of
// the window, opening no display; an existing file is replaced whole or not at all. Returns the
// exit status; a failure is reported on Errors with its cause.
int WritePortrait(const std::string& Path, std::FILE* Errors);
