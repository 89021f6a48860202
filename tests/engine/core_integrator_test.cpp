// The step-doubling integrator: the exact digits of the main window's run, the observer
// contract, the acceptance edges and the faults.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "DecimalSeparator.h"
#include "Errors.h"
#include "ExtendedTesting.h"
#include "FloatingPointFaults.h"
#include "GoldenValues.h"
#include "RealToText.h"
#include "RunLimits.h"
#include "Unit2.h"

namespace {

struct Pass {
    Extended X;
    SystemState State;
};

// Records every observer call.
struct Recorder {
    std::vector<Pass> Passes;
    StepObserver Observer() {
        return [this](Extended X, const SystemState& S) { Passes.push_back({X, S}); };
    }
};

bool Same(const SystemState& A, const SystemState& B) {
    return A.Y == B.Y && A.Z == B.Z && A.W == B.W;
}

bool SameOrBothNaN(const SystemState& A, const SystemState& B) {
    auto same = [](Extended a, Extended b) { return a == b || (IsNaN(a) && IsNaN(b)); };
    return same(A.Y, B.Y) && same(A.Z, B.Z) && same(A.W, B.W);
}

const Extended DefaultEps = 0.000001L;
const Extended DefaultHMin = 0.001L;

TEST(MainWindowRun, FirstTwoIntervalsGiveTheExactDigits) {
    SystemState s = InitialState;
    SolveInterval(0, 1, s, DefaultHMin, DefaultEps);
    EXPECT_EQ(RealToText(s.Y, ','), GoldenField("go.row.1", 1));
    EXPECT_EQ(RealToText(s.Z, ','), GoldenField("go.row.1", 2));
    EXPECT_EQ(RealToText(s.W, ','), GoldenField("go.row.1", 3));
    SolveInterval(1, 2, s, DefaultHMin, DefaultEps);
    EXPECT_EQ(RealToText(s.Y, ','), GoldenField("go.row.2", 1));
    EXPECT_EQ(RealToText(s.Z, ','), GoldenField("go.row.2", 2));
    EXPECT_EQ(RealToText(s.W, ','), GoldenField("go.row.2", 3));
}

TEST(MainWindowRun, FirstIntervalStepsAsTheHalvingRuleSays) {
    SystemState s = InitialState;
    Recorder r;
    SolveInterval(0, 1, s, DefaultHMin, DefaultEps, r.Observer());
    ASSERT_EQ(r.Passes.size(), 647u);
    // Six rejected passes (full steps 0.1 down to 0.1/32) leave position and state alone.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.Passes[i].X, 0) << i;
        EXPECT_TRUE(Same(r.Passes[i].State, InitialState)) << i;
    }
    // Then every pass is accepted with the full step 0.1/64, never doubled ...
    for (size_t i = 6; i + 1 < r.Passes.size(); ++i)
        EXPECT_EQ(r.Passes[i].X, r.Passes[i - 1].X + 0.1L / 64) << i;
    // ... and the last one is cut back to end exactly at 1.
    EXPECT_LT(r.Passes[645].X, 1);
    EXPECT_EQ(r.Passes.back().X, 1);
    EXPECT_TRUE(Same(r.Passes.back().State, s));
}

TEST(MainWindowRun, SmallEpsDecidesLikeZero) {
    // With the default minimum step no ordinary pass passes the error test.
    SystemState a = InitialState, b = InitialState;
    for (int i = 0; i < 5; ++i) {
        SolveInterval(i, i + 1, a, DefaultHMin, DefaultEps);
        SolveInterval(i, i + 1, b, DefaultHMin, 0);
    }
    EXPECT_TRUE(Same(a, b));
}

TEST(MainWindowRun, PortraitCallPassCount) {
    SystemState s = InitialState;
    Recorder r;
    SolveInterval(0, 500, s, 0.001L, 0.001L, r.Observer());
    EXPECT_GT(r.Passes.size(), 260000u);
    EXPECT_LT(r.Passes.size(), 270000u);
    EXPECT_EQ(r.Passes.back().X, 500);
    for (const Pass& p : r.Passes) {
        ASSERT_LE(Abs(p.State.Y), 0.68L);
        ASSERT_LE(Abs(p.State.Z), 0.68L);
        ASSERT_TRUE(p.State.W >= 0.15L && p.State.W <= 0.85L);
    }
}

