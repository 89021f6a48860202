// The convergence study: its runs, and the orders its fitted slopes show for a smooth system.
#include <gtest/gtest.h>

#include <cstring>

#include "Reference.h"
#include "Study.h"
#include "StudyFit.h"
#include "StudyText.h"
#include "SystemText.h"

namespace {

TEST(Study, FixedStepsShowTheOrdersOfBothSchemes) {
    const TypedSystem S = ReadSystem("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 2\n");
    const RunSettings R = SettingsOf(S);
    const std::vector<Extended> Points = OutputPoints(R);
    const CompiledSystem F = Compile(S.RightSides);
    const ReferenceSolution Reference = SolveReference(F, R.X0, S.Initial, Points);
    ASSERT_EQ(Reference.Reached, Points.size());
    const std::vector<StudyResult> Results =
        RunStudy(F, R.X0, S.Initial, Points, Reference, 0, 200'000);
    ASSERT_EQ(Results.size(), StudyCases().size());
    for (std::size_t I = 0; I < Results.size(); ++I) {
        EXPECT_EQ(Results[I].Case.Kind, StudyCases()[I].Kind);
        if (Results[I].Case.Kind == Sweep::Step) {
            EXPECT_TRUE(Results[I].Finished) << I;
            EXPECT_GT(Results[I].Passes, 0u);
        }
    }
    const std::optional<Extended> Half = FittedSlope(Results, Sweep::Step, Scheme::FromHalf);
    const std::optional<Extended> Start = FittedSlope(Results, Sweep::Step, Scheme::FromStart);
    ASSERT_TRUE(Half && Start);
    EXPECT_NEAR(static_cast<double>(*Half), -3.0, 0.15);
    EXPECT_NEAR(static_cast<double>(*Start), -1.0, 0.1);
    // The first-order scheme cannot reach the smallest accuracies within the budget: those runs
    // stop, and say so, rather than run for hours.
    const StudyResult& Last = Results.back();
    EXPECT_EQ(Last.Case.Method, Scheme::FromStart);
    EXPECT_FALSE(Last.Finished);
    EXPECT_FALSE(Last.Failure.empty());
    // As --study prints them: a finished run with its error, a stopped one with "-".
    EXPECT_EQ(StudyHeader(), "sweep;method;eps;hmin;passes;rejected;max_error\n");
    const std::string First = StudyRow(Results.front());
    EXPECT_EQ(First.rfind("step;from-half;0;0.05;", 0), 0u) << First;
    EXPECT_NE(First.find("E-"), std::string::npos) << First;
    EXPECT_EQ(StudyRow(Last).rfind("eps;from-start;1E-12;1E-12;", 0), 0u) << StudyRow(Last);
    EXPECT_EQ(StudyRow(Last).substr(StudyRow(Last).size() - 3), ";-\n");
}

}  // namespace

namespace {

// One compiled system shared by every thread of the study gives the serial study's results to
// the bit: nothing of a run lives in the system.
TEST(Study, ThreadsSharingOneCompiledSystemGiveTheSerialResultsBitForBit) {
    const TypedSystem S = ReadSystem(
        "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
        "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\nto = 3\n");
    const RunSettings R = SettingsOf(S);
    const std::vector<Extended> Points = OutputPoints(R);
    const CompiledSystem F = Compile(S.RightSides);
    const ReferenceSolution Reference = SolveReference(F, R.X0, S.Initial, Points);
    const std::vector<StudyResult> Serial =
        RunStudy(F, R.X0, S.Initial, Points, Reference, 1, 100'000);
    const std::vector<StudyResult> Shared =
        RunStudy(F, R.X0, S.Initial, Points, Reference, 8, 100'000);
    ASSERT_EQ(Serial.size(), Shared.size());
    for (std::size_t I = 0; I < Serial.size(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Serial[I].Finished, Shared[I].Finished);
        EXPECT_EQ(Serial[I].Failure, Shared[I].Failure);
        EXPECT_EQ(Serial[I].Passes, Shared[I].Passes);
        EXPECT_EQ(Serial[I].Rejected, Shared[I].Rejected);
        EXPECT_EQ(Serial[I].ErrorKnown, Shared[I].ErrorKnown);
        EXPECT_EQ(std::memcmp(&Serial[I].MaxError, &Shared[I].MaxError, 10), 0);
    }
}

TEST(Study, ThreadsAreThoseTheAffinityAllows) {
    EXPECT_GE(StudyThreads(), 1u);
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__linux__)
#include <sys/resource.h>

#include <fstream>

namespace {

// Under an address-space limit that refuses the threads' stacks the study runs on the threads
// it got, the caller's at least, with the same results; it does not abort.
TEST(Study, ThreadsTheSystemRefusesLeaveTheirCasesToTheOthers) {
    const TypedSystem S = ReadSystem("y' = -y\ny(0) = 1\nto = 1\n");
    const RunSettings R = SettingsOf(S);
    const std::vector<Extended> Points = OutputPoints(R);
    const CompiledSystem F = Compile(S.RightSides);
    const ReferenceSolution Reference = SolveReference(F, R.X0, S.Initial, Points);
    const std::vector<StudyResult> Serial =
        RunStudy(F, R.X0, S.Initial, Points, Reference, 1, 20'000);
    const auto Limited = [&] {
        long Pages = 0;
        std::ifstream("/proc/self/statm") >> Pages;
        // Room for two or three more thread stacks of 8 MB, not for fifteen.
        const rlim_t Limit = static_cast<rlim_t>(Pages) * 4096 + (20u << 20);
        const rlimit L{Limit, Limit};
        setrlimit(RLIMIT_AS, &L);
        const std::vector<StudyResult> Got =
            RunStudy(F, R.X0, S.Initial, Points, Reference, 15, 20'000);
        bool Same = Got.size() == Serial.size();
        for (std::size_t I = 0; Same && I < Serial.size(); ++I)
            Same = Got[I].Passes == Serial[I].Passes &&
                   std::memcmp(&Got[I].MaxError, &Serial[I].MaxError, 10) == 0;
        std::exit(Same ? 0 : 3);
    };
    EXPECT_EXIT(Limited(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
#endif
