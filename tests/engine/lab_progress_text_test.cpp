// The texts of a run that goes on, and its time-left estimate on synthetic runs: a clock and the
// x reached at each refresh, ten times a second, as the progress window sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "SeparatorTesting.h"
#include "DecimalSeparator.h"
#include "ProgressText.h"

namespace {

class ProgressTexts : public CommaSeparatorTest {};

TEST_F(ProgressTexts, DurationsReadAsClockTimesThenDaysThenYears) {
    const struct {
        double Seconds;
        const char* Text;
    } Cases[] = {{0, "0:00"},
                 {0.4, "0:00"},
                 {59.6, "1:00"},
                 {65, "1:05"},
                 {3599, "59:59"},
                 {3723, "1:02:03"},
                 {86400, "24:00:00"},
                 {3 * 86400.0, "около 3 дн."},
                 {400 * 86400.0, "больше года"}};
    for (const auto& C : Cases) EXPECT_EQ(DurationText(C.Seconds), C.Text) << C.Seconds;
}

TEST_F(ProgressTexts, TimeLeftUpToADayThenInWordsWithTheAdvice) {
    const struct {
        double Seconds;
        const char* Text;
    } Cases[] = {{-1, "пока не оценить"},
                 {0, "0:00"},
                 {5317, "1:28:37"},
                 {86400, "24:00:00"},
                 {86401, "больше суток — задайте больший мин. шаг"},
                 {1e12, "больше суток — задайте больший мин. шаг"}};
    for (const auto& C : Cases) EXPECT_EQ(TimeLeftText(C.Seconds), C.Text) << C.Seconds;
}

TEST_F(ProgressTexts, TheWindowsLinesAndTheTablesLine) {
    EXPECT_STREQ(ProgressCaption, "Расчёт");
    EXPECT_EQ(PositionText(8.05297892681628L, 0.5L), "x = 8,05297892681628, шаг 0,5");
    // The own-system run's reference polls between passes with no step to tell.
    EXPECT_EQ(PositionText(82.6241L, 0), "x = 82,6241");
    EXPECT_EQ(PositionText(-1, -0.25L), "x = -1, шаг -0,25");
    EXPECT_EQ(ProgressText(8, 8.5L, 0.125L, 16.2, 5317),
              "Вычисляется отрезок 9 из 101\nx = 8,5, шаг 0,125\nПрошло: 0:16\nОсталось: 1:28:37");
    EXPECT_EQ(
        ProgressText(0, 0.25L, 0.1L, 0.6, -1),
        "Вычисляется отрезок 1 из 101\nx = 0,25, шаг 0,1\nПрошло: 0:01\nОсталось: пока не оценить");
    SetDecimalSeparator('.');
    EXPECT_EQ(TableProgressText(8.5L), "x = 8.5 / 101");
}

// A synthetic run: the x reached at each time.
struct PaceCase {
    const char* Name;
    std::function<double(double)> XAt;  // x reached after t seconds
    double Seconds;                     // how long it is watched
    double TrueLeft;                    // seconds left at the end of the watch; < 0: unknown
    double Tolerance;                   // relative, of the figure shown at the end
    bool Rising;                        // the figure only rises after the first 5 s
    bool BeyondADay;                    // told in words at the end
    double MaxSwing;                    // at most this factor between two figures 1 s apart
};
[[maybe_unused]] void PrintTo(const PaceCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class TimeLeft : public ::testing::TestWithParam<PaceCase> {};

TEST_P(TimeLeft, IsSteadyAndNearTheTruth) {
    const PaceCase& C = GetParam();
    TimeLeftEstimate Estimate(0, 101);
    std::vector<double> Shown;  // after each refresh
    for (int Tick = 1; Tick <= int(std::lround(C.Seconds * 10)); ++Tick) {
        const double Now = Tick / 10.0;
        Estimate.Observe(Now, std::min(101.0, C.XAt(Now)));
        Shown.push_back(Estimate.SecondsLeft());
        if (Now < TimeLeftEstimate::FirstEstimateAfter) {
            EXPECT_LT(Shown.back(), 0) << Now;
        } else {
            EXPECT_GE(Shown.back(), 0) << Now;
        }
    }
    const double Last = Shown.back();
    if (C.TrueLeft >= 0) {
        EXPECT_NEAR(Last, C.TrueLeft, C.Tolerance * C.TrueLeft);
    }
    EXPECT_EQ(TimeLeftText(Last) == "больше суток — задайте больший мин. шаг", C.BeyondADay)
        << TimeLeftText(Last);
    for (std::size_t I = 10; I + 10 < Shown.size(); ++I) {
        const double A = Shown[I], B = Shown[I + 10];
        if (C.Rising && I >= 50) {
            EXPECT_GE(B, A) << "at " << (I + 1) / 10.0 << " s";
        }
        if (A > 1 && B > 1) {  // a figure of a second or more
            EXPECT_LE(std::max(A / B, B / A), C.MaxSwing) << "at " << (I + 1) / 10.0 << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TimeLeft,
    ::testing::Values(
        // One x a second: 101 s in all; at 30 s, 71 s are left.
        PaceCase{"SteadyPace", [](double T) { return T; }, 30, 71, 0.02, false, false, 1.05},
        // A pace that changes every second, half and one and a half: on average one a second.
        PaceCase{"UnevenPace",
                 [](double T) {
                     const double Whole = std::floor(T), Part = T - Whole;
                     const double Even = std::floor(Whole / 2) * 2;  // x after whole pairs
                     return Even + (int(Whole) % 2 == 0 ? 0.5 * Part : 0.5 + 1.5 * Part);
                 },
                 40, 61, 0.1, false, false, 1.15},
        // Eight intervals at once, then a creep of 1E-4 a second: some 93 / 1E-4 s, over a
        // day, from the first figure on.
        PaceCase{"CreepAfterAQuickStart", [](double T) { return std::min(T, 0.5) * 16 + 1e-4 * T; },
                 60, (101 - 8.006) / 1e-4, 0.02, false, true, 1.05},
        // A pace that halves every ten seconds: the figure keeps rising, without a jump.
        PaceCase{"SlowingRun",
                 [](double T) { return 10 / std::log(2.0) * (1 - std::exp2(-T / 10)); }, 30, -1, 0,
                 true, false, 1.2},
        // From the start at a pace that needs more than a day: told so within seconds.
        PaceCase{"BeyondADayFromTheStart", [](double T) { return 5e-4 * T; }, 5, 101 / 5e-4, 0.02,
                 false, true, 1.05},
        // A run about to end: the figure reaches zero and stays there.
        PaceCase{"AboutToEnd", [](double T) { return 95 + T; }, 10, 0, 1, false, false, 1e9}),
    [](const ::testing::TestParamInfo<PaceCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
