#pragma once
// Small value types shared by the form layer and the windows.
#include <QObject>
#include <cstdint>

using TObject = QObject;  // the sender of an event

// 0x00RRGGBB, or one of the system colours below.
using TColor = std::uint32_t;
inline constexpr TColor RGBColor(int R, int G, int B) {
    return (TColor(R) << 16) | (TColor(G) << 8) | TColor(B);
}
// System colours resolve through the style's palette.
inline constexpr TColor clBtnFace = 0x80000001u;
inline constexpr TColor clWindowText = 0x80000002u;
inline constexpr TColor clInfoText = 0x80000003u;

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A font by its design name. "MS Sans Serif" and "System" map to installed substitutes with
// Cyrillic; CharHeight is the character height in pixels at 96 dpi.
struct TFont {
    const char* Name = "MS Sans Serif";
    int CharHeight = 11;
    bool Bold = false;
    TColor Color = clWindowText;
};
