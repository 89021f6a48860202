#pragma once
// The drawing of one click in the phase portrait window, on any pixel surface: the trajectory
// from the starting state over x = 0 ... 500, three pixels after every pass of the integrator.
// The window draws it on its canvas; the command line draws it into a picture file.
#include "PlotCoordinate.h"
#include "Types.h"
#include "Unit2.h"

inline constexpr int PortraitWidth = 630;
inline constexpr int PortraitHeight = 423;
inline constexpr TColor PortraitRed = RGBColor(255, 0, 0);
inline constexpr TColor PortraitBlue = RGBColor(0, 0, 255);
inline constexpr TColor PortraitGreen = RGBColor(0, 128, 0);

// The three projections of State: y-z in red, w-y in blue, w-z in green, through
// SetPixel(X, Y, Colour). A template, so the window's pixel store stays inline in the pass.
template <class PixelFn>
inline void PlotPortraitState(const SystemState& State, PixelFn&& SetPixel) {
    {
        const int Y = PlotCoordinate(300, State.Z, 210);
        const int X = PlotCoordinate(300, State.Y, 210);
        SetPixel(X, Y, PortraitRed);
    }
    {
        const int Y = PlotCoordinate(150, State.Y, 110);
        const int X = PlotCoordinate(200, State.W, 430);
        SetPixel(X, Y, PortraitBlue);
    }
    {
        const int Y = PlotCoordinate(150, State.Z, 320);
        const int X = PlotCoordinate(200, State.W, 430);
        SetPixel(X, Y, PortraitGreen);
    }
}

// The whole drawing. No pixel is set for the starting point before the integration: with these
// values the first passes are rejected and leave the state where it started, so the observer
// already shows the starting point, in each projection at its own place.
template <class PixelFn>
inline void DrawPortrait(PixelFn&& SetPixel) {
    SystemState State = InitialState;
    SolveInterval(0, 500, State, 0.001L, 0.001L,
                  [&SetPixel](Extended, const SystemState& S) { PlotPortraitState(S, SetPixel); });
}
