// The plots' axes against the table of cases the page's test reads too (plot-ticks.txt): the
// range shown, each tick and its label, so that the desktop and the page show the same ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlotTicks.h"

namespace {

struct TickCase {
    std::string Line;  // as the table writes it, for the failure's message
    std::string Kind;
    double Low = 0, High = 0;
    double ShownLow = 0, ShownHigh = 0;
    std::vector<double> Ticks;
    std::vector<std::string> Labels;
};

std::vector<TickCase> ReadCases() {
    std::ifstream File(QUORVANE_PLOT_TICKS_FILE);
    std::vector<TickCase> Cases;
    for (std::string Line; std::getline(File, Line);) {
        if (Line.empty() || Line[0] == '#') continue;
        std::vector<std::string> Fields;
        for (std::size_t From = 0;;) {
            const std::size_t Bar = Line.find(" | ", From);
            Fields.push_back(Line.substr(From, Bar == std::string::npos ? Bar : Bar - From));
            if (Bar == std::string::npos) break;
            From = Bar + 3;
        }
        EXPECT_EQ(Fields.size(), 4u) << Line;
        if (Fields.size() != 4) continue;
        TickCase C;
        C.Line = Line;
        std::istringstream(Fields[0]) >> C.Kind >> C.Low >> C.High;
        std::istringstream(Fields[1]) >> C.ShownLow >> C.ShownHigh;
        std::istringstream Ticks(Fields[2]);
        for (double V; Ticks >> V;) C.Ticks.push_back(V);
        std::istringstream Labels(Fields[3]);
        for (std::string L; Labels >> L;) C.Labels.push_back(L);
        Cases.push_back(std::move(C));
    }
    return Cases;
}

// Equal to a relative 1e-12: the table's decimals are not the ticks' doubles.
void ExpectNear(double Got, double Want, const std::string& Line) {
    EXPECT_NEAR(Got, Want, std::abs(Want) * 1e-12 + 1e-300) << Line;
}

}  // namespace

TEST(PlotTicksTable, EachRangeGivesTheTableTicksAndLabels) {
    const std::vector<TickCase> Cases = ReadCases();
    ASSERT_FALSE(Cases.empty()) << QUORVANE_PLOT_TICKS_FILE;
    for (const TickCase& C : Cases) {
        std::vector<double> Ticks;
        std::vector<std::string> Labels;
        double Low, High;
        if (C.Kind == "log") {
            const PlotLogAxis A = LogPlotAxis(C.Low, C.High);
            Low = A.Low, High = A.High;
            // A tick at each power of the base in the range, as the toolkit's log axis draws.
            // Labels at the powers divisible by the stride only.
            const double Unit = std::log2(A.Base);
            const int First = static_cast<int>(std::ceil(std::log2(Low) / Unit - 1e-9));
            const int Last = static_cast<int>(std::floor(std::log2(High) / Unit + 1e-9));
            const int Stride = LogLabelStride(Last - First + 1);
            for (int P = First; P <= Last; ++P) {
                Ticks.push_back(A.Base == 2 ? std::exp2(P) : std::pow(10.0, P));
                if (P % Stride == 0) Labels.push_back(LogTickLabel(A.Base, P));
            }
        } else {
            ASSERT_TRUE(C.Kind == "data" || C.Kind == "shown") << C.Line;
            const PlotAxis A =
                C.Kind == "data" ? LinearPlotAxis(C.Low, C.High) : PlotTicks(C.Low, C.High);
            Low = A.Low, High = A.High;
            // First + k Step up to the range's end; a tick a rounding away from 0 is 0.
            for (int K = 0; A.First + K * A.Step <= A.High + A.Step * 1e-9; ++K) {
                const double V = A.First + K * A.Step;
                Ticks.push_back(std::abs(V) < A.Step * 1e-9 ? 0 : V);
                Labels.push_back(PlotTickLabel(A, V));
            }
        }
        ExpectNear(Low, C.ShownLow, C.Line);
        ExpectNear(High, C.ShownHigh, C.Line);
        ASSERT_EQ(Ticks.size(), C.Ticks.size()) << C.Line;
        for (std::size_t I = 0; I < Ticks.size(); ++I) ExpectNear(Ticks[I], C.Ticks[I], C.Line);
        EXPECT_EQ(Labels, C.Labels) << C.Line;
    }
}
