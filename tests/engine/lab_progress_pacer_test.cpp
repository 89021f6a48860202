// The pace of a run's progress, on the times at which a run polls: shown not before the run is
// half a second old, then at most ten times a second, whatever the polls' own rhythm.
#include <gtest/gtest.h>

#include <vector>

#include "ProgressPacer.h"

namespace {

std::vector<double> ShownAt(ProgressPacer Pacer, const std::vector<double>& Polls) {
    std::vector<double> Shown;
    for (const double Now : Polls)
        if (Pacer.Due(Now)) Shown.push_back(Now);
    return Shown;
}

TEST(ProgressPacer, ShowsAfterHalfASecondThenAtMostTenTimesASecond) {
    const struct {
        const char* Name;
        std::vector<double> Polls, Shown;
    } Cases[] = {
        {"a run that ends before half a second shows nothing", {0, 100, 250, 499.9}, {}},
        {"the first poll at half a second shows", {499, 500, 550, 599.9, 600, 650}, {500, 600}},
        {"the pace counts from the last showing, not from a grid",
         {730, 790, 829, 830, 929, 931, 1100},
         {730, 830, 931, 1100}},
        {"polls rarer than the pace show each time",
         {600, 1000, 1400, 5000},
         {600, 1000, 1400, 5000}},
        {"a poll at the same time as the last showing shows nothing",
         {700, 700, 800, 800},
         {700, 800}},
    };
    for (const auto& C : Cases) EXPECT_EQ(ShownAt(ProgressPacer(), C.Polls), C.Shown) << C.Name;
}

TEST(ProgressPacer, ThePaceOfTheCommandLineStartsAtOnce) {
    EXPECT_EQ(ShownAt(ProgressPacer(0), {0, 50, 99, 100, 150, 260}),
              (std::vector<double>{0, 100, 260}));
    ProgressPacer Pacer(0);
    EXPECT_FALSE(Pacer.Shown());
    EXPECT_TRUE(Pacer.Due(0));
    EXPECT_TRUE(Pacer.Shown());
}

}  // namespace
