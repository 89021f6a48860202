#include "Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <string_view>

namespace {

// Faces with Cyrillic that stand in for the two design names, best first.
const QStringList& SansFaces() {
    static const QStringList Faces{"DejaVu Sans", "Liberation Sans", "FreeSans", "Noto Sans"};
    return Faces;
}

}  // namespace

QFont ToQFont(const TFont& Font) {
    const std::string_view Name = Font.Name ? Font.Name : "";
    QFont Result;
    bool Bold = Font.Bold;
    if (Name == "MS Sans Serif" || Name == "System") {
        Result.setFamilies(SansFaces());
        // The "System" face is bold at every size.
        Bold = Bold || Name == "System";
    } else {
        Result.setFamilies({QString::fromUtf8(Name.data(), qsizetype(Name.size()))});
    }
    Result.setStyleHint(QFont::SansSerif);
    Result.setPixelSize(Font.CharHeight > 0 ? Font.CharHeight : 11);
    Result.setBold(Bold);
    return Result;
}

QColor ToQColor(TColor Color) {
    const QPalette Palette = QApplication::palette();
    switch (Color) {
    case clBtnFace:
        return Palette.color(QPalette::Active, QPalette::Button);
    case clWindowText:
        return Palette.color(QPalette::Active, QPalette::WindowText);
    case clInfoText:
        return Palette.color(QPalette::Active, QPalette::ToolTipText);
    default:
        return QColor(int((Color >> 16) & 0xFF), int((Color >> 8) & 0xFF), int(Color & 0xFF));
    }
}
