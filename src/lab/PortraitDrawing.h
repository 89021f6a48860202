#pragma once
// The drawing of one click in the phase portrait window, on any pixel surface: the trajectory
// from the starting state over x = 0 ... 500, three pixels after every pass of the integrator.
// The window draws it on its canvas; the command line draws it into a picture file.
#include <cstdint>

#include "PlotCoordinate.h"
#include "Unit2.h"

// The window's client area, which the whole trajectory lies in.
inline constexpr int PortraitClientWidth = 630;
inline constexpr int PortraitClientHeight = 423;

// The integration of one click: x from 0 to 500, minimum step and accuracy 0.001 (converted to
// the extended real at the call, as a literal would be).
inline constexpr int PortraitFrom = 0;
inline constexpr int PortraitTo = 500;
inline constexpr long double PortraitHMin = 0.001L;
inline constexpr long double PortraitEps = 0.001L;

// Colours as 0x00RRGGBB.
using PortraitColour = std::uint32_t;
inline constexpr PortraitColour PortraitRed = 0xFF0000u;
inline constexpr PortraitColour PortraitBlue = 0x0000FFu;
inline constexpr PortraitColour PortraitGreen = 0x008000u;

// The three projections of State: y-z in red, w-y in blue, w-z in green, through
// PutPixel(int X, int Y, PortraitColour Colour); a pixel outside the client area is the
// sink's to skip. A template, so the window's pixel store stays inline in the pass.
template <class PixelFn>
inline void PlotPortraitState(const SystemState& State, PixelFn&& PutPixel) {
    // Each pixel's vertical coordinate before its horizontal one. The w-y and w-z projections
    // share their horizontal coordinate: computed for the blue pixel, it cannot fail or differ
    // for the green one.
    const int RedY = PlotCoordinateOf<300, 210>(State.Z);
    const int RedX = PlotCoordinateOf<300, 210>(State.Y);
    PutPixel(RedX, RedY, PortraitRed);
    const int BlueY = PlotCoordinateOf<150, 110>(State.Y);
    const int WX = PlotCoordinateOf<200, 430>(State.W);
    PutPixel(WX, BlueY, PortraitBlue);
    const int GreenY = PlotCoordinateOf<150, 320>(State.Z);
    PutPixel(WX, GreenY, PortraitGreen);
}

// The whole drawing. No pixel is set for the starting point before the integration: with these
// values the first passes are rejected and leave the state where it started, so the observer
// already shows the starting point, in each projection at its own place.
template <class PixelFn>
inline void DrawPortrait(PixelFn&& PutPixel) {
    SystemState State = InitialState;
    SolveInterval(PortraitFrom, PortraitTo, State, PortraitHMin, PortraitEps,
                  [&PutPixel](Extended, const SystemState& S) { PlotPortraitState(S, PutPixel); });
}

// The same, calling AfterPass() once the pixels of each pass are set: for a surface that shows
// the picture while it is drawn.
template <class PixelFn, class AfterPassFn>
inline void DrawPortrait(PixelFn&& PutPixel, AfterPassFn&& AfterPass) {
    SystemState State = InitialState;
    SolveInterval(PortraitFrom, PortraitTo, State, PortraitHMin, PortraitEps,
                  [&PutPixel, &AfterPass](Extended, const SystemState& S) {
                      PlotPortraitState(S, PutPixel);
                      AfterPass();
                  });
}
