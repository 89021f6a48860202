// Inputs that can never finish are refused before the run.
#include <gtest/gtest.h>

#include "RunLimits.h"
#include "Unit2.h"

namespace {

// Each table row goes through two calls: WhyEndless must name the expected reason, and
// RefuseEndlessRun must throw ENeverEnds unless that reason is None. The last test drives
// SolveInterval itself with a lost step, so that the table's verdict is checked against the
// integrator as well.
struct EndlessCase {
    const char* Name;
    Extended Eps, HMin, XFrom, XTo;
    EndlessReason Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EndlessCase; without it a failure would print the raw bytes of the struct.
[[maybe_unused]] void PrintTo(const EndlessCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Endless : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(Endless, ReasonIsNamed) {
    const EndlessCase& c = GetParam();
    EXPECT_EQ(WhyEndless(c.Eps, c.HMin, c.XFrom, c.XTo), c.Expected);
    if (c.Expected == EndlessReason::None)
        EXPECT_NO_THROW(RefuseEndlessRun(c.Eps, c.HMin, c.XFrom, c.XTo));
    else
        EXPECT_THROW(RefuseEndlessRun(c.Eps, c.HMin, c.XFrom, c.XTo), ENeverEnds);
}

// The name of a case becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Endless,
    ::testing::Values(
        EndlessCase{"Defaults", 0.000001L, 0.001L, 0, 101, EndlessReason::None},
        EndlessCase{"BothZero", 0, 0, 0, 101, EndlessReason::NoAcceptanceAtAll},
        EndlessCase{"BothNegative", -1, -1, 0, 101, EndlessReason::NoAcceptanceAtAll},
        EndlessCase{"ZeroEpsNegativeHMin", 0, -0.001L, 0, 101, EndlessReason::NoAcceptanceAtAll},
        EndlessCase{"PositiveEpsZeroHMin", 0.001L, 0, 0, 101, EndlessReason::None},
        EndlessCase{"ZeroEpsOrdinaryHMin", 0, 0.001L, 0, 101, EndlessReason::None},
        EndlessCase{"NegativeEpsLargeHMin", -5, 1e30L, 0, 101, EndlessReason::None},
        // accepted full step 0.1/2^56 (about 1.4e-18) is lost against 101 but not against 1
        EndlessCase{"StepLostNear101", 0, 1e-18L, 0, 101, EndlessReason::StepDoesNotMoveX},
        EndlessCase{"SameStepMovesNear1", 0, 1e-18L, 0, 1, EndlessReason::None},
        EndlessCase{"DenormalHMin", 0, 1e-4940L, 0, 101, EndlessReason::StepDoesNotMoveX}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Endless, StepLostNear101ReallyDoesNotMove) {
    // The refusal is not a guess: the integrator's position stops changing near 101.
    SystemState s = InitialState;
    PassWatch watch;
    // Between 64 and 128 neighbouring Extended values lie 2^-57 (about 6.9e-18) apart, so adding
    // 1.4e-18 rounds back to the same x.
    watch.StallLimit = 2000;
    // Starting from 0, lastX can equal 100.5 only if the pass callback really ran.
    Extended lastX = 0;
    EXPECT_THROW(SolveInterval(100.5L, 101, s, 1e-18L, 0, watch,
                               [&](Extended x, const SystemState&) { lastX = x; }),
                 EStalled);
    EXPECT_EQ(lastX, 100.5L);
    EXPECT_EQ(watch.Passes, 2000u);
}

}  // namespace
