// Needs MPFR for its exact solutions: not in the cross builds.
#if QUORVANE_HAVE_MPFR
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GoldenValues.h"
#include "Errors.h"
#include "Reference.h"
#include "ReferenceTesting.h"
#include "Unit2.h"

namespace {

std::vector<Extended> Whole(int From, int To) {
    std::vector<Extended> Points;
    for (int X = From; X <= To; ++X) Points.push_back(Extended(X));
    return Points;
}

// The closed-form solution's component C at X, in 256 bits.
using Truth = std::function<Exact(const Exact& X, std::size_t C)>;

struct ClosedForm {
    std::string Name;
    std::shared_ptr<const RightHandSides> System;
    std::vector<Extended> Y0;
    std::vector<Extended> Points;  // from x0 = 0
    Truth Solution;
};

template <class Function>
std::shared_ptr<const RightHandSides> Shared(std::size_t Size, bool ReadsX, Function F) {
    return std::make_shared<HandSystem<Function>>(Size, ReadsX, std::move(F));
}

std::vector<ClosedForm> ClosedForms() {
    return {
        {"decay y' = -y",
         Shared(1, false, [](Extended, const Extended* S, Extended* O) { O[0] = -S[0]; }),
         {1},
         Whole(1, 20),
         [](const Exact& X, std::size_t) {
             Exact R;
             mpfr_neg(R.V, X.V, MPFR_RNDN);
             mpfr_exp(R.V, R.V, MPFR_RNDN);
             return R;
         }},
        // Errors that grow with the solution.
        {"growth y' = y",
         Shared(1, false, [](Extended, const Extended* S, Extended* O) { O[0] = S[0]; }),
         {1},
         Whole(1, 20),
         [](const Exact& X, std::size_t) {
             Exact R;
             mpfr_exp(R.V, X.V, MPFR_RNDN);
             return R;
         }},
        {"oscillator y' = z, z' = -y",
         Shared(2, false,
                [](Extended, const Extended* S, Extended* O) {
                    O[0] = S[1];
                    O[1] = -S[0];
                }),
         {0, 1},
         Whole(1, 101),
         [](const Exact& X, std::size_t C) {
             Exact R;
             if (C == 0)
                 mpfr_sin(R.V, X.V, MPFR_RNDN);
             else
                 mpfr_cos(R.V, X.V, MPFR_RNDN);
             return R;
         }},
        {"y' = x*x - y",
         Shared(1, true, [](Extended X, const Extended* S, Extended* O) { O[0] = X * X - S[0]; }),
         {1},
         Whole(1, 10),
         [](const Exact& X, std::size_t) {  // x^2 - 2x + 2 - e^-x
             Exact R, E;
             mpfr_sqr(R.V, X.V, MPFR_RNDN);
             mpfr_mul_ui(E.V, X.V, 2, MPFR_RNDN);
             mpfr_sub(R.V, R.V, E.V, MPFR_RNDN);
             mpfr_add_ui(R.V, R.V, 2, MPFR_RNDN);
             mpfr_neg(E.V, X.V, MPFR_RNDN);
             mpfr_exp(E.V, E.V, MPFR_RNDN);
             mpfr_sub(R.V, R.V, E.V, MPFR_RNDN);
             return R;
         }},
        // A right-hand side in x alone, where an embedded pair whose error estimate compares
        // stages at the same nodes sees no error at all.
        {"quadrature y' = 1/(1 + x*x)",
         Shared(1, true,
                [](Extended X, const Extended*, Extended* O) {
                    O[0] = Extended(1) / (Extended(1) + X * X);
                }),
         {0},
         Whole(1, 10),
         [](const Exact& X, std::size_t) {
             Exact R;
             mpfr_atan(R.V, X.V, MPFR_RNDN);
             return R;
         }},
    };
}

// The error of the tight run, relative to max(|y|, 1), stays within a few units of its
// tolerance (10^-17 by default, 10^-13 when asked) per unit of x integrated; the spread within
// a few units of the loose tolerance (100 times wider), and it is honest: never below the true
// error of the values it checks.
TEST(ReferenceSolution, ClosedFormsWithinTheTightToleranceAndTheSpreadBoundsTheError) {
    for (const int Digits : {DefaultReferenceToleranceDigits, 13}) {
        const double Tolerance = std::pow(10.0, -Digits);
        for (const ClosedForm& Case : ClosedForms()) {
            SCOPED_TRACE(Case.Name + ", tolerance 1e-" + std::to_string(Digits));
            const ReferenceSolution R = SolveReference(*Case.System, 0, Case.Y0, Case.Points, {},
                                                       DefaultReferenceStepBudget, Digits);
            ASSERT_EQ(R.Reached, Case.Points.size());
            ASSERT_EQ(R.Values.size(), R.Reached);
            ASSERT_EQ(R.Spread.size(), R.Reached);
            for (std::size_t K = 0; K < R.Reached; ++K) {
                const double Length = std::max(1.0, static_cast<double>(Case.Points[K]));
                for (std::size_t C = 0; C < Case.Y0.size(); ++C) {
                    SCOPED_TRACE("x = " + std::to_string(static_cast<double>(Case.Points[K])) +
                                 ", component " + std::to_string(C));
                    const Exact Expected = Case.Solution(Exact(Case.Points[K]), C);
                    const double Error = ScaledError(Exact(R.Values[K][C]), Expected);
                    const double Spread = Scaled(Exact(R.Spread[K][C]), Expected);
                    EXPECT_LE(Error, 4 * Tolerance * Length);
                    EXPECT_LE(Spread, 400 * Tolerance * Length);
                    EXPECT_LE(Error, Spread);
                }
            }
        }
    }
}

const auto BuiltIn = MakeSystem(3, false, [](Extended X, const Extended* S, Extended* O) {
    O[0] = DerivY(X, S[0], S[1], S[2]);
    O[1] = DerivZ(X, S[0], S[1], S[2]);
    O[2] = DerivW(X, S[0], S[1], S[2]);
});
const std::vector<Extended> BuiltInStart = {InitialState.Y, InitialState.Z, InitialState.W};

// The built-in system solved independently: the classical fourth-order Runge-Kutta scheme in
// 256 bits with 4096 steps to x = 1 (its error some 1e-15).
std::vector<Exact> BuiltInAtOneByMpfr() {
    constexpr int Steps = 4096;
    auto Derivs = [](const std::vector<Exact>& S) {
        Exact Y2, Z2, W2, M, T;
        std::vector<Exact> D(3);
        mpfr_sub_d(M.V, S[2].V, 0.5, MPFR_RNDN);  // w - 0.5
        mpfr_mul(T.V, M.V, S[0].V, MPFR_RNDN);
        mpfr_sub(D[0].V, T.V, S[1].V, MPFR_RNDN);
        mpfr_mul(T.V, M.V, S[1].V, MPFR_RNDN);
        mpfr_add(D[1].V, T.V, S[0].V, MPFR_RNDN);
        mpfr_sqr(Y2.V, S[0].V, MPFR_RNDN);
        mpfr_sqr(Z2.V, S[1].V, MPFR_RNDN);
        mpfr_sqr(W2.V, S[2].V, MPFR_RNDN);
        mpfr_add(T.V, Y2.V, Z2.V, MPFR_RNDN);
        mpfr_add(T.V, T.V, W2.V, MPFR_RNDN);
        mpfr_sub(D[2].V, S[2].V, T.V, MPFR_RNDN);
        return D;
    };
    // The exact decimal initial values, not their extended roundings: the reference starts
    // from the latter, which differ by 1e-20 and change nothing at 1e-13.
    std::vector<Exact> S(3);
    mpfr_set_str(S[0].V, "0.2676", 10, MPFR_RNDN);
    mpfr_set_str(S[1].V, "0.1442", 10, MPFR_RNDN);
    mpfr_set_str(S[2].V, "0.5591", 10, MPFR_RNDN);
    Exact H;
    mpfr_set_ui(H.V, 1, MPFR_RNDN);
    mpfr_div_ui(H.V, H.V, Steps, MPFR_RNDN);
    auto Along = [&](const std::vector<Exact>& From, const std::vector<Exact>& D, double F) {
        std::vector<Exact> R(3);
        for (int C = 0; C < 3; ++C) {
            mpfr_mul(R[C].V, D[C].V, H.V, MPFR_RNDN);
            mpfr_mul_d(R[C].V, R[C].V, F, MPFR_RNDN);
            mpfr_add(R[C].V, R[C].V, From[C].V, MPFR_RNDN);
        }
        return R;
    };
    for (int I = 0; I < Steps; ++I) {
        const auto K1 = Derivs(S);
        const auto K2 = Derivs(Along(S, K1, 0.5));
        const auto K3 = Derivs(Along(S, K2, 0.5));
        const auto K4 = Derivs(Along(S, K3, 1));
        for (int C = 0; C < 3; ++C) {
            Exact Sum;
            mpfr_add(Sum.V, K2[C].V, K3[C].V, MPFR_RNDN);
            mpfr_mul_ui(Sum.V, Sum.V, 2, MPFR_RNDN);
            mpfr_add(Sum.V, Sum.V, K1[C].V, MPFR_RNDN);
            mpfr_add(Sum.V, Sum.V, K4[C].V, MPFR_RNDN);
            mpfr_mul(Sum.V, Sum.V, H.V, MPFR_RNDN);
            mpfr_div_ui(Sum.V, Sum.V, 6, MPFR_RNDN);
            mpfr_add(S[C].V, S[C].V, Sum.V, MPFR_RNDN);
        }
    }
    return S;
}

// The true solution of the program's own system, where the method's printed digits fall short:
// its values at x = 1 lie 1.1e-4 away at most, its z(101), 0,394967156106326, near 0,46310.
TEST(ReferenceSolution, BuiltInSystemAgainstAnIndependentSolutionAndTheMethodsDigits) {
    const ReferenceSolution R = SolveReference(BuiltIn, 0, BuiltInStart, Whole(1, 101));
    ASSERT_EQ(R.Reached, 101u);
    const std::vector<Exact> AtOne = BuiltInAtOneByMpfr();
    // The method's printed values at x = 1, the golden row of the main window's run.
    std::vector<long double> MethodAtOne;
    for (int I = 1; I <= 3; ++I)
        MethodAtOne.push_back(std::strtold(WithPoint(GoldenField("go.row.1", I)).c_str(), nullptr));
    long double Farthest = 0;
    for (std::size_t C = 0; C < 3; ++C) {
        EXPECT_LT(ScaledError(Exact(R.Values[0][C]), AtOne[C]), 1e-13);
        EXPECT_LT(static_cast<long double>(R.Spread[0][C]), 4e-15L);
        Farthest = std::max(Farthest,
                            std::fabs(static_cast<long double>(R.Values[0][C]) - MethodAtOne[C]));
    }
    EXPECT_NEAR(Farthest, 1.1e-4L, 0.1e-4L);
    EXPECT_NEAR(static_cast<long double>(R.Values[100][1]), 0.46310L, 1e-5L);
}

std::string Bits(Extended V) {
    unsigned char B[10];
    std::memcpy(B, &V, sizeof B);
    char Text[21];
    for (int I = 0; I < 10; ++I) std::snprintf(Text + 2 * I, 3, "%02X", B[9 - I]);
    return Text;
}

// The same bits with the unit and with the software real: every step the same sums of the same
// rounded products, the step sizes chosen without the platform's functions.
TEST(ReferenceSolution, BuiltInSystemGivesTheSameBitsEverywhere) {
    const ReferenceSolution R = SolveReference(BuiltIn, 0, BuiltInStart, Whole(1, 10));
    ASSERT_EQ(R.Reached, 10u);
    // y, z, w at x = 10 and their spreads, sign and exponent first.
    const std::vector<std::pair<std::string, std::string>> Expected = {
        {"BFFC98203309179E420D", "3FCED4EACFB7B7B7B7B8"},
        {"BFFD8ACBCC8C855C5BCC", "3FCEF1C691C2C2C2C2C2"},
        {"3FFE97A40301D67896F4", "3FD1AFBCD91919191919"}};
    for (std::size_t C = 0; C < 3; ++C) {
        EXPECT_EQ(Bits(R.Values[9][C]), Expected[C].first) << "component " << C;
        EXPECT_EQ(Bits(R.Spread[9][C]), Expected[C].second) << "component " << C;
    }
}

// A run stops where the solution cannot be followed (a pole, a blow-up, a value that is not a
// number from the start); the points before it keep their values.
TEST(ReferenceSolution, StopsAtAFaultWithThePointsBefore) {
    const auto Pole = MakeSystem(1, true, [](Extended X, const Extended*, Extended* O) {
        O[0] = Extended(1) / (Extended(1) - X);
    });
    const auto BlowUp =
        MakeSystem(1, false, [](Extended, const Extended* S, Extended* O) { O[0] = S[0] * S[0]; });
    const auto NotANumber = MakeSystem(1, false, [](Extended, const Extended* S, Extended* O) {
        O[0] = (S[0] - S[0]) / (S[0] - S[0]);
    });
    struct Case {
        const char* Name;
        const RightHandSides* System;
        Extended Start;
        std::size_t Reached;
        long double AtFirst;  // the true value at x = 0.5
    };
    const Case Cases[] = {{"y' = 1/(1 - x)", &Pole, 0, 1, 0.693147180559945309417L},  // -ln(1 - x)
                          {"y' = y*y", &BlowUp, 1, 1, 2.0L},                          // 1/(1 - x)
                          {"y' = 0/0", &NotANumber, 1, 0, 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const ReferenceSolution R = SolveReference(*C.System, 0, {C.Start}, {0.5L, 1.5L});
        EXPECT_EQ(R.Reached, C.Reached);
        EXPECT_EQ(R.Values.size(), C.Reached);
        EXPECT_EQ(R.Spread.size(), C.Reached);
        if (C.Reached > 0) {
            EXPECT_LE(std::fabs(static_cast<long double>(R.Values[0][0]) - C.AtFirst), 1e-15L);
        }
    }
}

// The budget of trial steps cuts the run short, with the values it reached unchanged; points
// that do not increase end it too.
TEST(ReferenceSolution, StopsAtTheBudgetAndAtPointsOutOfOrder) {
    const auto Decay =
        MakeSystem(1, false, [](Extended, const Extended* S, Extended* O) { O[0] = -S[0]; });
    const ReferenceSolution Full = SolveReference(Decay, 0, {1}, Whole(1, 20));
    const ReferenceSolution Short = SolveReference(Decay, 0, {1}, Whole(1, 20), {}, 40);
    ASSERT_EQ(Full.Reached, 20u);
    EXPECT_GT(Short.Reached, 0u);
    EXPECT_LT(Short.Reached, 20u);
    for (std::size_t K = 0; K < Short.Reached; ++K) EXPECT_EQ(Short.Values[K], Full.Values[K]);

    EXPECT_EQ(SolveReference(Decay, 0, {1}, {1, 2, 2, 3}).Reached, 2u);
    EXPECT_EQ(SolveReference(Decay, 0, {1}, {0, 1}).Reached, 0u);
}

// Poll is called during a run, and what it throws ends the run.
TEST(ReferenceSolution, PollCanCancel) {
    int Polls = 0;
    const ReferenceSolution R =
        SolveReference(BuiltIn, 0, BuiltInStart, Whole(1, 101), [&Polls] { ++Polls; });
    EXPECT_EQ(R.Reached, 101u);
    EXPECT_GT(Polls, 2);
    int Left = 2;
    EXPECT_THROW(SolveReference(BuiltIn, 0, BuiltInStart, Whole(1, 101),
                                [&Left] {
                                    if (--Left == 0) throw EAbort();
                                }),
                 EAbort);
}

}  // namespace

#endif  // QUORVANE_HAVE_MPFR
