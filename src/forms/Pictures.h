#pragma once
// The program's own pictures: PNG files among its resources.
#include <QPixmap>

// The picture at Path, read as a PNG by the toolkit's built-in reader. A picture read without its
// format named first loads every picture-format plug-in installed to ask whether it knows the
// file: several libraries loaded at start-up for pictures that are PNGs anyway.
// A file that is missing or is not a PNG gives a null pixmap.
QPixmap LoadPngPicture(const char* Path);