TEST(Faults, OverflowDuringInterval21KeepsTheLastAcceptedPass) {
    SystemState s = InitialState;
    int reached = 0;
    SystemState lastSeen{};
    try {
        for (int i = 0; i <= 100; ++i) {
            reached = i;
            SolveInterval(i, i + 1, s, 0.05L, DefaultEps,
                          [&](Extended, const SystemState& st) { lastSeen = st; });
        }
        FAIL() << "the run did not overflow";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
    EXPECT_EQ(reached, 21);
    EXPECT_TRUE(Same(s, lastSeen));
    EXPECT_TRUE(IsFinite(s.Y) && IsFinite(s.Z) && IsFinite(s.W));
}

struct FaultCase {
    const char* Name;
    SystemState Start;
    bool Overflow;  // else invalid operation
};

// Case names, not the bytes of the record, in test listings.
[[maybe_unused]] void PrintTo(const FaultCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class FaultFromState : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultFromState, FirstPassFailsAndLeavesTheStateAlone) {
    const FaultCase& c = GetParam();
    SystemState s = c.Start;
    Recorder r;
    if (c.Overflow)
        EXPECT_THROW(SolveInterval(0, 1, s, 1, 1, r.Observer()), EOverflow);
    else
        EXPECT_THROW(SolveInterval(0, 1, s, 1, 1, r.Observer()), EInvalidOp);
    EXPECT_TRUE(SameOrBothNaN(s, c.Start)) << "the state changed";
    EXPECT_TRUE(r.Passes.empty()) << "the observer saw a faulty pass";
    EXPECT_FALSE(FaultRaised());
}

const Extended Inf = std::numeric_limits<Extended>::infinity();

INSTANTIATE_TEST_SUITE_P(
    States, FaultFromState,
    ::testing::Values(FaultCase{"SquareBeyondRange", {1e2467L, 0, 0}, true},
                      FaultCase{"InfinityMinusInfinity", {0, 0, Inf}, false},
                      // both flags come up; the overflow is the one reported
                      FaultCase{"OverflowThenInvalid", {1e2467L, 0, Inf}, true},
                      // quiet NaNs raise no flag; the pass fails all the same
                      FaultCase{
                          "NotANumber", {std::numeric_limits<Extended>::quiet_NaN(), 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A flag that earlier work left raised must neither fail a sound call nor name the fault of a
// faulty one: the call starts with clean flags.
enum class Outcome { None, Invalid };

struct StaleFlagCase {
    const char* Name;
    void (*Raise)();
    SystemState Start;
    Outcome Expected;
};

volatile Extended StaleZero = 0;
volatile Extended StaleSink;
void RaiseInvalid() {
    StaleSink = StaleZero / StaleZero;
}
void RaiseOverflow() {
    StaleSink = std::numeric_limits<Extended>::max() * (StaleZero + 2);
}
void RaiseZeroDivide() {
    StaleSink = (StaleZero + 1) / StaleZero;
}

void PrintTo(const StaleFlagCase& c, std::ostream* os) {
    *os << c.Name;
}

class StaleFlag : public ::testing::TestWithParam<StaleFlagCase> {};

TEST_P(StaleFlag, IsClearedWhenTheCallBegins) {
    const StaleFlagCase& c = GetParam();
    ClearFaults();
    c.Raise();
    ASSERT_TRUE(FaultRaised());
    SystemState s = c.Start;
    switch (c.Expected) {
        case Outcome::None:
            EXPECT_NO_THROW(SolveInterval(0, 1, s, DefaultHMin, DefaultEps));
            EXPECT_FALSE(FaultRaised());
            break;
        case Outcome::Invalid:
            EXPECT_THROW(SolveInterval(0, 1, s, 1, 1), EInvalidOp);
            break;
    }
    ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StaleFlag,
    ::testing::Values(
        StaleFlagCase{"InvalidBeforeASoundRun", RaiseInvalid, InitialState, Outcome::None},
        StaleFlagCase{"ZeroDivideBeforeASoundRun", RaiseZeroDivide, InitialState, Outcome::None},
        // overflow would win over the pass's own invalid operation
        StaleFlagCase{
            "OverflowBeforeInfinityMinusInfinity", RaiseOverflow, {0, 0, Inf}, Outcome::Invalid},
        // a quiet NaN raises no flag of its own: a stale one would name the fault
        StaleFlagCase{"ZeroDivideBeforeNotANumber",
                      RaiseZeroDivide,
                      {std::numeric_limits<Extended>::quiet_NaN(), 0, 0},
                      Outcome::Invalid}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Faults, UnderflowIsNoError) {
    // Tiny values make denormal products; the run goes on.
    SystemState s = {1e-4940L, 1e-4940L, 1e-4940L};
    EXPECT_NO_THROW(SolveInterval(0, 1, s, DefaultHMin, DefaultEps));
}

TEST(ObserverContract, ErrorOfTheObserverEndsTheCallWithTheStateItSaw) {
    SystemState s = InitialState;
    int calls = 0;
    SystemState seen{};
    struct Stop {};
    EXPECT_THROW(SolveInterval(0, 1, s, DefaultHMin, DefaultEps,
                               [&](Extended, const SystemState& st) {
                                   seen = st;
                                   if (++calls == 20) throw Stop{};
                               }),
                 Stop);
    EXPECT_EQ(calls, 20);
    EXPECT_TRUE(Same(s, seen));
    EXPECT_FALSE(Same(s, InitialState));
}

// One pass only (X1 <= X0), from a state whose differences are all exactly zero.
struct SinglePassCase {
    const char* Name;
    SystemState Start;
    Extended HMin, Eps;
    bool Accepted;
};

[[maybe_unused]] void PrintTo(const SinglePassCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SinglePass : public ::testing::TestWithParam<SinglePassCase> {};

TEST_P(SinglePass, IsMadeOnceAndObservedOnce) {
    const SinglePassCase& c = GetParam();
    SystemState s = c.Start;
    Recorder r;
    SolveInterval(3, 3, s, c.HMin, c.Eps, r.Observer());
    ASSERT_EQ(r.Passes.size(), 1u);
    if (c.Accepted) {
        EXPECT_EQ(r.Passes[0].X, 3 + 0.1L);  // moved past X1 with the uncut first step
    } else {
        EXPECT_EQ(r.Passes[0].X, 3);
        EXPECT_TRUE(Same(s, c.Start));
    }
    EXPECT_TRUE(Same(r.Passes[0].State, s));
}

const SystemState Zero = {0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Edges, SinglePass,
    ::testing::Values(
        // all three differences are 0 == tol: the strict test fails
        SinglePassCase{"DifferenceEqualToTolRejects", Zero, 0, 0, false},
        SinglePassCase{"DifferenceBelowTolAccepts", Zero, 0, 1e-4000L, true},
        // the first half step is 0.1/2, exactly; the HMin test is not strict
        SinglePassCase{"HalfStepEqualToHMinAccepts", InitialState, 0.1L / 2, 0, true},
        SinglePassCase{"HalfStepAboveHMinRejects", InitialState, NextTowardZero(Extended(0.1L) / 2),
                       0, false},
        SinglePassCase{"BackwardsIntervalStillOnePass", InitialState, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StepControl, LargeHMinAcceptsEveryPassAndCutsAtTheEnd) {
    SystemState s = InitialState;
    Recorder r;
    SolveInterval(0, 1, s, 0.5L, 0, r.Observer());
    ASSERT_FALSE(r.Passes.empty());
    for (size_t i = 1; i < r.Passes.size(); ++i) EXPECT_GT(r.Passes[i].X, r.Passes[i - 1].X);
    EXPECT_EQ(r.Passes.size(), 10u);  // ten steps of 0.1, never doubled with Eps = 0
    EXPECT_EQ(r.Passes.back().X, 1);
}

TEST(StepControl, StepsDoubleWhenTheDifferencesAreSmall) {
    SystemState s = InitialState;
    Recorder r;
    SolveInterval(0, 10, s, 0.5L, 1e10L, r.Observer());
    // 0.1, 0.2, 0.4, ... doubling every pass, then cut back at 10.
    ASSERT_GE(r.Passes.size(), 3u);
    EXPECT_EQ(r.Passes[0].X, 0.1L);
    EXPECT_EQ(r.Passes[1].X, 0.1L + 0.2L);
    EXPECT_EQ(r.Passes.back().X, 10);
}

TEST(StepControl, EachCallStartsAgainWithTheFirstStep) {
    SystemState a = InitialState;
    SolveInterval(0, 1, a, DefaultHMin, DefaultEps);
    SystemState b = a, c = a;
    SolveInterval(1, 2, b, DefaultHMin, DefaultEps);
    Recorder r;
    SolveInterval(1, 2, c, DefaultHMin, DefaultEps, r.Observer());
    EXPECT_TRUE(Same(b, c));
    EXPECT_EQ(r.Passes[0].X, 1);  // the 0.1 step is rejected again on the second interval
}

}  // namespace
