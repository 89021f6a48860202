// Every accepted pass of a run kept from x0 on: one point a pass below the cap, and above it
// columns of passes of which each keeps its extremes, so that no peak is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Expression.h"
#include "SystemRun.h"
#include "SystemText.h"
#include "Trajectory.h"

namespace {

const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\nto = 5\n";

struct RunCounts {
    std::uint64_t Accepted = 0;
    std::uint64_t AtMinimum = 0;
    Extended Last = 0;
};

RunCounts RunInto(Trajectory& T, const char* Text, const char* HMin) {
    const TypedSystem S = ReadSystem(Text);
    RunSettings R = SettingsOf(S);
    R.HMin = ReadConstantText(HMin);
    PassWatch Watch;
    RunCounts Out;
    RunSystem(
        Compile(S.RightSides), SolveSettingsOf(R), S.Initial, Watch,
        [&](std::size_t, Extended X, const Extended*, const IntervalStats& St) {
            Out.Accepted += St.Passes - St.Rejected;
            Out.AtMinimum += St.AtMinimumStep;
            Out.Last = X;
        },
        T.Sink());
    return Out;
}

TEST(Trajectory, BelowTheCapEveryAcceptedPassFromXZeroOn) {
    Trajectory T(3);
    const RunCounts R = RunInto(T, BuiltIn, "0.001");
    const std::vector<Trajectory::Point> P = T.Points();
    ASSERT_EQ(P.size(), R.Accepted + 1);
    EXPECT_EQ(P.front().X, 0);
    EXPECT_EQ(P.front().Step, 0);
    EXPECT_EQ(T.State(0)[0], ReadConstantText("0.2676"));
    EXPECT_EQ(P.back().X, R.Last);
    std::uint64_t AtMinimum = 0;
    for (std::size_t I = 1; I < P.size(); ++I) {
        EXPECT_GT(P[I].X, P[I - 1].X);
        EXPECT_GT(P[I].Step, 0);
        AtMinimum += P[I].AtMinimumStep;
    }
    // The main window's scheme at the defaults: every pass by the minimum step.
    EXPECT_EQ(AtMinimum, R.AtMinimum);
    EXPECT_EQ(T.Column(), 1u);
}

TEST(Trajectory, AboveTheCapEachColumnKeepsItsExtremes) {
    Trajectory Whole(3), Thinned(3, 200);
    RunInto(Whole, BuiltIn, "0.001");
    RunInto(Thinned, BuiltIn, "0.001");
    const std::vector<Trajectory::Point> P = Thinned.Points();
    EXPECT_LE(P.size(), 200u);
    EXPECT_GT(Thinned.Column(), 1u);
    EXPECT_EQ(P.front().X, 0);
    EXPECT_EQ(P.back().X, Whole.Points().back().X);
    // The largest and smallest value of each component over the whole run are kept.
    const std::vector<Extended> All = Whole.States(), Kept = Thinned.States();
    for (std::size_t C = 0; C < 3; ++C) {
        Extended Low = All[C], High = All[C], KeptLow = Kept[C], KeptHigh = Kept[C];
        for (std::size_t I = C; I < All.size(); I += 3) {
            Low = std::min(Low, All[I]);
            High = std::max(High, All[I]);
        }
        for (std::size_t I = C; I < Kept.size(); I += 3) {
            KeptLow = std::min(KeptLow, Kept[I]);
            KeptHigh = std::max(KeptHigh, Kept[I]);
        }
        EXPECT_EQ(Low, KeptLow) << C;
        EXPECT_EQ(High, KeptHigh) << C;
    }
    for (std::size_t I = 1; I < P.size(); ++I) EXPECT_GT(P[I].X, P[I - 1].X);
}

}  // namespace
