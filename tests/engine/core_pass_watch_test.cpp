// The watch over a run: it changes nothing of a run that ends, its poll falls on every n-th
// pass of the whole run, and a poll that raises or a stall ends the call after a whole pass.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Errors.h"
#include "RunLimits.h"
#include "SeparatorTesting.h"
#include "Unit2.h"

namespace {

bool SameBits(const SystemState& A, const SystemState& B) {
    return std::memcmp(&A.Y, &B.Y, 10) == 0 && std::memcmp(&A.Z, &B.Z, 10) == 0 &&
           std::memcmp(&A.W, &B.W, 10) == 0;
}

TEST(PassWatch, DefaultRunGivesTheSameBitsAndPassesWithAndWithoutIt) {
    SystemState watched = InitialState, plain = InitialState;
    PassWatch watch;
    std::uint64_t polls = 0;
    watch.Poll = [&](Extended, Extended) { ++polls; };
    std::uint64_t passes = 0;
    for (int i = 0; i <= 100; ++i) {
        SolveInterval(i, i + 1, watched, 0.001L, 0.000001L, watch);
        SolveInterval(i, i + 1, plain, 0.001L, 0.000001L,
                      [&](Extended, const SystemState&) { ++passes; });
        ASSERT_TRUE(SameBits(watched, plain)) << "after interval " << i;
        if (i == 0) {
            EXPECT_EQ(watch.Passes, 647u);
        }
    }
    EXPECT_EQ(watch.Passes, passes);
    EXPECT_EQ(polls, passes / DefaultPollEvery);
}

TEST(PassWatch, PollFallsOnEveryNthPassOfTheWholeRunWithThePositionAndTheStep) {
    // Two calls share one count: 647 passes for [0, 1], then more for [1, 2].
    PassWatch watch;
    watch.PollEvery = 100;
    std::vector<std::uint64_t> at;
    std::vector<Extended> xs, hs;
    watch.Poll = [&](Extended x, Extended h) {
        at.push_back(watch.Passes);
        xs.push_back(x);
        hs.push_back(h);
    };
    std::vector<Extended> seen;
    SystemState s = InitialState;
    SolveInterval(0, 1, s, 0.001L, 0.000001L, watch,
                  [&](Extended x, const SystemState&) { seen.push_back(x); });
    SolveInterval(1, 2, s, 0.001L, 0.000001L, watch,
                  [&](Extended x, const SystemState&) { seen.push_back(x); });
    ASSERT_EQ(at.size(), watch.Passes / 100);
    int Moved = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
        EXPECT_EQ(at[k], (k + 1) * 100);
        EXPECT_EQ(xs[k], seen[at[k] - 1]) << "poll " << k;
        EXPECT_GT(hs[k], 0) << "poll " << k;
        // An accepted next pass advances x by exactly the step it started from.
        if (at[k] < seen.size() && seen[at[k]] != xs[k]) {
            ++Moved;
            EXPECT_EQ(seen[at[k]], xs[k] + hs[k]) << "poll " << k;
        }
    }
    EXPECT_GT(Moved, 0);
}

TEST(PassWatch, PollThatRaisesEndsTheCallAfterAWholePass) {
    PassWatch watch;
    watch.PollEvery = 50;
    watch.Poll = [](Extended, Extended) { throw EAbort(); };
    SystemState s = InitialState, lastSeen{};
    int calls = 0;
    EXPECT_THROW(SolveInterval(0, 1, s, 0.001L, 0.000001L, watch,
                               [&](Extended, const SystemState& st) {
                                   ++calls;
                                   lastSeen = st;
                               }),
                 EAbort);
    EXPECT_EQ(calls, 50);
    EXPECT_EQ(watch.Passes, 50u);
    EXPECT_TRUE(SameBits(s, lastSeen));
}

TEST(PassWatch, StallStopsAtTheLimitWithTheLastAcceptedState) {
    // Accuracy 0 with a minimum step lost against x = 100.5: every pass is accepted, none moves.
    const SeparatorInForce Point('.');
    PassWatch watch;
    watch.StallLimit = 500;
    SystemState s = InitialState, lastSeen{};
    std::uint64_t calls = 0;
    try {
        SolveInterval(100.5L, 101, s, 1e-18L, 0, watch, [&](Extended, const SystemState& st) {
            ++calls;
            lastSeen = st;
        });
        FAIL() << "the stall was not noticed";
    } catch (const EStalled& e) {
        // The interval and the position, in the number text of the program.
        EXPECT_NE(e.Message().find("[100.5; 101]"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("x = 100.5"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("мин. шаг"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(calls, 500u);
    EXPECT_TRUE(SameBits(s, lastSeen));
}

TEST(PassWatch, RejectedPassesCountAsStandingStill) {
    // Accuracy 0 and a minimum step of 0.001: six rejected passes before the first accepted one.
    PassWatch watch;
    watch.StallLimit = 6;
    SystemState s = InitialState;
    EXPECT_THROW(SolveInterval(0, 1, s, 0.001L, 0, watch), EStalled);
    EXPECT_EQ(watch.Passes, 6u);
    watch = PassWatch{};
    watch.StallLimit = 7;
    s = InitialState;
    EXPECT_NO_THROW(SolveInterval(0, 1, s, 0.001L, 0, watch));
}

}  // namespace
