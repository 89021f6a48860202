// What both front ends draw their plots with: the lines told apart by colour, dash and marker,
// the axes' ranges and round ticks, the reason a study's slope is missing, and the passes kept
// for the step plot.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PlotPasses.h"
#include "PlotStyle.h"
#include "Study.h"
#include "StudyText.h"

namespace {

// WCAG's relative luminance of a colour, and its contrast against white.
double Luminance(const PlotColour& C) {
    const auto Linear = [](unsigned char V) {
        const double S = V / 255.0;
        return S <= 0.03928 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(C.R) + 0.7152 * Linear(C.G) + 0.0722 * Linear(C.B);
}
double ContrastOnWhite(const PlotColour& C) {
    return 1.05 / (Luminance(C) + 0.05);
}

TEST(PlotLines, NineLinesStayApartWithoutColourAndEachColourShowsOnWhite) {
    std::set<std::vector<double>> Dashes;
    std::set<std::pair<std::string, std::vector<double>>> ColourAndDash;
    std::set<int> MarkersOfTheFirstSix;
    for (std::size_t I = 0; I < DistinctPlotLines; ++I) {
        const PlotLineStyle S = PlotLine(I);
        // Greyscale keeps the dash: no two of the nine lines share it.
        EXPECT_TRUE(Dashes.insert(S.Dash).second) << "line " << I;
        EXPECT_TRUE(ColourAndDash.insert({S.Colour.Hex(), S.Dash}).second) << "line " << I;
        if (I < 6) MarkersOfTheFirstSix.insert(static_cast<int>(S.Marker));
        EXPECT_EQ(S.Dash.size() % 2, 0u) << "dash and gap in pairs, line " << I;
        for (const double D : S.Dash) EXPECT_GT(D, 0);
        // A line pale enough to vanish on white would be lost in print.
        EXPECT_GE(ContrastOnWhite(S.Colour), 2.0) << S.Colour.Hex();
    }
    EXPECT_EQ(MarkersOfTheFirstSix.size(), 6u);
    // The first lines have colours of their own: the study's four, a system's first variables.
    std::set<std::string> Colours;
    for (std::size_t I = 0; I < PlotColours().size(); ++I)
        EXPECT_TRUE(Colours.insert(PlotLine(I).Colour.Hex()).second);
    EXPECT_EQ(PlotLine(0).Colour.Hex(), "#0072B2");
    EXPECT_NE(MinimumStepMark().Colour.Hex(), PlotLine(0).Colour.Hex());
}

struct AxisCase {
    const char* Name;
    double DataLow, DataHigh;
    double Step, First;
    int Decimals;
    const char* Format;
};
void PrintTo(const AxisCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class PlotAxisCases : public ::testing::TestWithParam<AxisCase> {};

TEST_P(PlotAxisCases, TheDataWithASmallMarginAndRoundTicks) {
    const AxisCase& C = GetParam();
    const PlotAxis A = LinearPlotAxis(C.DataLow, C.DataHigh);
    EXPECT_DOUBLE_EQ(A.Step, C.Step);
    EXPECT_NEAR(A.First, C.First, C.Step * 1e-9);
    EXPECT_EQ(A.Decimals, C.Decimals);
    EXPECT_EQ(PlotLabelFormat(A), C.Format);
    // The data inside, with a margin of a few hundredths of the span each side; a single value
    // with a tenth of itself (1 for 0).
    if (C.DataHigh > C.DataLow) {
        const double Margin = (C.DataHigh - C.DataLow) * PlotMargin;
        EXPECT_DOUBLE_EQ(A.Low, C.DataLow - Margin);
        EXPECT_DOUBLE_EQ(A.High, C.DataHigh + Margin);
        EXPECT_LE(PlotMargin, 0.05);
    } else {
        const double Half = C.DataLow != 0 ? std::abs(C.DataLow) / 10 : 1;
        EXPECT_DOUBLE_EQ(A.Low, C.DataLow - Half);
        EXPECT_DOUBLE_EQ(A.High, C.DataLow + Half);
    }
    // Between 4 and 11 ticks, the first one the first inside.
    EXPECT_GE(A.First, A.Low);
    EXPECT_LT(A.First - A.Step, A.Low);
    const double Ticks = std::floor((A.High - A.First) / A.Step + 1e-9) + 1;
    EXPECT_GE(Ticks, 4);
    EXPECT_LE(Ticks, 11);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PlotAxisCases,
                         ::testing::Values(AxisCase{"ZeroTo101", 0, 101, 20, 0, 0, "%.0f"},
                                           AxisCase{"AroundZero", -0.64, 0.74, 0.2, -0.6, 1,
                                                    "%.1f"},
                                           AxisCase{"Lorenz", -22.5, 47.8, 10, -20, 0, "%.0f"},
                                           AxisCase{"Tiny", 1e-7, 3e-7, 5e-8, 1e-7, 8, "%.2g"},
                                           AxisCase{"Large", 0, 3e7, 5e6, 0, 0, "%.2g"},
                                           AxisCase{"OneValue", 5, 5, 0.1, 4.5, 1, "%.1f"},
                                           AxisCase{"Zero", 0, 0, 0.2, -1, 1, "%.1f"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PlotAxes, ZoomedTicksFollowTheRangeAndALogAxisTakesWholeDecadesOrOctaves) {
    // A range zoomed to is kept as it is, its ticks made round.
    const PlotAxis Zoomed = PlotTicks(12.34, 13.1);
    EXPECT_DOUBLE_EQ(Zoomed.Low, 12.34);
    EXPECT_DOUBLE_EQ(Zoomed.High, 13.1);
    EXPECT_DOUBLE_EQ(Zoomed.Step, 0.1);
    EXPECT_NEAR(Zoomed.First, 12.4, 1e-12);

    struct {
        double Low, High, ShownLow, ShownHigh;
        int Base;
    } const Cases[] = {
        {3e-13, 20, 1e-13, 100, 10},               // the error of a run that lost its digits
        {1e-2, 1, 1e-2, 1, 10},                    // powers of ten stay themselves
        {0.0125, 0.025, 1.0 / 128, 1.0 / 32, 2},   // a step halved and doubled
        {0.001, 0.001, 1.0 / 1024, 1.0 / 512, 2},  // one step throughout
        {0, -1, 0.1, 10, 10},                      // nothing positive
    };
    for (const auto& C : Cases) {
        const PlotLogAxis A = LogPlotAxis(C.Low, C.High);
        EXPECT_DOUBLE_EQ(A.Low, C.ShownLow) << C.Low;
        EXPECT_DOUBLE_EQ(A.High, C.ShownHigh) << C.High;
        EXPECT_EQ(A.Base, C.Base) << C.Low;
    }
}

TEST(PlotAxes, ALogAxisLabelsAtMostTwelvePowersEveryFirstSecondFifthOrTenth) {
    const struct {
        int Powers, Stride;
    } Cases[] = {{1, 1},  {12, 1},  {13, 2},   {24, 2},   {25, 5},
                 {60, 5}, {61, 10}, {120, 10}, {121, 20}, {4933, 500}};
    for (const auto& C : Cases) EXPECT_EQ(LogLabelStride(C.Powers), C.Stride) << C.Powers;
}

// A tick that a caller's arithmetic leaves a rounding away from 0 reads 0, in fixed digits and
// in significant ones alike: never "-0.0" or "1E-17".
TEST(PlotAxes, ATickARoundingAwayFromZeroIsLabelledZero) {
    const PlotAxis Fixed = PlotTicks(-1, 1);       // "%.1f"
    const PlotAxis Tiny = PlotTicks(-3e-7, 1e-7);  // "%.2g"
    ASSERT_EQ(PlotLabelFormat(Fixed), "%.1f");
    ASSERT_EQ(PlotLabelFormat(Tiny), "%.2g");
    for (const double Off : {-1e-17, 1e-17, -0.0}) {
        EXPECT_EQ(PlotTickLabel(Fixed, Off), "0.0") << Off;
        EXPECT_EQ(PlotTickLabel(Tiny, Off * 1e-7), "0") << Off;
    }
    EXPECT_EQ(PlotTickLabel(Tiny, -5e-8), "-5E-8");
}

TEST(StudySlopes, AMissingSlopeSaysWhyInOneWordingForTheLinesAndTheLegend) {
    std::vector<StudyResult> Results;
    const StudyCase Step{Sweep::Step, Scheme::FromHalf, 0, 0};
    const StudyCase Eps{Sweep::Eps, Scheme::FromStart, 0, 0};
    Results.push_back({Step, true, "", 100, 0, true, 1e-3L});
    Results.push_back({Eps, false, "stopped", 0, 0, false, 0});
    EXPECT_EQ(StudySlopeMissing(Results, Sweep::Step, Scheme::FromHalf),
              "меньше трёх точек выше 1E-14");
    EXPECT_EQ(StudySlopeMissing(Results, Sweep::Eps, Scheme::FromStart), "расчёты остановлены");
    const std::string Lines = StudySlopeLines(Results);
    EXPECT_NE(Lines.find("# slope step from-half: ? меньше трёх точек выше 1E-14\n"),
              std::string::npos)
        << Lines;
    EXPECT_NE(Lines.find("# slope eps from-start: ? расчёты остановлены\n"), std::string::npos)
        << Lines;
}

TEST(PlotPassesKept, AboveTheCapTheValuesKeepTheirPeaksAndTheStepsTheirSmallest) {
    const std::size_t Cap = 1000, Count = 100'000;
    PlotPasses Kept(1, 0, Cap);
    const StepSink Sink = Kept.Sink();
    std::size_t Peak = 0, Tiny = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        const Extended X = Extended(I) / 100;
        Extended Value = std::sin(double(I) / 1000);
        if (I == 54'321) Value = 5;  // a spike of one pass
        Extended Step = I == 0 ? 0 : Extended(1) / 100;
        const bool AtMinimum = I == 77'777;
        if (AtMinimum) Step = Extended(1) / 100000;  // a step cut to the minimum once
        Sink(PassRecord{X, &Value, Step, AtMinimum});
        Peak = Value == 5 ? I : Peak;
        Tiny = AtMinimum ? I : Tiny;
    }
    for (const Trajectory* T : {&Kept.Values(), &Kept.Steps()}) {
        const std::vector<Trajectory::Point> P = T->Points();
        EXPECT_LT(P.size(), Cap);
        EXPECT_GT(P.size(), Cap / 4);
        EXPECT_EQ(P.front().Pass, 0u);
        EXPECT_EQ(P.back().Pass, Count - 1);
        EXPECT_EQ(T->Received(), Count);
    }
    bool PeakKept = false, TinyKept = false;
    for (const Trajectory::Point& P : Kept.Values().Points()) PeakKept |= P.Pass == Peak;
    for (const Trajectory::Point& P : Kept.Steps().Points())
        TinyKept |= P.Pass == Tiny && P.AtMinimumStep && P.Step == Extended(1) / 100000;
    EXPECT_TRUE(PeakKept);
    EXPECT_TRUE(TinyKept);
    // The step trajectory's one component is the step itself.
    const std::vector<Extended> Steps = Kept.Steps().States();
    const std::vector<Trajectory::Point> Points = Kept.Steps().Points();
    for (std::size_t I = 0; I < Points.size(); ++I) EXPECT_EQ(Steps[I], Points[I].Step);
}

TEST(PlotPassesKept, BelowTheCapEveryPassIsKeptAndAClosingPassBelowTheMinimumIsNoStep) {
    PlotPasses Kept(2, Extended(1) / 2, 1000);
    for (int I = 0; I < 500; ++I) {
        const Extended State[2] = {Extended(I), Extended(-I)};
        // Every tenth pass closes an interval a few units in the last place long.
        const Extended Step = I == 0 ? 0 : I % 10 == 0 ? 1e-18L : 1;
        Kept.Add(PassRecord{Extended(I), State, Step, I == 7});
    }
    ASSERT_EQ(Kept.Values().Points().size(), 500u);
    EXPECT_EQ(Kept.Values().State(499)[1], -499);
    EXPECT_EQ(Kept.ShortLeftOut(), 49u);
    const std::vector<Trajectory::Point> Steps = Kept.Steps().Points();
    ASSERT_EQ(Steps.size(), 451u);
    EXPECT_EQ(Steps[0].Step, 0);  // x0's
    for (std::size_t I = 1; I < Steps.size(); ++I) EXPECT_EQ(Steps[I].Step, 1);
    EXPECT_TRUE(Steps[7].AtMinimumStep);
}

}  // namespace
