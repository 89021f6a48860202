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
#include "SystemFault.h"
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
    RunSystem(Compile(S.RightSides), {R.X0, OutputPoints(R), R.Eps, R.HMin, Method}, S.Initial,
              Watch, [&](std::size_t, Extended, const Extended* State, const IntervalStats& St) {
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
        RunSystem(Compile(S.RightSides), {0, OutputPoints(R), Eps, HMin, Scheme::FromStart},
                  S.Initial, Watch,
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
    // every pass is accepted with that step, by the minimum step alone.
    struct Case {
        Scheme Method;
        std::uint64_t Passes;
        bool ShortClosingPass;
    };
    // Forty steps of 0.025 fall short of 1 by the rounding of their sum: from the start, one
    // more pass, a few units in the last place long; from the middle, the fortieth step is
    // stretched to the end instead.
    for (const Case& C : {Case{Scheme::FromStart, 43, true}, Case{Scheme::FromHalf, 42, false}}) {
        SCOPED_TRACE(SchemeName(C.Method));
        const Solution R = Solve("y' = -y\ny(0) = 1\nto = 1\n", C.Method, "0", "0.0125");
        ASSERT_EQ(R.Stats.size(), 1u);
        const IntervalStats& St = R.Stats[0];
        EXPECT_EQ(St.Rejected, 2u);
        EXPECT_EQ(St.Passes, C.Passes);
        EXPECT_EQ(St.AtMinimumStep, St.Passes - St.Rejected);
        EXPECT_TRUE(SameBits(St.LargestStep, (0.1L / 2) / 2));
        // The smallest step leaves the closing pass out; that one is shown apart.
        EXPECT_TRUE(SameBits(St.SmallestStep, (0.1L / 2) / 2));
        if (C.ShortClosingPass) {
            EXPECT_LT(St.ClosingStep, 1e-15L);
            EXPECT_GT(St.ClosingStep, 0);
        } else {
            EXPECT_NEAR(static_cast<double>(St.ClosingStep), 0.025, 1e-15);
        }
    }
}

TEST(SystemSolve, FromTheMiddleNoIntervalEndsWithAPassAFewUnitsInTheLastPlaceLong) {
    // Output every 0.1 and every 1 at a minimum step far below the steps taken: from the
    // start, some intervals close with a pass of a few units in the last place; from the
    // middle, the step before it is stretched to the interval's end.
    for (const char* Every : {"0.1", "1"}) {
        for (const Scheme M : {Scheme::FromHalf, Scheme::FromStart}) {
            SCOPED_TRACE(std::string(Every) + " " + SchemeName(M));
            const std::string Text = std::string(BuiltIn) + "every = " + Every + "\n";
            const Solution R = Solve(Text, M, "0.0001", "1e-12");
            std::size_t Tiny = 0;
            for (const IntervalStats& St : R.Stats) {
                Tiny += St.ClosingStep < 1e-12L;
                EXPECT_GE(St.SmallestStep, 1e-12L);
            }
            if (M == Scheme::FromHalf)
                EXPECT_EQ(Tiny, 0u);
            else
                EXPECT_GT(Tiny, 0u);
        }
    }
}

TEST(SystemSolve, PassesWithinTheToleranceAreNotCountedAtTheMinimumStep) {
    const Solution R =
        Solve("y' = -y\ny(0) = 1\nto = 2\n", Scheme::FromHalf, "0.000001", "0.000001");
    ASSERT_EQ(R.Stats.size(), 2u);
    for (const IntervalStats& St : R.Stats) {
        EXPECT_EQ(St.AtMinimumStep, 0u);
        EXPECT_GT(St.Passes, St.Rejected);
    }
}

TEST(SystemSolve, OutputPointsCloserThanTheFirstStepAreReachedExactly) {
    const Solution R =
        Solve("y' = 1\ny(0) = 0\nto = 0.05\nevery = 0.01\n", Scheme::FromHalf, "1", "1");
    ASSERT_EQ(R.States.size(), 5u);
    for (std::size_t K = 0; K < 5; ++K)
        EXPECT_NEAR(static_cast<double>(R.States[K][0]), 0.01 * (K + 1), 1e-15);
}

// How runs end: each fault named with its kind, the x where it arose and its equation, a
// runaway with its x, the refusals before a run; and the rows reported before.
struct EndCase {
    const char* Text;
    const char* Eps;
    const char* HMin;
    const char* Message;         // a part of the message (SystemFaultText with the equation's name)
    std::size_t Rows;            // reported before the end
    double XLow = 0, XHigh = 0;  // where a fault or runaway names its x (between these)
};

const EndCase EndCases[] = {
    // The pole at the interval's end, reached by a stage of the pass that starts before it.
    {"y' = 1/(1 - x)\ny(0) = 0\nto = 2\n", "0.000001", "0.001",
     "деление на ноль при x = 1 (уравнение для y)", 0, 1, 1},
    {"y' = 1/(x - 0.5)\ny(0) = 0\nevery = 0.5\n", "0.000001", "0.000001",
     "деление на ноль при x = 0.5 (уравнение для y)", 0, 0.5, 0.5},
    // The second equation's fault, not the first's.
    {"y' = 1\nz' = 1/(x - 1.5)\ny(0) = 0\nz(0) = 0\nevery = 0.5\n", "0.000001", "0.000001",
     "деление на ноль при x = 1.5 (уравнение для z)", 2, 1.5, 1.5},
    // y = x only up to the rounding of its sums: the pole is stepped over, not met.
    {"y' = 1\nz' = 1/(y - 1.5)\ny(0) = 0\nz(0) = 0\nevery = 0.5\n", "0.000001", "0.000001",
     "решение, по-видимому, уходит в бесконечность около x = ", 2, 1.49, 1.51},
    // ln of a negative number comes before any overflow in the same pass.
    {"y' = ln(-1 - y*y) + 1e4000*1e4000\ny(0) = 1\n", "0.1", "0.1",
     "логарифм от неположительного числа при x = 0 (уравнение для y)", 0, 0, 0},
    {"y' = sqrt(1 - x)\ny(0) = 0\nto = 3\n", "0.000001", "0.001",
     "корень из отрицательного числа при x = 1.05 (уравнение для y)", 1, 1.05, 1.05},
    {"y' = (x - 1.25)^0.5\ny(0) = 0\nto = 3\n", "0.000001", "0.001",
     "степень отрицательного числа с нецелым показателем при x = 0 (уравнение для y)", 0, 0, 0},
    {"y' = exp(y*1e4)\ny(0) = 1\n", "0.000001", "0.001",
     "переполнение: значение больше 1,19E4932 при x = 0 (уравнение для y)", 0, 0, 0},
    {"y' = 0*x + (y - y)/(y - y)\ny(0) = 1\n", "0.000001", "0.001",
     "недопустимая операция (неопределённость вида 0/0, ∞ − ∞ или 0·∞) при x = 0 (уравнение "
     "для y)",
     0, 0, 0},
    // Blow-ups: steps collapsing to the minimum while the values grow by orders; and a pole
    // stepped over, which without the rule would print a value and go on.
    {"y' = y*y\ny(0) = 1\nto = 2\n", "0.000001", "0.000001",
     "решение, по-видимому, уходит в бесконечность около x = ", 1, 0.99, 1.01},
    {"y' = y*y*y*y\ny(0) = 1\nto = 5\n", "0.000001", "0.001",
     "решение, по-видимому, уходит в бесконечность около x = ", 0, 0.32, 0.35},
    {"y' = 1/(x - 0.5)\ny(0) = 0\nevery = 1\n", "0.000001", "0.000001",
     "решение, по-видимому, уходит в бесконечность около x = ", 0, 0.499, 0.501},
    {"y' = -y\ny(0) = 1\n", "0", "0", "не может закончиться", 0},
    // Growth by e^30 at the minimum step (every pass) is no runaway: it takes 30 units of x.
    {"y' = y\ny(0) = 1\nto = 30\n", "0", "0.05", "", 30},
    // Output points that the extended format cannot tell apart.
    {"y' = 1\ny(1e20) = 1\nevery = 1\n", "0.000001", "0.000001",
     "Точка вывода x = 1E20 не больше предыдущей (x = 1E20)", 0},
    // Points apart (1E20 has a unit in the last place of 8), but a step of 0.1 lost in x.
    {"y' = 1\ny(1e20) = 1\nevery = 100\nto = 1e20 + 1000\n", "0.000001", "0.000001",
     "Шаг 0.1 не сдвигает x = 1E20", 0},
    // Backwards (to below x0) the same refusals, faults and runaways, told in x.
    {"y' = 1\ny(1e20) = 1\nevery = 100\nto = 1e20 - 1000\n", "0.000001", "0.000001",
     "Шаг -0.1 не сдвигает x = 1E20", 0},
    {"y' = sqrt(1 + x)\ny(0) = 0\nto = -3\n", "0.000001", "0.001",
     "корень из отрицательного числа при x = -1.05 (уравнение для y)", 1, -1.05, -1.05},
    {"y' = -y*y\ny(0) = 1\nto = -2\n", "0.000001", "0.000001",
     "решение, по-видимому, уходит в бесконечность около x = ", 1, -1.01, -0.99},
};

TEST(SystemSolve, FaultsStallsAndRefusalsEndTheRunWithTheirMessage) {
    for (const EndCase& C : EndCases) {
        SCOPED_TRACE(C.Text);
        std::size_t Rows = 0;
        std::string Message;
        double X = -1;
        try {
            const TypedSystem S = ReadSystem(C.Text);
            const RunSettings R = SettingsOf(S);
            PassWatch Watch;
            try {
                RunSystem(
                    Compile(S.RightSides),
                    {R.X0, OutputPoints(R), ReadConstantText(C.Eps), ReadConstantText(C.HMin),
                     Scheme::FromHalf},
                    S.Initial, Watch,
                    [&](std::size_t, Extended, const Extended*, const IntervalStats&) { ++Rows; });
                if (*C.Message != '\0') ADD_FAILURE() << "no error";
            } catch (const ESystemFault& E) {
                ASSERT_LT(E.Equation(), S.Names.size());
                Message = SystemFaultText(E, S.Names[E.Equation()]);
                X = static_cast<double>(E.X());
            } catch (const ERunaway& E) {
                Message = E.Message();
                X = static_cast<double>(E.X());
            }
        } catch (const Exception& E) {
            Message = E.Message();
        }
        EXPECT_NE(Message.find(C.Message), std::string::npos) << Message;
        EXPECT_EQ(Rows, C.Rows);
        if (C.XHigh != 0 || C.XLow != 0) {
            EXPECT_GE(X, C.XLow);
            EXPECT_LE(X, C.XHigh);
        }
    }
}

// Which intervals end stuck at the minimum step with the values growing: the pole at the last
// point itself, too close for the runaway rule, and not a system whose minimum step merely
// decides its steps, nor a growth that the tolerance follows.
TEST(SystemSolve, AnIntervalEndingInGrowthAtTheMinimumStepIsMarkedStuck) {
    const struct {
        const char* Text;
        const char* Eps;
        const char* HMin;
        Scheme Method;
        std::vector<bool> Stuck;  // of each output point's interval
    } Cases[] = {
        {"y' = y^2\ny(0) = 1\nto = 1\n", "0.000001", "0.000001", Scheme::FromHalf, {true}},
        {"y' = y^2\ny(0) = 1\nto = 1\nevery = 0.5\n",
         "0.000001",
         "0.000001",
         Scheme::FromHalf,
         {false, true}},
        {"y' = -y^2\ny(0) = -1\nto = 1\n", "0.000001", "0.000001", Scheme::FromStart, {true}},
        // Short of the pole: the tolerance holds, however fast the growth.
        {"y' = y^2\ny(0) = 1\nto = 0.999\nevery = 0.999\n",
         "0.000001",
         "0.000001",
         Scheme::FromHalf,
         {false}},
        // Every pass at the minimum step, the values bounded.
        {BuiltIn, "0.000001", "0.001", Scheme::FromStart, std::vector<bool>(101, false)},
        // Growth by e^5 at the minimum step (every pass): not a thousandfold.
        {"y' = y\ny(0) = 1\nto = 5\n", "0", "0.05", Scheme::FromHalf, std::vector<bool>(5, false)},
        // e^10 at the minimum step in one interval: fixed steps asked for (eps = 0), unmarked;
        // with a tolerance that a minimum step of 0.05 cannot meet, marked.
        {"y' = y\ny(0) = 1\nto = 10\nevery = 10\n", "0", "0.05", Scheme::FromHalf, {false}},
        {"y' = y\ny(0) = 1\nto = 10\nevery = 10\n", "1e-12", "0.05", Scheme::FromHalf, {true}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        const TypedSystem S = ReadSystem(C.Text);
        const RunSettings R = SettingsOf(S);
        PassWatch Watch;
        std::vector<bool> Stuck;
        RunSystem(
            Compile(S.RightSides),
            {R.X0, OutputPoints(R), ReadConstantText(C.Eps), ReadConstantText(C.HMin), C.Method},
            S.Initial, Watch,
            [&](std::size_t, Extended, const Extended*, const IntervalStats& Stats) {
                Stuck.push_back(Stats.EndedStuckAtMinimumStep);
            });
        EXPECT_EQ(Stuck, C.Stuck);
    }
}

TEST(SystemSolve, AFaultsXIsThatOfItsPassNotTheIntervalsStart) {
    // every = 1: the fault arises inside the first interval, at the pass whose stage meets the
    // pole, and the equation is named where it was typed.
    const TypedSystem S = ReadSystem("y' = 1\nz' = ln(0.75 - y)\ny(0) = 0\nz(0) = 0\n");
    const RunSettings R = SettingsOf(S);
    PassWatch Watch;
    try {
        RunSystem(Compile(S.RightSides), SolveSettingsOf(R), S.Initial, Watch,
                  [](std::size_t, Extended, const Extended*, const IntervalStats&) {});
        FAIL();
    } catch (const ESystemFault& E) {
        EXPECT_EQ(E.Kind(), FaultKind::LogarithmOfNonPositive);
        EXPECT_EQ(E.Equation(), 1u);
        EXPECT_GT(E.X(), 0.5L);
        EXPECT_LT(E.X(), 1);
        ASSERT_EQ(S.EquationPlaces.size(), 2u);
        EXPECT_EQ(S.EquationPlaces[1], std::make_pair(2, 6));
    }
}

TEST(SystemSolve, AStallWithoutAMinimumStepNamesIt) {
    // At eps 0.001 the short closing pass of an interval is never accepted nor let through
    // (from-start: from the middle, the step before it is stretched to the interval's end).
    const TypedSystem S = ReadSystem(BuiltIn);
    PassWatch Watch;
    std::size_t Rows = 0;
    try {
        RunSystem(Compile(S.RightSides),
                  {0, OutputPoints(SettingsOf(S)), ReadConstantText("0.001"), 0, Scheme::FromStart},
                  S.Initial, Watch,
                  [&](std::size_t, Extended, const Extended*, const IntervalStats&) { ++Rows; });
        FAIL();
    } catch (const EStalled& E) {
        EXPECT_NE(E.Message().find("При мин. шаге 0"), std::string::npos) << E.Message();
    }
    EXPECT_GT(Rows, 0u);
    EXPECT_LT(Rows, 101u);
}

}  // namespace
