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
    {
        const int Y = PlotCoordinate(300, State.Z, 210);
        const int X = PlotCoordinate(300, State.Y, 210);
        PutPixel(X, Y, PortraitRed);
    }
    {
        const int Y = PlotCoordinate(150, State.Y, 110);
        const int X = PlotCoordinate(200, State.W, 430);
        PutPixel(X, Y, PortraitBlue);
    }
    {
        const int Y = PlotCoordinate(150, State.Z, 320);
        const int X = PlotCoordinate(200, State.W, 430);
        PutPixel(X, Y, PortraitGreen);
    }
}

// The whole drawing. No pixel is set for the starting point before the integration: with these
// values the first passes are rejected and leave the state where it started, so the observer
// already shows the starting point, in each projection at its own place.
template <class PixelFn>
inline void DrawPortrait(PixelFn&& PutPixel) {
    SystemState State = InitialState;
    SolveInterval(0, 500, State, 0.001L, 0.001L,
                  [&PutPixel](Extended, const SystemState& S) { PlotPortraitState(S, PutPixel); });
}
