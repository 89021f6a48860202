// The Taylor-series reference run: within its own spread of exact solutions, stopping where it
// cannot go on, and the same bits on every path (the software type, other processors, the web
// build run these tests too).
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Elementary.h"
#include "ExtendedFingerprint.h"
#include "SystemText.h"
#include "TaylorRun.h"
#include "TaylorSeries.h"
#include "TaylorTape.h"

namespace {

TaylorTape TapeOf(const TypedSystem& S) {
    std::optional<TaylorTape> Tape = TaylorTape::Of(S.RightSides);
    EXPECT_TRUE(Tape.has_value());
    return std::move(*Tape);
}

std::string SystemFile(const char* Name) {
    std::ifstream In(std::string(QUORVANE_SYSTEMS_DIR) + "/" + Name);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Exact solutions at every output point, through the runtime's correctly rounded functions:
// the tight run is within its spread against the looser one (what the judge relies on), and
// within some units of the tolerance of the truth.
struct ExactCase {
    const char* Text;
    Extended To, Every;
    std::vector<Extended> (*Solution)(Extended X);
};

const ExactCase ExactCases[] = {
    {"y' = z\nz' = -y\ny(0) = 0\nz(0) = 1", 20, 1,
     [](Extended X) {
         return std::vector<Extended>{RoundedSin(X), RoundedCos(X)};
     }},
    {"y' = -2*x*y\ny(0) = 1", 3, Extended(0.25L),
     [](Extended X) { return std::vector<Extended>{RoundedExp(-(X * X))}; }},
    {"y' = y\ny(0) = 1", 10, 1, [](Extended X) { return std::vector<Extended>{RoundedExp(X)}; }},
    {"y' = y*y\ny(0) = 1", Extended(0.875L), Extended(0.125L),
     [](Extended X) { return std::vector<Extended>{Extended(1) / (Extended(1) - X)}; }},
    {"y' = 1 / (2*y)\ny(0) = 1", 8, 1,
     [](Extended X) { return std::vector<Extended>{Sqrt(Extended(1) + X)}; }},
    {"y' = atan(x) + tanh(x) - sinh(x)/cosh(x) + 1/(1 + x^2)*0\ny(0) = 0", 4, 1,
     [](Extended X) {
         // the integral of atan: x atan x - ln(1 + x^2) / 2
         return std::vector<Extended>{X * RoundedAtan(X) -
                                      RoundedLn(Extended(1) + X * X) / Extended(2)};
     }},
};

TEST(TaylorRun, WithinItsSpreadOfExactSolutions) {
    for (const ExactCase& Case : ExactCases) {
        SCOPED_TRACE(Case.Text);
        const TypedSystem S = ReadSystem(Case.Text);
        const TaylorTape Tape = TapeOf(S);
        TaylorRun Tight(Tape, S.X0, S.Initial, 15, 100'000),
            Loose(Tape, S.X0, S.Initial, 13, 100'000);
        for (Extended X = S.X0 + Case.Every; !(X > Case.To); X = X + Case.Every) {
            ASSERT_TRUE(Tight.Advance(X, {}) && Loose.Advance(X, {}));
            const std::vector<Extended> Exact = Case.Solution(X);
            for (std::size_t C = 0; C < Exact.size(); ++C) {
                const Extended Error = Abs(Tight.Values()[C] - Exact[C]);
                const Extended Spread =
                    Abs(Tight.Values()[C] - Loose.Values()[C]) + Tight.Estimates()[C] * Extended(2);
                // The exact value itself is rounded: half a unit of its last place.
                const Extended Rounding = Abs(Exact[C]) * Extended(1e-19L);
                EXPECT_LE(Error, Spread + Rounding) << "x = " << static_cast<double>(X);
                EXPECT_LE(Error, Extended(1e-14L) * (Extended(1) + Abs(Exact[C])))
                    << "x = " << static_cast<double>(X);
            }
        }
    }
}

// A pole ahead, the step budget spent, a target not beyond the point reached: the run stops,
// and stays stopped.
TEST(TaylorRun, StopsWhereItCannotGoOn) {
    const TypedSystem Pole = ReadSystem("y' = y*y\ny(0) = 1");
    const TaylorTape PoleTape = TapeOf(Pole);
    TaylorRun ToPole(PoleTape, 0, {1}, 15, 100'000);
    EXPECT_TRUE(ToPole.Advance(Extended(0.5L), {}));
    EXPECT_FALSE(ToPole.Advance(Extended(1.5L), {}));
    EXPECT_FALSE(ToPole.Advance(2, {}));

    const TypedSystem Decay = ReadSystem("y' = -y\ny(0) = 1");
    const TaylorTape DecayTape = TapeOf(Decay);
    TaylorRun Short(DecayTape, 0, {1}, 15, 3);
    EXPECT_FALSE(Short.Advance(20, {}));
    EXPECT_EQ(Short.Steps(), 3u);
    TaylorRun Back(DecayTape, 0, {1}, 15, 100);
    EXPECT_TRUE(Back.Advance(1, {}));
    EXPECT_FALSE(Back.Advance(1, {}));
    EXPECT_FALSE(Back.Advance(2, {}));

    // ln of a value that turns negative: coefficients that are not finite.
    const TypedSystem Ln = ReadSystem("y' = ln(y)\ny(0) = 0");
    const TaylorTape LnTape = TapeOf(Ln);
    TaylorRun AtZero(LnTape, 0, {0}, 15, 100);
    EXPECT_FALSE(AtZero.Advance(1, {}));
}

// The order follows the tolerance as Jorba and Zou choose it, held to 15 ... 30.
TEST(TaylorRun, OrderFromTheTolerance) {
    const int Digits[] = {3, 12, 13, 15, 17, 20, 27};
    const int Orders[] = {15, 15, 16, 19, 21, 25, 30};
    for (std::size_t I = 0; I < std::size(Digits); ++I)
        EXPECT_EQ(TaylorRun::OrderFor(Digits[I]), Orders[I]) << Digits[I];
}

// Every bit of the coefficients and of a long run, whichever type and processor computes
// them: the Lorenz example over [0, 40] (some 1,300 steps of a chaotic solution, where a
// single bit would grow into every digit) and the built-in system's coefficients to order 30.
TEST(TaylorRun, SameBitsOnEveryPath) {
    const TypedSystem BuiltIn = ReadSystem(SystemFile("builtin.txt"));
    const TaylorTape Tape = TapeOf(BuiltIn);
    TaylorSeries<Extended> Series(Tape, 30);
    std::vector<Extended> C(3 * 31);
    Series.Coefficients(BuiltIn.X0, BuiltIn.Initial.data(), 30, C.data());
    Fingerprint Coefficients;
    for (const Extended V : C) Coefficients.Add(V);
    EXPECT_EQ(Coefficients.Text(), "0ca57f9bd271f396");

    const TypedSystem Lorenz = ReadSystem(SystemFile("lorenz.txt"));
    const TaylorTape LorenzTape = TapeOf(Lorenz);
    TaylorRun Run(LorenzTape, Lorenz.X0, Lorenz.Initial, 17, 100'000);
    Fingerprint Values;
    for (int X = 1; X <= 40; ++X) {
        ASSERT_TRUE(Run.Advance(X, {}));
        for (const Extended V : Run.Values()) Values.Add(V);
        for (const Extended V : Run.Estimates()) Values.Add(V);
    }
    EXPECT_EQ(Values.Text(), "903a7154475d7402");
    EXPECT_EQ(Run.Steps(), 1321u);
}

}  // namespace
