// The results every platform must reproduce bit for bit, pinned from the x87 unit in
// tests/golden/go-run.txt: the main window's 101 states, the run that overflows in [21, 22], the
// portrait's call and the example table's exponentials. A fingerprint covers all bits; the texts
// say what the user sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Errors.h"
#include "Exponential.h"
#include "ExtendedFingerprint.h"
#include "GoldenValues.h"
#include "RealToText.h"
#include "TextToReal.h"
#include "Unit2.h"

namespace {

TEST(Golden, TheMainWindowsHundredAndOneStates) {
    // The comma is passed with the text, so the test needs no SeparatorInForce set up first.
    const Extended Eps = TextToReal("0,000001", ',');
    const Extended HMin = TextToReal("0,001", ',');
    SystemState S = InitialState;
    Fingerprint States;
    std::uint64_t Passes = 0;
    // S is carried from one interval into the next, so a wrong bit early on can spread to later
    // states. The last turn, I = 100, solves [100, 101] and leaves in S the values compared with
    // row 101.
    for (int I = 0; I <= 100; ++I) {
        // The observer is called for rejected passes too, so the count also pins the step
        // control's decisions.
        SolveInterval(I, I + 1, S, HMin, Eps,
                      [&Passes](Extended, const SystemState&) { ++Passes; });
        States.Add(S);
    }
    EXPECT_EQ(States.Text(), Golden("go.fingerprint"));
    EXPECT_EQ(std::to_string(Passes), Golden("go.passes"));
    EXPECT_EQ(RealToText(S.Y, ','), GoldenField("go.row.101", 1));
    EXPECT_EQ(RealToText(S.Z, ','), GoldenField("go.row.101", 2));
    EXPECT_EQ(RealToText(S.W, ','), GoldenField("go.row.101", 3));
}

TEST(Golden, TheRunWithTheLargeMinimumStepOverflowsIn21To22) {
    const Extended Eps = TextToReal("0,000001", ',');
    const Extended HMin = TextToReal("0,05", ',');
    SystemState S = InitialState;
    Fingerprint States;
    int Finished = 0;
    std::uint64_t Passes = 0;
    try {
        for (int I = 0; I <= 100; ++I) {
            SolveInterval(I, I + 1, S, HMin, Eps,
                          [&Passes](Extended, const SystemState&) { ++Passes; });
            // Reached only when the interval ends without a fault: I = 0 to 20 give 21 finished
            // intervals, while Passes also counts those made in [21, 22] before the throw.
            States.Add(S);
            ++Finished;
        }
        ADD_FAILURE() << "no overflow";
    } catch (const EOverflow&) {
    }
    EXPECT_EQ(std::to_string(Finished), Golden("overflow.intervals"));
    EXPECT_EQ(std::to_string(Passes), Golden("overflow.passes"));
    EXPECT_EQ(States.Text(), Golden("overflow.fingerprint"));
    // S was updated in place, so it holds the last accepted pass before the overflow, not the
    // state at x = 21.
    EXPECT_EQ(BitsText(S), Golden("overflow.end"));
}

TEST(Golden, ThePortraitsCall) {
    SystemState S = InitialState;
    Fingerprint Trajectory;
    std::uint64_t Passes = 0;
    // One call spans the whole range, so the step is not reset to 0.1 at each whole x. Rejected
    // passes enter the fingerprint as well, with x and state unchanged.
    SolveInterval(0, 500, S, 0.001L, 0.001L, [&](Extended X, const SystemState& At) {
        ++Passes;
        Trajectory.Add(X);
        Trajectory.Add(At);
    });
    EXPECT_EQ(std::to_string(Passes), Golden("portrait.passes"));
    EXPECT_EQ(Trajectory.Text(), Golden("portrait.fingerprint"));
    EXPECT_EQ(BitsText(S), Golden("portrait.end"));
}

TEST(Golden, TheExampleTablesExponentials) {
    std::string All;
    // A single space separates the ten values, with none after the last, as the whole string is
    // compared.
    for (int N = 1; N <= 10; ++N) All += BitsText(Exp(N)) + (N < 10 ? " " : "");
    EXPECT_EQ(All, Golden("example.exponentials"));
}

}  // namespace
