// The validated integrator against exact solutions: every box at every output point must hold
// the exact solution (its closed form in MPFR at 256 bits, compared with the bounds exactly)
// and be narrow, and a run that cannot go on must say where it stopped.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <functional>
#include <string>

#include "Elementary.h"
#include "ProvenSolve.h"
#include "ProvenStart.h"
#include "SystemText.h"
#include "TaylorTape.h"

namespace {

struct ProvenRun {
    ProvenSolution Solution;
    std::vector<Extended> Points;
};

ProvenRun Solve(const std::string& Text, const ProvenSettings& Settings = {}) {
    const TypedSystem System = ReadSystem(Text);
    const std::optional<TaylorTape> Tape = TaylorTape::Of(System.RightSides);
    EXPECT_TRUE(Tape.has_value());
    std::vector<Interval> Y0;
    for (const Extended V : System.Initial) Y0.push_back(Interval::AroundNearest(V));
    ProvenRun R;
    R.Points = OutputPoints(SettingsOf(System));
    R.Solution = SolveProven(*Tape, System.X0, Y0, R.Points, Settings);
    return R;
}

// The run as the program makes it: the text's constants and initial values enclosed from their
// expressions (ProvenStart.h), forwards or backwards.
ProvenRun SolveAsTyped(const std::string& Text) {
    const TypedSystem System = ReadSystem(Text);
    ProvenRun R;
    R.Points = OutputPoints(SettingsOf(System));
    R.Solution = SolveProvenSystem(System, R.Points);
    return R;
}

// The closed form of a variable at x, in MPFR at 256 bits (far below any box's width).
using ClosedForm = std::function<void(mpfr_t Out, mpfr_t X, std::size_t Variable)>;

// Whether the true value lies within the box: the bounds are exact in the host's long double.
bool Holds(const Interval& Box, long double X, std::size_t Variable, const ClosedForm& Exact) {
    mpfr_t V, At;
    mpfr_init2(V, 256);
    mpfr_init2(At, 256);
    mpfr_set_ld(At, X, MPFR_RNDN);
    Exact(V, At, Variable);
    const bool Inside = mpfr_cmp_ld(V, static_cast<long double>(Box.Lo)) >= 0 &&
                        mpfr_cmp_ld(V, static_cast<long double>(Box.Hi)) <= 0;
    mpfr_clear(V);
    mpfr_clear(At);
    return Inside;
}

void SinOrCos(mpfr_t Out, mpfr_t X, std::size_t Variable) {
    if (Variable == 0)
        mpfr_sin(Out, X, MPFR_RNDN);
    else
        mpfr_cos(Out, X, MPFR_RNDN);
}

// Kepler's orbit of eccentricity Eccentricity (exact decimal text): the position and velocity
// through Kepler's equation E - e sin E = x, solved by Newton's iteration at 256 bits.
ClosedForm Kepler(const char* Eccentricity) {
    return [Eccentricity](mpfr_t Out, mpfr_t X, std::size_t Variable) {
        mpfr_t E, A, S, C, D, Root;
        for (mpfr_ptr V : {E, A, S, C, D, Root}) mpfr_init2(V, 256);
        mpfr_set_str(E, Eccentricity, 10, MPFR_RNDN);
        mpfr_set(A, X, MPFR_RNDN);  // the eccentric anomaly, from x
        for (int K = 0; K < 80; ++K) {
            mpfr_sin_cos(S, C, A, MPFR_RNDN);
            mpfr_mul(D, E, S, MPFR_RNDN);  // f = A - e sin A - x
            mpfr_sub(D, A, D, MPFR_RNDN);
            mpfr_sub(D, D, X, MPFR_RNDN);
            mpfr_mul(C, E, C, MPFR_RNDN);  // f' = 1 - e cos A
            mpfr_ui_sub(C, 1, C, MPFR_RNDN);
            mpfr_div(D, D, C, MPFR_RNDN);
            mpfr_sub(A, A, D, MPFR_RNDN);
        }
        mpfr_sin_cos(S, C, A, MPFR_RNDN);
        mpfr_sqr(Root, E, MPFR_RNDN);  // sqrt(1 - e^2)
        mpfr_ui_sub(Root, 1, Root, MPFR_RNDN);
        mpfr_sqrt(Root, Root, MPFR_RNDN);
        mpfr_mul(D, E, C, MPFR_RNDN);  // 1 - e cos E
        mpfr_ui_sub(D, 1, D, MPFR_RNDN);
        switch (Variable) {
            case 0:  // cos E - e
                mpfr_sub(Out, C, E, MPFR_RNDN);
                break;
            case 1:  // sqrt(1 - e^2) sin E
                mpfr_mul(Out, Root, S, MPFR_RNDN);
                break;
            case 2:  // -sin E / (1 - e cos E)
                mpfr_div(Out, S, D, MPFR_RNDN);
                mpfr_neg(Out, Out, MPFR_RNDN);
                break;
            default:  // sqrt(1 - e^2) cos E / (1 - e cos E)
                mpfr_mul(Out, Root, C, MPFR_RNDN);
                mpfr_div(Out, Out, D, MPFR_RNDN);
                break;
        }
        for (mpfr_ptr V : {E, A, S, C, D, Root}) mpfr_clear(V);
    };
}

std::string KeplerText(const std::string& E) {
    return "p' = u\nq' = v\nu' = -p/((p^2 + q^2)*sqrt(p^2 + q^2))\n"
           "v' = -q/((p^2 + q^2)*sqrt(p^2 + q^2))\np(0) = 1 - " +
           E + "\nq(0) = 0\nu(0) = 0\nv(0) = sqrt((1 + " + E + ")/(1 - " + E + "))\nto = 20\n";
}

struct ExactCase {
    const char* Name;
    std::string Text;
    ClosedForm Exact;
    long double MaxWidth;  // at every point
};

TEST(ProvenSolve, EveryBoxHoldsTheExactSolutionAndIsNarrow) {
    const ExactCase Cases[] = {
        {"harmonic oscillator", "y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 20\nevery = 0.5\n",
         SinOrCos, 1E-15L},
        {"y' = -2xy", "y' = -2*x*y\ny(0) = 1\nto = 5\nevery = 0.25\n",
         [](mpfr_t Out, mpfr_t X, std::size_t) {
             mpfr_sqr(Out, X, MPFR_RNDN);
             mpfr_neg(Out, Out, MPFR_RNDN);
             mpfr_exp(Out, Out, MPFR_RNDN);
         },
         1E-17L},
        {"linear chain", "a' = -a\nb' = a - b\nc' = b - c\na(0) = 1\nb(0) = 0\nc(0) = 0\nto = 20\n",
         [](mpfr_t Out, mpfr_t X, std::size_t C) {
             mpfr_neg(Out, X, MPFR_RNDN);
             mpfr_exp(Out, Out, MPFR_RNDN);  // e^-x, times x^C / C!
             for (std::size_t K = 1; K <= C; ++K) {
                 mpfr_mul(Out, Out, X, MPFR_RNDN);
                 mpfr_div_ui(Out, Out, K, MPFR_RNDN);
             }
         },
         1E-17L},
        {"growth of a tenth", "y' = 0.1*y\ny(0) = 3\nto = 10\n",
         [](mpfr_t Out, mpfr_t X, std::size_t) {
             mpfr_div_ui(Out, X, 10, MPFR_RNDN);
             mpfr_exp(Out, Out, MPFR_RNDN);
             mpfr_mul_ui(Out, Out, 3, MPFR_RNDN);
         },
         1E-15L},
        // Kepler's orbits of the DETEST problems D1, D3 and D5, the initial velocity an
        // expression of the eccentricity.
        {"Kepler e = 0.1", KeplerText("0.1"), Kepler("0.1"), 1E-13L},
        {"Kepler e = 0.5", KeplerText("0.5"), Kepler("0.5"), 1E-12L},
        {"Kepler e = 0.9", KeplerText("0.9"), Kepler("0.9"), 5E-12L},
    };
    // The a-priori box of the first order, the default's and of the polynomial's own order.
    for (const int Enclosure : {1, ProvenSettings{}.EnclosureOrder, ProvenSettings{}.Order}) {
        ProvenSettings Settings;
        Settings.EnclosureOrder = Enclosure;
        for (const ExactCase& C : Cases) {
            const ProvenRun R = Solve(C.Text, Settings);
            const std::string Name =
                C.Name + (" (a-priori order " + std::to_string(Enclosure) + ")");
            ASSERT_EQ(R.Solution.Stop, ProvenStop::None) << Name << " at " << R.Solution.LostFrom;
            ASSERT_EQ(R.Solution.Boxes.size(), R.Points.size()) << Name;
            for (std::size_t K = 0; K < R.Points.size(); ++K) {
                const long double X = static_cast<long double>(R.Points[K]);
                for (std::size_t V = 0; V < R.Solution.Boxes[K].size(); ++V) {
                    const Interval& B = R.Solution.Boxes[K][V];
                    EXPECT_TRUE(Holds(B, X, V, C.Exact)) << Name << " x=" << X << " var " << V
                                                         << ": [" << B.Lo << ", " << B.Hi << "]";
                    EXPECT_LE(static_cast<long double>(B.Width()), C.MaxWidth)
                        << Name << " x=" << X << " var " << V;
                }
            }
        }
    }
}

}  // namespace

