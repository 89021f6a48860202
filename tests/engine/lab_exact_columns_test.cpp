// The exact solution's columns of the examples that carry one, against MPFR: each cell the
// correctly rounded value of the written formula at the point, and |value - exact| beside it.
// Built where MPFR is (not in the cross builds).
#if QUORVANE_HAVE_MPFR
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "MpfrOracle.h"
#include "OwnRun.h"
#include "RealToText.h"
#include "SystemTableText.h"
#include "SystemText.h"

namespace {

std::vector<std::string> Fields(const std::string& Row) {
    std::vector<std::string> F(1);
    for (const char C : Row.substr(0, Row.size() - 1))
        if (C == ';')
            F.emplace_back();
        else
            F.back() += C;
    return F;
}

struct ExampleCase {
    const char* File;
    // The exact solution of each variable at x, by MPFR (the formula's operations as written).
    std::vector<Extended> (*Exact)(Extended X);
};

TEST(ExactColumns, OfTheExamplesAreTheFormulasCorrectlyRounded) {
    SetDecimalSeparator('.');
    const ExampleCase Cases[] = {
        {"harmonic.txt",
         [](Extended X) {
             return std::vector<Extended>{MpfrRounded(mpfr_sin, X), MpfrRounded(mpfr_cos, X)};
         }},
        {"gauss.txt",
         [](Extended X) { return std::vector<Extended>{MpfrRounded(mpfr_exp, -(X * X))}; }},
    };
    for (const ExampleCase& C : Cases) {
        SCOPED_TRACE(C.File);
        std::ifstream In(std::string(QUORVANE_SYSTEMS_DIR) + "/" + C.File);
        std::ostringstream Text;
        Text << In.rdbuf();
        OwnPlan Plan;
        Plan.System = ReadSystem(Text.str());
        Plan.Settings = SettingsOf(Plan.System);
        Plan.Points = OutputPoints(Plan.Settings);
        const std::size_t N = Plan.System.Names.size();
        ASSERT_EQ(Plan.System.ExactOf.size(), N);
        const std::vector<std::string> Header =
            Fields(OwnTableHeader(Plan.System, SystemTableColumns{true, true}));
        ASSERT_EQ(Header.size(), 1 + 5 * N + 6);  // x, 5 a variable, 6 of the stats
        EXPECT_EQ(Header[3 * N + 1], "exact_" + Plan.System.Names[0]);
        EXPECT_EQ(Header[4 * N + 1], "true_err_" + Plan.System.Names[0]);
        std::size_t Rows = 0;
        PassWatch Watch;
        RunOwnPlan(Plan, Watch, [&](const OwnRow& Row) {
            ++Rows;
            const std::vector<std::string> F = Fields(OwnRowText(Row, N));
            ASSERT_EQ(F.size(), Header.size());
            const std::vector<Extended> Exact = C.Exact(Row.X);
            for (std::size_t V = 0; V < N; ++V) {
                EXPECT_EQ(F[3 * N + 1 + V], RealToText(Exact[V])) << RealToText(Row.X);
                EXPECT_EQ(F[4 * N + 1 + V], TrueErrorText(Abs(Row.Values[V] - Exact[V])));
            }
        });
        EXPECT_EQ(Rows, Plan.Points.size() + 1);
    }
}

}  // namespace

#endif  // QUORVANE_HAVE_MPFR
