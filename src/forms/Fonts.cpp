#include "Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <string_view>

namespace {

// Faces with Cyrillic that stand in for the two design names, best first. The sans faces have
// the metrics of the common office sans, close to the design face's widths; the bold title
// face is a condensed one so that the long title keeps to its four rows.
const QStringList& SansFaces() {
    static const QStringList Faces{"Liberation Sans", "Nimbus Sans", "Arimo", "DejaVu Sans"};
    return Faces;
}
const QStringList& TitleFaces() {
    static const QStringList Faces{"DejaVu Sans Condensed", "Nimbus Sans Narrow", "DejaVu Sans"};
    return Faces;
}

// Pixel size of the stand-in for a design character height: the height itself, but for
// "System", whose height counts the whole character cell, not the em.
int StandInPixelSize(std::string_view Name, int CharHeight) {
    if (Name == "System") return CharHeight * 13 / 16;
    return CharHeight;
}

}  // namespace

QFont ToQFont(const TFont& Font) {
    const std::string_view Name = Font.Name ? Font.Name : "";
    const int CharHeight = Font.CharHeight > 0 ? Font.CharHeight : 11;
    QFont Result;
    bool Bold = Font.Bold;
    if (Name == "MS Sans Serif") {
        Result.setFamilies(SansFaces());
    } else if (Name == "System") {
        Result.setFamilies(TitleFaces());
        Bold = true;  // the "System" face is bold at every size
    } else {
        Result.setFamilies({QString::fromUtf8(Name.data(), qsizetype(Name.size()))});
    }
    Result.setStyleHint(QFont::SansSerif);
    Result.setPixelSize(StandInPixelSize(Name, CharHeight));
    Result.setBold(Bold);
    return Result;
}

QFont ToListQFont(const TFont& Font) {
    QFont Result = ToQFont(Font);
    // Numbers need no shaping; skipping it makes laying out a list's lines cheaper.
    Result.setStyleStrategy(QFont::PreferNoShaping);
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