namespace {

// The same oscillator with every bound rounded inwards: the boxes no longer hold the exact
// solution everywhere, so the test above would see a fault of the rounding.
TEST(ProvenSolve, InwardRoundingPutsTheExactSolutionOutsideSomeBox) {
    RoundInwardsForTests = true;
    const ProvenRun R = Solve("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 20\nevery = 0.5\n");
    RoundInwardsForTests = false;
    int Outside = 0;
    for (std::size_t K = 0; K < R.Solution.Boxes.size(); ++K) {
        const long double X = static_cast<long double>(R.Points[K]);
        for (std::size_t V = 0; V < 2; ++V)
            Outside += !Holds(R.Solution.Boxes[K][V], X, V, SinOrCos);
    }
    EXPECT_GT(Outside, 0);
}

// The Lorenz example, whose solutions part exponentially fast, proven to x = 20 with room to
// spare, and the run stopping where its boxes grow too wide, with the points before it kept.
TEST(ProvenSolve, LorenzIsProvenBeyondTwentyAndStopsWhereTheBoxesGrowTooWide) {
    const std::string Lorenz =
        "a' = 10*(b - a)\nb' = a*(28 - c) - b\nc' = a*b - 8/3*c\na(0) = 1\nb(0) = 1\nc(0) = 1\n";
    const ProvenRun Twenty = Solve(Lorenz + "to = 20\n");
    ASSERT_EQ(Twenty.Solution.Stop, ProvenStop::None) << Twenty.Solution.LostFrom;
    for (const Interval& B : Twenty.Solution.Boxes.back())
        EXPECT_LT(static_cast<long double>(B.Width()), 1E-8L);
    ProvenSettings Tight;
    Tight.MaxWidth = 1E-9L;
    const ProvenRun Far = Solve(Lorenz + "to = 40\n", Tight);
    EXPECT_EQ(Far.Solution.Stop, ProvenStop::TooWide);
    EXPECT_GT(Far.Solution.LostFrom, 15);
    EXPECT_LT(Far.Solution.LostFrom, 40);
    ASSERT_FALSE(Far.Solution.Boxes.empty());
    EXPECT_LT(static_cast<long double>(Far.Points[Far.Solution.Boxes.size() - 1]),
              static_cast<long double>(Far.Solution.LostFrom) + 1);
}

// Where no enclosure can be proven: y' = y^2 from 1 blows up at x = 1.
TEST(ProvenSolve, ABlowUpStopsTheRunBeforeIt) {
    // Whatever the a-priori box's order: a box of one that misses the solution lets the run
    // step over the pole.
    for (const int Enclosure : {1, ProvenSettings{}.EnclosureOrder, ProvenSettings{}.Order}) {
        ProvenSettings Settings;
        Settings.EnclosureOrder = Enclosure;
        const ProvenRun R = Solve("y' = y^2\ny(0) = 1\nto = 2\nevery = 0.25\n", Settings);
        EXPECT_NE(R.Solution.Stop, ProvenStop::None) << Enclosure;
        EXPECT_LT(R.Solution.LostFrom, 1) << Enclosure;
        EXPECT_GE(R.Solution.LostFrom, 0.75L) << Enclosure;
        EXPECT_EQ(R.Solution.Boxes.size(), 3u) << Enclosure;
        for (std::size_t K = 0; K < R.Solution.Boxes.size(); ++K) {
            const long double X = static_cast<long double>(R.Points[K]);
            const ClosedForm Pole = [](mpfr_t Out, mpfr_t At, std::size_t) {
                mpfr_ui_sub(Out, 1, At, MPFR_RNDN);
                mpfr_ui_div(Out, 1, Out, MPFR_RNDN);
            };
            EXPECT_TRUE(Holds(R.Solution.Boxes[K][0], X, 0, Pole)) << Enclosure << " " << X;
        }
    }
    // ln outside its domain.
    const ProvenRun Ln = Solve("y' = ln(y)\ny(0) = 0\nto = 1\n");
    EXPECT_EQ(Ln.Solution.Stop, ProvenStop::Undefined);
    EXPECT_TRUE(Ln.Solution.Boxes.empty());
}

// A named constant made of several operations is rounded more than once: the value the run
// uses may lie more than a place from the true one, so taking it as rounded once (within half
// a place, as Solve above takes the tape's constants and the initial values) gives a box that
// misses the true value. Enclosed from its expression, the box holds it.
TEST(ProvenSolve, AConstantOfSeveralOperationsIsEnclosedFromItsExpression) {
    // 2 pi / 3 - 1 computed with pi and 1/3 rounded, then the product: 1.6 places off. As an
    // initial value: x0's box, and the boxes after it, of y = k e^-x.
    {
        const std::string Text =
            "omega = 2*pi\nthird = 1/3\nk = omega*third - 1\ny' = -y\ny(0) = k\nto = 2\n";
        const ClosedForm Decay = [](mpfr_t Out, mpfr_t X, std::size_t) {
            mpfr_const_pi(Out, MPFR_RNDN);
            mpfr_mul_ui(Out, Out, 2, MPFR_RNDN);
            mpfr_div_ui(Out, Out, 3, MPFR_RNDN);
            mpfr_sub_ui(Out, Out, 1, MPFR_RNDN);
            mpfr_t E;
            mpfr_init2(E, 256);
            mpfr_neg(E, X, MPFR_RNDN);
            mpfr_exp(E, E, MPFR_RNDN);
            mpfr_mul(Out, Out, E, MPFR_RNDN);
            mpfr_clear(E);
        };
        const TypedSystem S = ReadSystem(Text);
        EXPECT_FALSE(Holds(Interval::AroundNearest(S.Initial[0]), 0, 0, Decay));
        EXPECT_TRUE(Holds(EncloseInitialValues(S)[0], 0, 0, Decay));
        const ProvenRun New = SolveAsTyped(Text);
        ASSERT_EQ(New.Solution.Boxes.size(), 2u);
        for (std::size_t P = 0; P < 2; ++P)
            EXPECT_TRUE(
                Holds(New.Solution.Boxes[P][0], static_cast<long double>(New.Points[P]), 0, Decay));
    }
    // 1/3000 as the cancelling difference of two rounded values, hundreds of places off, in an
    // equation: y = k x.
    {
        const std::string Text = "k = 1/3 - 0.333\ny' = k\ny(0) = 0\nto = 2\n";
        const ClosedForm Line = [](mpfr_t Out, mpfr_t X, std::size_t) {
            mpfr_div_ui(Out, X, 3000, MPFR_RNDN);
        };
        const ProvenRun Old = Solve(Text), New = SolveAsTyped(Text);
        ASSERT_EQ(Old.Solution.Boxes.size(), 2u);
        ASSERT_EQ(New.Solution.Stop, ProvenStop::None);
        ASSERT_EQ(New.Solution.Boxes.size(), 2u);
        for (std::size_t P = 0; P < 2; ++P) {
            const long double X = static_cast<long double>(New.Points[P]);
            EXPECT_FALSE(Holds(Old.Solution.Boxes[P][0], X, 0, Line)) << X;
            const Interval& Box = New.Solution.Boxes[P][0];
            EXPECT_TRUE(Holds(Box, X, 0, Line)) << X;
            EXPECT_LT(Box.Width(), Extended(1E-15L) * Box.Magnitude()) << X;
        }
    }
}

// Backwards in x the mirrored system is proven: its boxes hold the solution below x0, and
// where it cannot go on, it says from which x (below x0) nothing is proven.
TEST(ProvenSolve, BackwardsEveryBoxHoldsTheExactSolution) {
    const ProvenRun Growth = SolveAsTyped("y' = y\ny(0) = 1\nto = -2\nevery = 0.5\n");
    ASSERT_EQ(Growth.Solution.Stop, ProvenStop::None);
    ASSERT_EQ(Growth.Solution.Boxes.size(), 4u);
    const ClosedForm Exp = [](mpfr_t Out, mpfr_t X, std::size_t) { mpfr_exp(Out, X, MPFR_RNDN); };
    for (std::size_t K = 0; K < 4; ++K) {
        const long double X = static_cast<long double>(Growth.Points[K]);
        EXPECT_EQ(X, -0.5L * static_cast<long double>(K + 1));
        const Interval& Box = Growth.Solution.Boxes[K][0];
        EXPECT_TRUE(Holds(Box, X, 0, Exp)) << X;
        EXPECT_LT(Box.Width(), Extended(1E-17L)) << X;
    }
    // y' = -y^2 from 1: y = 1/(1 + x), a pole at x = -1.
    const ProvenRun Pole = SolveAsTyped("y' = -y^2\ny(0) = 1\nto = -2\nevery = 0.25\n");
    EXPECT_NE(Pole.Solution.Stop, ProvenStop::None);
    EXPECT_GT(Pole.Solution.LostFrom, -1);
    EXPECT_LE(Pole.Solution.LostFrom, -0.75L);
    ASSERT_EQ(Pole.Solution.Boxes.size(), 3u);
    const ClosedForm Reciprocal = [](mpfr_t Out, mpfr_t At, std::size_t) {
        mpfr_add_ui(Out, At, 1, MPFR_RNDN);
        mpfr_ui_div(Out, 1, Out, MPFR_RNDN);
    };
    for (std::size_t K = 0; K < 3; ++K) {
        const long double X = static_cast<long double>(Pole.Points[K]);
        EXPECT_TRUE(Holds(Pole.Solution.Boxes[K][0], X, 0, Reciprocal)) << X;
    }
}

}  // namespace

