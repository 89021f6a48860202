/*
 * Builds line styles by cycling one index through three fixed tables of different lengths, with
 * the palette shared by lines and marks.
 */
#include "PlotStyle.h"

#include <cstdio>

std::string PlotColour::Hex() const {
    // Room for "#", two hex digits for each of three bytes, and the terminating null.
    char Text[8];
    std::snprintf(Text, sizeof Text, "#%02X%02X%02X", R, G, B);
    return Text;
}

const std::vector<PlotColour>& PlotColours() {
    // Okabe–Ito: blue, vermillion, bluish green, reddish purple, orange, sky blue, black.
    static const std::vector<PlotColour> Colours = {
        {0x00, 0x72, 0xB2}, {0xD5, 0x5E, 0x00}, {0x00, 0x9E, 0x73}, {0xCC, 0x79, 0xA7},
        {0xE6, 0x9F, 0x00}, {0x56, 0xB4, 0xE9}, {0x00, 0x00, 0x00}};
    return Colours;
}

PlotLineStyle PlotLine(std::size_t Index) {
    static const std::vector<std::vector<double>> Dashes = {
        {},     {7, 3},       {2, 2.5}, {9, 3, 2, 3}, {14, 4}, {3, 5}, {9, 3, 2, 3, 2, 3},
        {5, 2}, {14, 3, 4, 3}};
    static const PlotMarker Markers[] = {PlotMarker::Square,   PlotMarker::Circle,
                                         PlotMarker::Triangle, PlotMarker::Diamond,
                                         PlotMarker::Star,     PlotMarker::Pentagon};
    const std::vector<PlotColour>& Colours = PlotColours();
    // Each table wraps on its own length: index 7 takes colour 0 (blue) again, but dash 7 ({5, 2})
    // and marker 1 (circle).
    return {Colours[Index % Colours.size()], Dashes[Index % Dashes.size()],
            Markers[Index % (sizeof Markers / sizeof *Markers)]};
}

PlotLineStyle MinimumStepMark() {
    // Entry 1 is vermillion, so reordering the palette also recolours these marks.
    return {PlotColours()[1], {}, PlotMarker::Triangle};
}
