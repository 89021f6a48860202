// The judge of a run's digits: the cheaper reference where it tells the errors as the tightest
// one would, the tightest where it does not, and nothing where no reference reaches.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "AccuracyJudge.h"
#include "Reference.h"
#include "SystemRun.h"
#include "SystemText.h"

namespace {

struct JudgedRun {
    TypedSystem System;
    RunSettings Settings;
    std::vector<Extended> Points;
    std::vector<std::vector<Extended>> Values;  // [point][component]
};

JudgedRun RunOf(const std::string& Text) {
    JudgedRun R{ReadSystem(Text), {}, {}, {}};
    R.Settings = SettingsOf(R.System);
    R.Points = OutputPoints(R.Settings);
    PassWatch Watch;
    RunSystem(Compile(R.System.RightSides),
              {R.Settings.X0, R.Points, R.Settings.Eps, R.Settings.HMin, R.Settings.Method},
              R.System.Initial, Watch,
              [&R](std::size_t, Extended, const Extended* S, const IntervalStats&) {
                  R.Values.emplace_back(S, S + R.System.Initial.size());
              });
    return R;
}

std::vector<std::vector<ValueAccuracy>> Judged(const JudgedRun& R,
                                               const std::vector<std::vector<Extended>>& Values) {
    AccuracyJudge Judge(R.System.RightSides, R.Settings.X0, R.System.Initial, R.Points);
    std::vector<std::vector<ValueAccuracy>> Out;
    for (std::size_t K = 0; K < Values.size(); ++K) {
        Out.emplace_back(Values[K].size());
        Judge.Judge(K, Values[K].data(), Out.back().data());
    }
    return Out;
}

ValueAccuracy Against(const ReferenceSolution& Reference, std::size_t K, std::size_t C,
                      Extended Value) {
    return JudgeValue(Value, Reference.Values[K][C], Reference.Spread[K][C]);
}

const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\n";

// Runs as a student makes them: the judgement is the one the tightest reference gives, every
// reliability and digits count alike and each error within a fraction of its last printed digit.
TEST(AccuracyJudge, JudgesRunsAsTheTightestReference) {
    const std::string Cases[] = {
        BuiltIn,
        std::string(BuiltIn) + "method = from-start\nto = 5\n",
        std::string(BuiltIn) + "eps = 1e-9\nhmin = 0\n",
        "y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 20\n",
        "y' = x*x - y\ny(0) = 1\nto = 4\nevery = 0.25\n",
    };
    for (const std::string& Text : Cases) {
        SCOPED_TRACE(Text);
        const JudgedRun R = RunOf(Text);
        ASSERT_EQ(R.Values.size(), R.Points.size());
        const ReferenceSolution Tight =
            SolveReference(R.System.RightSides, R.Settings.X0, R.System.Initial, R.Points);
        const std::vector<std::vector<ValueAccuracy>> Out = Judged(R, R.Values);
        for (std::size_t K = 0; K < R.Values.size(); ++K)
            for (std::size_t C = 0; C < R.Values[K].size(); ++C) {
                const ValueAccuracy Expected = Against(Tight, K, C, R.Values[K][C]);
                ASSERT_TRUE(Expected.Reliable);
                EXPECT_TRUE(Out[K][C].Reliable) << K << ' ' << C;
                EXPECT_EQ(Out[K][C].Digits, Expected.Digits) << K << ' ' << C;
                EXPECT_LE(Abs(Out[K][C].Error - Expected.Error),
                          Expected.Error / Extended(SettledMargin))
                    << K << ' ' << C;
            }
    }
}

// Which reference judged shows in the error's last bits: the cheaper one's for errors far above
// it, the tightest one's for errors too close to the cheaper one's spread, and that one says
// "unreliable" where the error is below its own spread.
TEST(AccuracyJudge, TakesTheTightestReferenceOnlyWhereTheErrorNeedsIt) {
    const JudgedRun R = RunOf(BuiltIn);
    const RightHandSides& F = R.System.RightSides;
    const ReferenceSolution Tight = SolveReference(F, R.Settings.X0, R.System.Initial, R.Points);
    const ReferenceSolution Cheap =
        SolveReference(F, R.Settings.X0, R.System.Initial, R.Points, {}, DefaultReferenceStepBudget,
                       CheapReferenceDigits);
    struct Case {
        const char* Name;
        long double Off;  // the value judged: the tight reference's, moved by this much
        const ReferenceSolution* Judge;
        bool Reliable;
    };
    const Case Cases[] = {{"error 1e-6", 1e-6L, &Cheap, true},
                          {"error 1e-12", 1e-12L, &Tight, true},
                          {"no error", 0, &Tight, false}};
    for (const Case& Each : Cases) {
        SCOPED_TRACE(Each.Name);
        std::vector<std::vector<Extended>> Values = Tight.Values;
        for (std::vector<Extended>& Row : Values)
            for (Extended& V : Row) V = V + Extended(Each.Off);
        const std::vector<std::vector<ValueAccuracy>> Out = Judged(R, Values);
        for (std::size_t K = 0; K < Values.size(); ++K)
            for (std::size_t C = 0; C < Values[K].size(); ++C) {
                const ValueAccuracy Expected = Against(*Each.Judge, K, C, Values[K][C]);
                EXPECT_EQ(Out[K][C].Error, Expected.Error) << K << ' ' << C;
                EXPECT_EQ(Out[K][C].Digits, Expected.Digits) << K << ' ' << C;
                EXPECT_EQ(Out[K][C].Reliable, Each.Reliable) << K << ' ' << C;
            }
    }
}

// Points beyond the reach of every reference (a pole, a budget spent) are unreliable; those
// before keep their judgement.
TEST(AccuracyJudge, PointsNoReferenceReachesAreUnreliable) {
    struct Case {
        const char* Text;
        std::size_t Budget;
        std::size_t Fewest, Most;  // points with a reliable judgement
    };
    const Case Cases[] = {{"y' = 1/(1 - x)\ny(0) = 0\nto = 1.5\nevery = 0.5\n", 100'000, 1, 1},
                          {"y' = -y\ny(0) = 1\nto = 20\n", 40, 1, 19},
                          {"y' = -y\ny(0) = 1\nto = 20\n", 100'000, 20, 20}};
    for (const Case& Each : Cases) {
        SCOPED_TRACE(Each.Text);
        TypedSystem S = ReadSystem(Each.Text);
        const RunSettings Settings = SettingsOf(S);
        const std::vector<Extended> Points = OutputPoints(Settings);
        AccuracyJudge Judge(S.RightSides, Settings.X0, S.Initial, Points, {}, Each.Budget);
        std::size_t Reliable = 0;
        for (std::size_t K = 0; K < Points.size(); ++K) {
            // A value 0.01 off: far above any reference's spread.
            const Extended Value = Extended(0.01L);
            ValueAccuracy Out;
            Judge.Judge(K, &Value, &Out);
            if (Out.Reliable) {
                EXPECT_EQ(Reliable, K) << "a reliable point after an unreliable one";
                ++Reliable;
            }
        }
        EXPECT_GE(Reliable, Each.Fewest);
        EXPECT_LE(Reliable, Each.Most);
    }
}

}  // namespace
