#pragma once
// How the own system's plots tell their lines apart, for the desktop window and the page alike;
// their axes' ranges and ticks are PlotTicks.h's. No toolkit.
//
// Up to 9 lines are told apart by colour, by dash and by marker together, so that a reader who
// cannot tell the colours apart, and a greyscale print, still can: the colours are the
// Okabe–Ito set, chosen to stay apart for the common kinds of colour blindness (without its
// yellow, too pale on white), each line with a dash of its own and a marker of its own, and no
// two of the 9 lines share their dash.
#include <cstddef>
#include <string>
#include <vector>

#include "PlotTicks.h"

struct PlotColour {
    unsigned char R, G, B;
    std::string Hex() const;  // "#0072B2"
};

enum class PlotMarker { Square, Circle, Triangle, Diamond, Star, Pentagon };

struct PlotLineStyle {
    PlotColour Colour;
    // Dash and gap lengths in pixels at a line 1 px wide, alternately; empty for a solid line.
    std::vector<double> Dash;
    PlotMarker Marker;
};

// The lines that stay apart; beyond, the styles repeat.
inline constexpr std::size_t DistinctPlotLines = 9;
// The Index-th line's style (the variables in their order, the study's lines in theirs).
PlotLineStyle PlotLine(std::size_t Index);
// The marks of passes accepted only at the minimum step on the step plot: apart from the line.
PlotLineStyle MinimumStepMark();
// The colours of the set in their order, and the palette's size.
const std::vector<PlotColour>& PlotColours();
