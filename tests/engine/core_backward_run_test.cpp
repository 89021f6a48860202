// Runs towards smaller x (to below x0): the mirrored run of the system in t = -x, told in x;
// against the system mirrored by hand as text, bit for bit, and against the exact solution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "OwnRun.h"
#include "Program.h"
#include "RealToText.h"
#include "SystemRun.h"
#include "SystemText.h"

namespace {

// The same bits, a zero of either sign being the zero x (0.5 - 0.5 is +0, -(-0.5 + 0.5) -0).
bool SameBits(Extended A, Extended B) {
    return (A == 0 && B == 0) || std::memcmp(&A, &B, 10) == 0;
}

struct Pass {
    Extended X, Step, Y0;
    bool AtMinimum;
};

struct Record {
    std::vector<Extended> X, Y;
    std::vector<IntervalStats> Stats;
    std::vector<Pass> Passes;
};

Record RunOf(const TypedSystem& S, const SolveSettings& Settings, MachineCode Use) {
    Record R;
    PassWatch Watch;
    RunSystem(
        Compile(S.RightSides, Use), Settings, S.Initial, Watch,
        [&](std::size_t, Extended X, const Extended* State, const IntervalStats& Stats) {
            R.X.push_back(X);
            R.Y.insert(R.Y.end(), State, State + S.Names.size());
            R.Stats.push_back(Stats);
        },
        [&](const PassRecord& P) {
            R.Passes.push_back({P.X, P.Step, P.State[0], P.AtMinimumStep});
        });
    return R;
}

// y' = f(x, y) run from x0 down to `to` is, bit for bit, the forward run from -x0 of the text
// y' = -f(-x, y) (the mirror written by hand, its x negated and its result), with every x and
// step negated: with the machine code and without, both schemes.
TEST(BackwardRun, IsTheForwardRunOfTheMirroredTextWithEveryXAndStepNegated) {
    const TypedSystem Back = ReadSystem(
        "y' = x*y - z*z/(1 + x*x)\nz' = sin(x) - y\ny(0.5) = 1\nz(0.5) = -0.25\n"
        "to = -2.5\nevery = 0.25\n");
    const TypedSystem Mirror = ReadSystem(
        "y' = -((-x)*y - z*z/(1 + (-x)*(-x)))\nz' = -(sin(-x) - y)\ny(-0.5) = 1\nz(-0.5) = -0.25\n"
        "to = 2.5\nevery = 0.25\n");
    for (const Scheme Method : {Scheme::FromHalf, Scheme::FromStart})
        for (const MachineCode Use : {MachineCode::WhereAvailable, MachineCode::None}) {
            SCOPED_TRACE(std::string(SchemeName(Method)) +
                         (Use == MachineCode::None ? ", no machine code" : ""));
            RunSettings B = SettingsOf(Back), M = SettingsOf(Mirror);
            B.Method = M.Method = Method;
            B.Eps = M.Eps = Extended(1e-7L);
            B.HMin = M.HMin = Extended(1e-5L);
            const SolveSettings BS = SolveSettingsOf(B), MS = SolveSettingsOf(M);
            ASSERT_EQ(BS.Points.size(), 12u);
            for (std::size_t K = 0; K < BS.Points.size(); ++K)
                ASSERT_TRUE(SameBits(BS.Points[K], -MS.Points[K]));
            const Record R = RunOf(Back, BS, Use), F = RunOf(Mirror, MS, Use);
            ASSERT_EQ(R.Y.size(), F.Y.size());
            for (std::size_t I = 0; I < R.Y.size(); ++I) EXPECT_TRUE(SameBits(R.Y[I], F.Y[I]));
            for (std::size_t K = 0; K < R.X.size(); ++K) {
                EXPECT_TRUE(SameBits(R.X[K], -F.X[K]));
                EXPECT_EQ(R.Stats[K].Passes, F.Stats[K].Passes);
                EXPECT_EQ(R.Stats[K].Rejected, F.Stats[K].Rejected);
                EXPECT_TRUE(SameBits(R.Stats[K].SmallestStep, -F.Stats[K].SmallestStep));
                EXPECT_TRUE(SameBits(R.Stats[K].LargestStep, -F.Stats[K].LargestStep));
                EXPECT_LT(R.Stats[K].LargestStep, 0);
            }
            ASSERT_EQ(R.Passes.size(), F.Passes.size());
            EXPECT_TRUE(SameBits(R.Passes[0].X, Extended(0.5L)));
            EXPECT_TRUE(SameBits(R.Passes[0].Step, Extended(0)));  // x0's record: +0
            for (std::size_t I = 1; I < R.Passes.size(); ++I) {
                EXPECT_TRUE(SameBits(R.Passes[I].X, -F.Passes[I].X));
                EXPECT_TRUE(SameBits(R.Passes[I].Step, -F.Passes[I].Step));
                EXPECT_TRUE(SameBits(R.Passes[I].Y0, F.Passes[I].Y0));
                EXPECT_EQ(R.Passes[I].AtMinimum, F.Passes[I].AtMinimum);
                EXPECT_LT(R.Passes[I].Step, 0);
            }
        }
}

// The poll sees x falling and the passes counted so far (what a study's budget reads), and the
// watch holds the run's passes at the end, as forward.
TEST(BackwardRun, ThePollSeesXAndThePassesCountedSoFar) {
    const TypedSystem S = ReadSystem("y' = y\ny(0) = 1\nto = -2\nevery = 0.5\n");
    RunSettings R = SettingsOf(S);
    R.Eps = 0;
    R.HMin = Extended(0.001L);
    std::vector<std::uint64_t> Seen;
    std::vector<double> Xs;
    PassWatch Watch;
    Watch.PollEvery = 100;
    Watch.Poll = [&](Extended X, Extended H) {
        Seen.push_back(Watch.Passes);
        Xs.push_back(static_cast<double>(X));
        EXPECT_LT(H, 0);
    };
    RunSystem(Compile(S.RightSides), SolveSettingsOf(R), S.Initial, Watch,
              [](std::size_t, Extended, const Extended*, const IntervalStats&) {});
    ASSERT_GT(Seen.size(), 10u);
    for (std::size_t I = 0; I < Seen.size(); ++I) EXPECT_EQ(Seen[I], 100 * (I + 1));
    for (std::size_t I = 1; I < Xs.size(); ++I) EXPECT_LT(Xs[I], Xs[I - 1]);
    EXPECT_GE(Watch.Passes, 100 * Seen.size());
    EXPECT_LT(Watch.Passes, 100 * (Seen.size() + 1));
}

// y' = y, y(0) = 1 down to -2 every 0.5: each point near exp(x), and the estimated error (the
// Taylor and Fehlberg references run backwards) that of exp(x), both schemes.
TEST(BackwardRun, TheEstimatedErrorIsTheTrueOneBothSchemes) {
    SetDecimalSeparator('.');
    for (const char* Method : {"from-half", "from-start"}) {
        SCOPED_TRACE(Method);
        OwnPlan Plan;
        Plan.System = ReadSystem(std::string("y' = y\ny(0) = 1\nto = -2\nevery = 0.5\nmethod = ") +
                                 Method + "\nexact y = exp(x)\n");
        Plan.Settings = SettingsOf(Plan.System);
        Plan.Points = OutputPoints(Plan.Settings);
        PassWatch Watch;
        std::vector<double> Xs;
        RunOwnPlan(Plan, Watch, [&](const OwnRow& Row) {
            Xs.push_back(static_cast<double>(Row.X));
            ASSERT_NE(Row.Accuracy, nullptr);
            ASSERT_EQ(Row.ExactCount, 1u);
            const long double X = static_cast<long double>(Row.X);
            const long double V = static_cast<long double>(Row.Values[0]);
            const long double True = std::fabs(V - std::exp(X));
            EXPECT_NEAR(static_cast<double>(Row.Exact[0]), std::exp(static_cast<double>(X)), 1e-15);
            if (Row.IsStart()) return;
            EXPECT_TRUE(Row.Accuracy[0].Reliable);
            // Away from 1E-9 (from-half) or 1E-7 (from-start), not far below the accuracy asked.
            EXPECT_GT(True, 1e-10L);
            EXPECT_LT(True, 1e-6L);
            EXPECT_NEAR(static_cast<double>(Row.Accuracy[0].Error), static_cast<double>(True),
                        static_cast<double>(True) * 1e-4);
        });
        EXPECT_EQ(Xs, (std::vector<double>{0, -0.5, -1, -1.5, -2}));
    }
}

}  // namespace
