// The integrator for any system: the built-in system typed as text against the fixed system's
// own path, systems with closed-form solutions under both schemes, and how runs end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Errors.h"
#include "Expression.h"
#include "GoRun.h"
#include "SystemRun.h"
#include "SystemText.h"
#include "TextToReal.h"

namespace {

bool SameBits(Extended A, Extended B) {
    return std::memcmp(&A, &B, 10) == 0;
}

struct Solution {
    std::vector<std::vector<Extended>> States;
    std::vector<IntervalStats> Stats;
};

Solution Solve(const std::string& Text, Scheme Method, const char* Eps, const char* HMin) {
    const TypedSystem S = ReadSystem(Text);
    RunSettings R = SettingsOf(S);
    R.Eps = ReadConstantText(Eps);
    R.HMin = ReadConstantText(HMin);
    Solution Out;
    PassWatch Watch;
    RunSystem(S.RightSides, Method, R.X0, S.Initial, OutputPoints(R), R.Eps, R.HMin, Watch,
              [&](std::size_t, Extended, const Extended* State, const IntervalStats& St) {
                  Out.States.emplace_back(State, State + S.Names.size());
                  Out.Stats.push_back(St);
              });
    return Out;
}

const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\nto = 101\n";

// Decimal texts as DecimalToReal reads them: digits, then the power of ten.
struct Pair {
    const char* EpsDigits;
    long EpsPower;
    const char* HMinDigits;
    long HMinPower;
};

TEST(SystemSolve, BuiltInSystemFromStartGivesEveryRowOfTheFixedPath) {
    const Pair Pairs[] = {{"1", -6, "1", -3}, {"1", -3, "5", -3}, {"0", 0, "5", -3}};
    for (const Pair& P : Pairs) {
        const Extended Eps = DecimalToReal(false, P.EpsDigits, P.EpsPower);
        const Extended HMin = DecimalToReal(false, P.HMinDigits, P.HMinPower);
        std::vector<SystemState> Fixed;
        SystemState State = InitialState;
        for (int I = 0; I < GoIntervals; ++I) {
            SolveInterval(I, I + 1, State, HMin, Eps);
            Fixed.push_back(State);
        }
        const TypedSystem S = ReadSystem(BuiltIn);
        RunSettings R = SettingsOf(S);
        PassWatch Watch;
        std::size_t Rows = 0;
        RunSystem(S.RightSides, Scheme::FromStart, 0, S.Initial, OutputPoints(R), Eps, HMin, Watch,
                  [&](std::size_t K, Extended X, const Extended* St, const IntervalStats&) {
                      EXPECT_TRUE(SameBits(X, Extended(static_cast<int>(K) + 1)));
                      EXPECT_TRUE(SameBits(St[0], Fixed[K].Y)) << K;
                      EXPECT_TRUE(SameBits(St[1], Fixed[K].Z)) << K;
                      EXPECT_TRUE(SameBits(St[2], Fixed[K].W)) << K;
                      ++Rows;
                  });
        EXPECT_EQ(Rows, 101u);
    }
}

// Closed forms: each component's exact value at x, in double precision (the schemes' errors
// are far larger than its rounding).
struct ClosedForm {
    const char* Name;
    const char* Text;
    std::vector<double> (*Exact)(double X);
};

const ClosedForm Forms[] = {
    {"decay", "y' = -y\ny(0) = 1\nto = 2\n",
     [](double X) { return std::vector<double>{std::exp(-X)}; }},
    {"oscillator", "y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 3\n",
     [](double X) {
         return std::vector<double>{std::sin(X), std::cos(X)};
     }},
    // y = x^2 - 2x + 2 - e^(-x) with y(0) = 1.
    {"forced", "y' = x*x - y\ny(0) = 1\nto = 2\nevery = 0.5\n",
     [](double X) { return std::vector<double>{X * X - 2 * X + 2 - std::exp(-X)}; }},
};

double LargestError(const ClosedForm& F, Scheme M, const char* HMin) {
    const TypedSystem S = ReadSystem(F.Text);
    const std::vector<Extended> Points = OutputPoints(SettingsOf(S));
    const Solution R = Solve(F.Text, M, "0", HMin);
    double Largest = 0;
    for (std::size_t K = 0; K < Points.size(); ++K) {
        const std::vector<double> E = F.Exact(static_cast<double>(Points[K]));
        for (std::size_t C = 0; C < E.size(); ++C)
            Largest = std::max(Largest, std::fabs(static_cast<double>(R.States[K][C]) - E[C]));
    }
    return Largest;
}

TEST(SystemSolve, ClosedFormsConvergeWithTheOrderOfEachScheme) {
    for (const ClosedForm& F : Forms) {
        // Fixed steps h = 0.1 / 2^k (eps 0, hmin h/2); halving h divides the error by about
        // 2^3 from the middle and 2^1 from the start.
        const double Half1 = LargestError(F, Scheme::FromHalf, "0.0125");   // h = 0.025
        const double Half2 = LargestError(F, Scheme::FromHalf, "0.00625");  // h = 0.0125
        const double Start1 = LargestError(F, Scheme::FromStart, "0.0125");
        const double Start2 = LargestError(F, Scheme::FromStart, "0.00625");
        EXPECT_NEAR(Half1 / Half2, 8.0, 1.2) << F.Name;
        EXPECT_NEAR(Start1 / Start2, 2.0, 0.3) << F.Name;
        EXPECT_LT(Half2, 1e-5) << F.Name;
        EXPECT_GT(Start2, 100 * Half2) << F.Name;
    }
}

TEST(SystemSolve, IntervalStatsCountPassesAndSteps) {
    // eps 0 and hmin 0.0125: the step halves from 0.1 to 0.025 (two rejected passes), then
    // every pass is accepted with that step; 40 passes over a unit interval.
    const Solution R = Solve("y' = -y\ny(0) = 1\nto = 1\n", Scheme::FromHalf, "0", "0.0125");
    ASSERT_EQ(R.Stats.size(), 1u);
    EXPECT_EQ(R.Stats[0].Rejected, 2u);
    // Forty steps of 0.025 fall short of 1 by the rounding of their sum: one more, cut short.
    EXPECT_EQ(R.Stats[0].Passes, 43u);
    EXPECT_TRUE(SameBits(R.Stats[0].LargestStep, (0.1L / 2) / 2));
    EXPECT_LT(R.Stats[0].SmallestStep, 1e-15L);
    EXPECT_GT(R.Stats[0].SmallestStep, 0);
}

TEST(SystemSolve, OutputPointsCloserThanTheFirstStepAreReachedExactly) {
    const Solution R =
        Solve("y' = 1\ny(0) = 0\nto = 0.05\nevery = 0.01\n", Scheme::FromHalf, "1", "1");
    ASSERT_EQ(R.States.size(), 5u);
    for (std::size_t K = 0; K < 5; ++K)
        EXPECT_NEAR(static_cast<double>(R.States[K][0]), 0.01 * (K + 1), 1e-15);
}

struct EndCase {
    const char* Text;
    const char* Eps;
    const char* HMin;
    const char* Message;  // a part of the error's message
    std::size_t Rows;     // reported before the end
};

TEST(SystemSolve, FaultsStallsAndRefusalsEndTheRunWithTheirMessage) {
    const EndCase Cases[] = {
        {"y' = 1/(1 - x)\ny(0) = 0\nto = 2\n", "0.000001", "0.001", "division by zero", 0},
        {"y' = y*y*y*y\ny(0) = 1\nto = 5\n", "0.000001", "0.001", "overflow", 0},
        // ln of a negative number comes before any overflow in the same pass.
        {"y' = ln(-1 - y*y) + 1e4000*1e4000\ny(0) = 1\n", "0.1", "0.1", "Invalid", 0},
        {"y' = -y\ny(0) = 1\n", "0", "0", "не может закончиться", 0},
        {"y' = sqrt(1 - x)\ny(0) = 0\nto = 3\n", "0.000001", "0.001", "Invalid", 1},
    };
    for (const EndCase& C : Cases) {
        std::size_t Rows = 0;
        try {
            const TypedSystem S = ReadSystem(C.Text);
            const RunSettings R = SettingsOf(S);
            PassWatch Watch;
            RunSystem(
                S.RightSides, Scheme::FromHalf, R.X0, S.Initial, OutputPoints(R),
                ReadConstantText(C.Eps), ReadConstantText(C.HMin), Watch,
                [&](std::size_t, Extended, const Extended*, const IntervalStats&) { ++Rows; });
            ADD_FAILURE() << "no error: " << C.Text;
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find(C.Message), std::string::npos) << E.Message();
        }
        EXPECT_EQ(Rows, C.Rows) << C.Text;
    }
}

TEST(SystemSolve, AStallWithoutAMinimumStepNamesIt) {
    // At eps 1E-9 the short closing pass of an interval is never accepted nor let through.
    const TypedSystem S = ReadSystem(BuiltIn);
    PassWatch Watch;
    std::size_t Rows = 0;
    try {
        RunSystem(S.RightSides, Scheme::FromHalf, 0, S.Initial, OutputPoints(SettingsOf(S)),
                  ReadConstantText("1e-9"), 0, Watch,
                  [&](std::size_t, Extended, const Extended*, const IntervalStats&) { ++Rows; });
        FAIL();
    } catch (const EStalled& E) {
        EXPECT_NE(E.Message().find("При мин. шаге 0"), std::string::npos) << E.Message();
    }
    EXPECT_GT(Rows, 0u);
    EXPECT_LT(Rows, 101u);
}

}  // namespace
