#pragma once
// Design fonts and colours resolved to what is installed and to the style's palette.
#include <QColor>
#include <QFont>
#include "Types.h"

// "MS Sans Serif" and "System" become an installed sans-serif face with Cyrillic; any other name
// is asked for as it is. The size is in pixels (CharHeight), so it does not depend on the dpi.
QFont ToQFont(const TFont& Font);

// The same face and size for a list, laid out without text shaping: a list holds numbers, and
// its lines are laid out many at a time.
QFont ToListQFont(const TFont& Font);

// System colours come from the application palette; any other value is 0x00RRGGBB.
QColor ToQColor(TColor Color);
