// The judge of a run's digits: the Taylor-series reference where the system has one and it
// settles the error, the cheaper Fehlberg reference where it tells the errors as the tightest
// one would, the tightest where it does not, and nothing where no reference reaches.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "AccuracyJudge.h"
#include "Reference.h"
#include "SystemRun.h"
#include "SystemText.h"
#include "TaylorRun.h"
#include "TaylorTape.h"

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

// The Taylor-series reference as the judge takes it: the tight run's values, and the spread
// of the pair.
ReferenceSolution TaylorReference(const JudgedRun& R) {
    const std::optional<TaylorTape> Tape = TaylorTape::Of(R.System.RightSides);
    EXPECT_TRUE(Tape.has_value());
    TaylorRun Tight(*Tape, R.Settings.X0, R.System.Initial, TaylorReferenceDigits,
                    DefaultReferenceStepBudget);
    TaylorRun Loose(*Tape, R.Settings.X0, R.System.Initial,
                    TaylorReferenceDigits - LooseDigitsBelow, DefaultReferenceStepBudget);
    ReferenceSolution Result;
    for (const Extended X : R.Points) {
        EXPECT_TRUE(Tight.Advance(X, {}) && Loose.Advance(X, {}));
        Result.Values.push_back(Tight.Values());
        Result.Spread.emplace_back();
        for (std::size_t C = 0; C < Tight.Values().size(); ++C)
            Result.Spread.back().push_back(Abs(Tight.Values()[C] - Loose.Values()[C]) +
                                           Tight.Estimates()[C] * Extended(2));
    }
    Result.Reached = Result.Values.size();
    return Result;
}

// Which reference judged shows in the error's last bits and in what the judge says: the Taylor
// pair wherever it settles the error; where the system has no Taylor tape without |a| (the same
// system, w written |w|, as w stays positive), the cheaper Fehlberg pair for errors far above
// it, the tightest one for errors too close to the cheaper one's spread; and that one says
// "unreliable" where the error is below its own spread.
TEST(AccuracyJudge, TakesTheTightestReferenceOnlyWhereTheErrorNeedsIt) {
    const std::string WithAbs =
        "y' = (abs(w) - 0.5)*y - z\nz' = (abs(w) - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
        "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\n";
    const JudgedRun Plain = RunOf(BuiltIn), Abs = RunOf(WithAbs);
    const RightHandSides& F = Abs.System.RightSides;
    const ReferenceSolution Tight =
        SolveReference(F, Abs.Settings.X0, Abs.System.Initial, Abs.Points);
    const ReferenceSolution Cheap =
        SolveReference(F, Abs.Settings.X0, Abs.System.Initial, Abs.Points, {},
                       DefaultReferenceStepBudget, CheapReferenceDigits);
    const ReferenceSolution Taylor = TaylorReference(Plain);
    struct Case {
        const char* Name;
        const JudgedRun* Run;
        long double Off;  // the value judged: the tight reference's, moved by this much
        const ReferenceSolution* Judge;
        JudgedBy By;
        bool Reliable;
    };
    const Case Cases[] = {{"Taylor, error 1e-6", &Plain, 1e-6L, &Taylor, JudgedBy::Taylor, true},
                          {"Taylor, error 1e-10", &Plain, 1e-10L, &Taylor, JudgedBy::Taylor, true},
                          {"Taylor, no error", &Plain, 0, &Tight, JudgedBy::Fehlberg, false},
                          {"error 1e-6", &Abs, 1e-6L, &Cheap, JudgedBy::Fehlberg, true},
                          {"error 1e-12", &Abs, 1e-12L, &Tight, JudgedBy::Fehlberg, true},
                          {"no error", &Abs, 0, &Tight, JudgedBy::Fehlberg, false}};
    for (const Case& Each : Cases) {
        SCOPED_TRACE(Each.Name);
        std::vector<std::vector<Extended>> Values = Tight.Values;
        for (std::vector<Extended>& Row : Values)
            for (Extended& V : Row) V = V + Extended(Each.Off);
        AccuracyJudge Judge(Each.Run->System.RightSides, Each.Run->Settings.X0,
                            Each.Run->System.Initial, Each.Run->Points);
        for (std::size_t K = 0; K < Values.size(); ++K) {
            std::vector<ValueAccuracy> Out(Values[K].size());
            EXPECT_EQ(Judge.Judge(K, Values[K].data(), Out.data()), Each.By) << K;
            for (std::size_t C = 0; C < Values[K].size(); ++C) {
                const ValueAccuracy Expected = Against(*Each.Judge, K, C, Values[K][C]);
                EXPECT_EQ(Out[C].Error, Expected.Error) << K << ' ' << C;
                EXPECT_EQ(Out[C].Reliable, Each.Reliable) << K << ' ' << C;
                // Digits are counted where they mean something.
                if (Each.Reliable) {
                    EXPECT_EQ(Out[C].Digits, Expected.Digits) << K << ' ' << C;
                }
            }
        }
    }
}

