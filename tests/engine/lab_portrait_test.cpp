// The phase portrait's pixels: every pixel DrawPortrait sets, against the trajectory recomputed
// here from the integrator and the projections' scales and offsets, and the picture's golden
// figures (pixels of each colour, extent, checksum).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "PlotCoordinate.h"
#include "PortraitDrawing.h"
#include "Unit2.h"

namespace {

// (X, Y) -> colour, a later pixel over an earlier one.
using Picture = std::map<std::pair<int, int>, std::uint32_t>;

struct Drawing {
    Picture Pixels;
    long Calls = 0;
};

const Drawing& Drawn() {
    static const Drawing D = [] {
        Drawing R;
        DrawPortrait([&R](int X, int Y, PortraitColour Colour) {
            ++R.Calls;
            R.Pixels[{X, Y}] = Colour;
        });
        return R;
    }();
    return D;
}

// The projections written out here: y-z red, w-y blue, w-z green.
Picture Recomputed(long& Passes) {
    Picture P;
    Passes = 0;
    SystemState State = InitialState;
    SolveInterval(0, 500, State, 0.001L, 0.001L, [&](Extended, const SystemState& S) {
        ++Passes;
        P[{PlotCoordinate(300, S.Y, 210), PlotCoordinate(300, S.Z, 210)}] = 0xFF0000u;
        P[{PlotCoordinate(200, S.W, 430), PlotCoordinate(150, S.Y, 110)}] = 0x0000FFu;
        P[{PlotCoordinate(200, S.W, 430), PlotCoordinate(150, S.Z, 320)}] = 0x008000u;
    });
    return P;
}

// FNV-1a over the pixels in row order, each as its X, Y and colour.
std::uint64_t Checksum(const Picture& P) {
    std::map<std::pair<int, int>, std::uint32_t> ByRow;
    for (const auto& [At, Colour] : P) ByRow[{At.second, At.first}] = Colour;
    std::uint64_t H = 14695981039346656037ull;
    const auto Mix = [&H](std::uint32_t V) {
        for (int i = 0; i < 4; ++i) {
            H ^= (V >> (8 * i)) & 0xFFu;
            H *= 1099511628211ull;
        }
    };
    for (const auto& [At, Colour] : ByRow) {
        Mix(std::uint32_t(At.second));
        Mix(std::uint32_t(At.first));
        Mix(Colour);
    }
    return H;
}

TEST(PortraitDrawing, SetsThePixelsOfTheRecomputedTrajectory) {
    long Passes = 0;
    const Picture Expected = Recomputed(Passes);
    ASSERT_GT(Passes, 0);
    EXPECT_EQ(Drawn().Calls, 3 * Passes);  // three pixels a pass, none before the first
    EXPECT_TRUE(Drawn().Pixels == Expected) << "the drawing differs from the recomputed trajectory";
}

TEST(PortraitDrawing, GoldenFiguresOfThePicture) {
    const Picture& P = Drawn().Pixels;
    std::map<std::uint32_t, int> Counts;
    int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
    for (const auto& [At, Colour] : P) {
        ++Counts[Colour];
        MinX = std::min(MinX, At.first);
        MaxX = std::max(MaxX, At.first);
        MinY = std::min(MinY, At.second);
        MaxY = std::max(MaxY, At.second);
    }
    // Figures of the picture file the program wrote before the drawing moved here, read from
    // the PNG with an image tool; its pixels all lie inside the client area.
    EXPECT_EQ(P.size(), 90673u);
    EXPECT_EQ(Counts[PortraitRed], 57012);
    EXPECT_EQ(Counts[PortraitBlue], 16872);
    EXPECT_EQ(Counts[PortraitGreen], 16789);
    EXPECT_EQ(Counts.size(), 3u);
    EXPECT_EQ(MinX, 9);
    EXPECT_EQ(MinY, 8);
    EXPECT_EQ(MaxX, 597);
    EXPECT_EQ(MaxY, 419);
    EXPECT_LT(MaxX, PortraitClientWidth);
    EXPECT_LT(MaxY, PortraitClientHeight);
    EXPECT_EQ(Checksum(P), 0x50c1805f74142eull);
    // The starting state (0.2676, 0.1442, 0.5591), projected by hand.
    EXPECT_EQ(P.at({290, 253}), PortraitRed);
    EXPECT_EQ(P.at({542, 150}), PortraitBlue);
    EXPECT_EQ(P.at({542, 342}), PortraitGreen);
}

}  // namespace
