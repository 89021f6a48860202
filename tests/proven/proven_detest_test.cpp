// The validated integrator on the non-stiff DETEST problems (tests/proven/detest/NAME.txt, the
// systems as a student types them) against an independent solution at 36 digits
// (detest/reference.txt, written by make_detest_reference.py with mpmath's Taylor method):
// every box at x = 1 ... 20 must hold it, compared exactly in MPFR; the boxes at x = 20 must be
// narrow (1E-12 of the value, or absolutely below 1), and prove nearly as many digits of the
// textbook run at eps 1E-10 as its error columns estimate are right.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AccuracyJudge.h"
#include "Program.h"
#include "ProvenStart.h"
#include "ProvenText.h"
#include "RunLimits.h"
#include "SystemRun.h"
#include "SystemText.h"

namespace {

const char* const Problems[] = {"A1", "A2", "A3", "A4", "A5", "B1", "B2", "B3", "B4", "B5", "C1",
                                "C2", "D1", "D2", "D3", "D4", "D5", "E1", "E2", "E3", "E4", "E5"};

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// Reference[name][k - 1]: the values' decimal texts at x = k.
using ReferenceTable = std::map<std::string, std::vector<std::vector<std::string>>>;

ReferenceTable ReadReference() {
    ReferenceTable Table;
    std::istringstream In(ReadFile(QUORVANE_DETEST_DIR "/reference.txt"));
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#') continue;
        std::istringstream Fields(Line);
        std::string Name, Value;
        int X = 0;
        Fields >> Name >> X;
        std::vector<std::string> Values;
        while (Fields >> Value) Values.push_back(Value);
        std::vector<std::vector<std::string>>& Rows = Table[Name];
        EXPECT_EQ(static_cast<int>(Rows.size()) + 1, X) << Line;
        Rows.push_back(Values);
    }
    return Table;
}

// Whether the reference value lies within the box (the bounds exact in the host's long double;
// the reference's own error, below 1E-40, far inside any box's width).
bool Holds(const Interval& Box, const std::string& Reference) {
    mpfr_t V;
    mpfr_init2(V, 256);
    EXPECT_EQ(mpfr_set_str(V, Reference.c_str(), 10, MPFR_RNDN), 0) << Reference;
    const bool Inside = mpfr_cmp_ld(V, static_cast<long double>(Box.Lo)) >= 0 &&
                        mpfr_cmp_ld(V, static_cast<long double>(Box.Hi)) <= 0;
    mpfr_clear(V);
    return Inside;
}

struct Problem {
    std::string Name;
    TypedSystem System;
    std::vector<Extended> Points;
    ProvenSolution Proven;
};

std::vector<Problem> SolveAll() {
    std::vector<Problem> All;
    for (const char* Name : Problems) {
        Problem P{Name,
                  ReadSystem(ReadFile(std::string(QUORVANE_DETEST_DIR "/") + Name + ".txt")),
                  {},
                  {}};
        P.Points = OutputPoints(SettingsOf(P.System));
        P.Proven = SolveProvenSystem(P.System, P.Points);
        All.push_back(std::move(P));
    }
    return All;
}

const std::vector<Problem>& Solved() {
    static const std::vector<Problem> All = SolveAll();
    return All;
}

TEST(ProvenDetest, EveryBoxHoldsTheIndependentSolutionAtEveryIntegerPoint) {
    const ReferenceTable Reference = ReadReference();
    ASSERT_EQ(Reference.size(), std::size(Problems));
    for (const Problem& P : Solved()) {
        SCOPED_TRACE(P.Name);
        ASSERT_EQ(P.Proven.Stop, ProvenStop::None) << "nothing proven from " << P.Proven.LostFrom;
        ASSERT_EQ(P.Points.size(), 20u);
        ASSERT_EQ(P.Proven.Boxes.size(), 20u);
        const auto& Rows = Reference.at(P.Name);
        ASSERT_EQ(Rows.size(), 20u);
        for (std::size_t K = 0; K < 20; ++K) {
            ASSERT_EQ(Rows[K].size(), P.System.Names.size());
            ASSERT_EQ(P.Points[K], Extended(static_cast<int>(K) + 1));
            for (std::size_t C = 0; C < Rows[K].size(); ++C) {
                const Interval& B = P.Proven.Boxes[K][C];
                EXPECT_TRUE(Holds(B, Rows[K][C]))
                    << P.System.Names[C] << " at x = " << K + 1 << ": [" << B.Lo << ", " << B.Hi
                    << "] against " << Rows[K][C];
            }
        }
    }
}

TEST(ProvenDetest, BoxesAtTwentyAreNarrowAndProveTheRunsRightDigits) {
    std::string Unjudged;
    int Judged = 0;
    for (const Problem& P : Solved()) {
        SCOPED_TRACE(P.Name);
        ASSERT_EQ(P.Proven.Boxes.size(), 20u);
        const std::vector<Interval>& Last = P.Proven.Boxes.back();
        for (std::size_t C = 0; C < Last.size(); ++C) {
            const Interval& B = Last[C];
            EXPECT_LE(B.Width(), Extended(1E-12L) * Max(Extended(1), B.Magnitude()))
                << P.System.Names[C] << ": [" << B.Lo << ", " << B.Hi << "]";
        }

        // The textbook run at eps 1E-10 (the file's other settings), judged as --errors judges.
        RunSettings R = SettingsOf(P.System);
        R.Eps = Extended(1E-10L);
        const std::size_t N = P.System.Names.size();
        std::vector<Extended> Values;
        PassWatch Watch;
        const CompiledSystem F = Compile(P.System.RightSides);
        RunSystem(F, {R.X0, P.Points, R.Eps, R.HMin, R.Method}, P.System.Initial, Watch,
                  [&](std::size_t, Extended, const Extended* S, const IntervalStats&) {
                      Values.insert(Values.end(), S, S + N);
                  });
        ASSERT_EQ(Values.size(), N * 20);
        AccuracyJudge Judge(F, R.X0, P.System.Initial, P.Points);
        std::vector<ValueAccuracy> Estimated(N);
        for (std::size_t K = 0; K < 20; ++K)
            Judge.Judge(K, Values.data() + K * N, Estimated.data());
        const Extended* AtTwenty = Values.data() + 19 * N;
        for (std::size_t C = 0; C < N; ++C) {
            // Where the reference cannot tell the run's error from its own (the columns print
            // "?"), there is no estimate to compare with.
            if (!Estimated[C].Reliable) {
                Unjudged += " " + P.Name + ":" + P.System.Names[C];
                continue;
            }
            ++Judged;
            EXPECT_GE(ProvenDigits(AtTwenty[C], Last[C]), Estimated[C].Digits - 3)
                << P.System.Names[C] << ": " << AtTwenty[C] << " in [" << Last[C].Lo << ", "
                << Last[C].Hi << "]";
        }
    }
    // Nearly all of them have an estimate (of the 67, B2's v, B4's w and C1's y1 have not).
    EXPECT_GE(Judged, 60) << "without an estimate:" << Unjudged;
    RecordProperty("without_estimate", Unjudged);
}

}  // namespace