// Where a solution decays below every reference's tolerance, the judge leaves the tightest
// reference behind: what it shows must be what trying every reference at every point shows,
// the cheaper reference where it settles the error, else the tightest; here across the decay
// and in a solution that comes back (a damped run that a forcing term lifts again). The
// systems are written with abs (of a solution that stays positive), which has no Taylor
// series the reference may use: the Fehlberg references alone judge them.
TEST(AccuracyJudge, ShowsWhatEveryReferenceTriedWouldShowAlsoWhereNoneCanJudge) {
    struct Case {
        const char* Text;
        bool ComesBack;  // judged again after the points none can judge
    };
    const Case Cases[] = {
        {"y' = -abs(y)\ny(0) = 1\nto = 80\nevery = 0.01\n", false},
        {"y' = -abs(y)\ny(0) = 1\nto = 80\nevery = 0.01\nmethod = from-start\n", false},
        {"y' = -8*abs(y) + exp(x - 60)\ny(0) = 1\nto = 64\nevery = 0.02\n", true},
    };
    for (const auto& [Text, ComesBack] : Cases) {
        SCOPED_TRACE(Text);
        const JudgedRun R = RunOf(Text);
        ASSERT_EQ(R.Values.size(), R.Points.size());
        const RightHandSides& F = R.System.RightSides;
        const ReferenceSolution Tight =
            SolveReference(F, R.Settings.X0, R.System.Initial, R.Points);
        const ReferenceSolution Cheap =
            SolveReference(F, R.Settings.X0, R.System.Initial, R.Points, {},
                           DefaultReferenceStepBudget, CheapReferenceDigits);
        const std::vector<std::vector<ValueAccuracy>> Out = Judged(R, R.Values);
        std::size_t Unjudged = 0, JudgedAgain = 0;
        for (std::size_t K = 0; K < R.Values.size(); ++K) {
            const Extended V = R.Values[K][0];
            ValueAccuracy Expected = Against(Cheap, K, 0, V);
            if (!Expected.Reliable || Cheap.Spread[K][0] * Extended(SettledMargin) > Expected.Error)
                Expected = Against(Tight, K, 0, V);
            ASSERT_EQ(Out[K][0].Reliable, Expected.Reliable) << K;
            if (!Expected.Reliable) {
                ++Unjudged;
                continue;
            }
            if (Unjudged > 0) ++JudgedAgain;
            EXPECT_EQ(Out[K][0].Error, Expected.Error) << K;
            EXPECT_EQ(Out[K][0].Digits, Expected.Digits) << K;
        }
        EXPECT_GT(Unjudged, 1000u);  // the case the judge spares
        EXPECT_EQ(JudgedAgain > 0, ComesBack) << JudgedAgain;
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
                          {"y' = -y\ny(0) = 1\nto = 20\n", 15, 1, 15},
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