namespace {

// The a-priori box of a step must hold the solution over the whole step, whatever its order:
// y' = y^2 from y(0) = 1 rises to 1 / (1 - h) over [0, h] (a box missing a little of the top
// leaves the boxes at the points holding the solution still, the remainder being loose), and
// the oscillator turns through its extremes within a step longer than the first order proves.
TEST(ProvenSolve, TheAPrioriBoxOfEveryOrderHoldsTheSolutionOverItsStep) {
    const std::optional<TaylorTape> Pole =
        TaylorTape::Of(ReadSystem("y' = y^2\ny(0) = 1\n").RightSides);
    const std::optional<TaylorTape> Turn =
        TaylorTape::Of(ReadSystem("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\n").RightSides);
    ASSERT_TRUE(Pole && Turn);
    for (const int Enclosure : {1, 2, 4, 26}) {
        ProvenSettings Settings;
        Settings.EnclosureOrder = Enclosure;
        for (const long double H : {0.05L, 0.2L}) {
            std::vector<Interval> B;
            ASSERT_TRUE(AprioriBox(*Pole, 0, {Interval(1)}, H, Settings, B))
                << Enclosure << " " << H;
            EXPECT_LE(B[0].Lo, 1) << Enclosure << " " << H;
            // 1 / (1 - h) rounded down is below the true value: the box must reach beyond it.
            EXPECT_GE(B[0].Hi, 1 / (1 - H)) << Enclosure << " " << H;
        }
        // Over [0, 2]: y = sin x up to 1 at pi/2, z = cos x from 1 down to cos 2.
        if (Enclosure < 4) continue;
        std::vector<Interval> B;
        ASSERT_TRUE(AprioriBox(*Turn, 0, {Interval(0), Interval(1)}, 2, Settings, B)) << Enclosure;
        EXPECT_LE(B[0].Lo, 0) << Enclosure;
        EXPECT_GE(B[0].Hi, 1) << Enclosure;
        EXPECT_LE(B[1].Lo, std::cos(2.0L)) << Enclosure;
        EXPECT_GE(B[1].Hi, 1) << Enclosure;
    }
}

}  // namespace
