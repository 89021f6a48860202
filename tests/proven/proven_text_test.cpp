// The proven columns' texts: bounds printed outwards (the decimal of the text beyond the bound,
// told by converting it back), the digits a box proves, and the initial values enclosed from
// the text's expressions.
#include <gtest/gtest.h>

#include <vector>

#include "ProvenStart.h"
#include "ProvenText.h"
#include "SystemText.h"
#include "TextToReal.h"

namespace {

TEST(ProvenText, BoundsArePrintedOutwards) {
    const Extended Values[] = {Extended(1) / 3,
                               -Extended(2) / 3,
                               Extended(1E-30L),
                               12345.5L,
                               Extended(-7),
                               Extended(2.5E300L),
                               0.1L};
    for (const Extended V : Values) {
        const std::string Down = OutwardText(V, false), Up = OutwardText(V, true);
        EXPECT_LT(TextToReal(Down, '.'), V) << Down;
        EXPECT_GT(TextToReal(Up, '.'), V) << Up;
        // No further out than the printed digits need.
        EXPECT_LT(TextToReal(Up, '.') - TextToReal(Down, '.'), Abs(V) * Extended(1E-13L)) << V;
    }
    EXPECT_EQ(OutwardText(0, false), "0");
    EXPECT_EQ(OutwardText(0, true), "0");
}

TEST(ProvenText, DigitsProvenAreThoseTheFartherEndLeavesOfThePrintedValue) {
    // 1.23456789 printed: its k-th digit holds for an error up to 5E-k.
    const Extended V = 1.23456789L;
    EXPECT_EQ(ProvenDigits(V, {V - Extended(1E-9L), V + Extended(1E-9L)}), 9);
    EXPECT_EQ(ProvenDigits(V, {V - Extended(1E-5L), V}), 5);
    EXPECT_EQ(ProvenDigits(V, {V, V + Extended(6E-5L)}), 4);
    EXPECT_EQ(ProvenDigits(V, {V, V}), 15);
    EXPECT_EQ(ProvenDigits(0, Interval(0)), 15);
    EXPECT_EQ(ProvenDigits(0, {0, Extended(1E-4000L)}), 0);
    // A value outside its box: the farther end decides.
    EXPECT_EQ(ProvenDigits(V, {V + Extended(1E-3L), V + Extended(6E-3L)}), 2);
    EXPECT_EQ(ProvenDigits(V, Interval::Nothing()), 0);
}

TEST(ProvenStart, InitialValuesAreTheTextsExactDecimalsEnclosed) {
    const TypedSystem S = ReadSystem(
        "a' = a\nb' = b\nc' = c\nd' = d\na(0) = 0.1\nb(0) = 1/3 + exp(1)\nc(0) = 2\nd(0) = pi\n");
    const std::vector<Interval> Y0 = EncloseInitialValues(S);
    ASSERT_EQ(Y0.size(), 4u);
    // 0.1 lies strictly between two extended reals; the enclosure holds both neighbours of it.
    EXPECT_LT(Y0[0].Lo, TextToReal("0.1", '.'));
    EXPECT_GT(Y0[0].Hi, TextToReal("0.1", '.'));
    EXPECT_LE(Y0[0].Width(), Extended(3E-20L));
    EXPECT_TRUE(Y0[1].Contains(S.Initial[1]));
    EXPECT_LT(Y0[1].Width(), Extended(3E-18L));
    EXPECT_TRUE(Y0[2].Contains(2));
    EXPECT_TRUE(Y0[3].Contains(S.Initial[3]));
    EXPECT_LT(Y0[3].Lo, Y0[3].Hi);
}

// A decimal that is an extended real itself is a point, its digits all proven; one that is not
// lies strictly inside its enclosure. Named constants count as what they stand for.
TEST(ProvenStart, ExactDecimalsArePointsAndOthersAreEnclosedStrictly) {
    struct Case {
        const char* Text;
        bool Exact;
    };
    const Case Cases[] = {
        {"0", true},
        {"0.0", true},
        {"2", true},
        {"0.5", true},
        {"-0.5", true},
        {"0,25", true},
        {"1E3", true},
        {"2.5E-1", true},
        {"0.000244140625", true},         // 2^-12
        {"18446744073709551615", false},  // 2^64 - 1: 20 digits, taken as rounded (safe)
        {"9223372036854775809", true},    // 2^63 + 1, 19 digits
        {"36893488147419103233", false},  // 2^65 + 1 needs 66 bits
        {"1E27", true},                   // 5^27 < 2^64
        {"1E28", false},                  // 5^28 > 2^64
        {"0.1", false},
        {"1.5E-3", false},
        {"1/4", true},
        {"1/3", false},
        {"mu", true},
        {"mu/3", false},
        {"pi", false},
    };
    for (const Case& C : Cases) {
        const TypedSystem S = ReadSystem(std::string("mu = 2\ny' = mu*y\ny(0) = ") + C.Text + "\n");
        const std::vector<Interval> Y0 = EncloseInitialValues(S);
        ASSERT_EQ(Y0.size(), 1u) << C.Text;
        const Extended V = S.Initial[0];
        if (C.Exact) {
            EXPECT_EQ(Y0[0].Lo, V) << C.Text;
            EXPECT_EQ(Y0[0].Hi, V) << C.Text;
            EXPECT_EQ(ProvenDigits(V, Y0[0]), 15) << C.Text;
        } else {
            // A decimal lies strictly between its two neighbours; a quotient's bounds are its
            // two roundings, one of them the run's value.
            EXPECT_LT(Y0[0].Lo, Y0[0].Hi) << C.Text;
            EXPECT_TRUE(Y0[0].Contains(V)) << C.Text;
        }
    }
}

// A point box at a rest state: every coefficient of the series is 0, which suggests no step
// length at all; the steps the a-priori test shortens carry the run on to the last point.
TEST(ProvenStart, APointBoxAtRestGoesOnToTheLastPoint) {
    const TypedSystem S = ReadSystem("y' = 50*(y - 1)\ny(0) = 1\nto = 0.5\nevery = 0.25\n");
    ASSERT_EQ(EncloseInitialValues(S)[0].Width(), 0);
    const ProvenSolution R = SolveProvenSystem(S, OutputPoints(SettingsOf(S)));
    EXPECT_EQ(R.Stop, ProvenStop::None);
    ASSERT_EQ(R.Boxes.size(), 2u);
    for (const auto& Box : R.Boxes) {
        EXPECT_TRUE(Box[0].Contains(1));
        EXPECT_LT(Box[0].Width(), Extended(1E-6L));
    }
}

// A named constant is enclosed from its own expression: one that cancels keeps the width of
// what it is made of, however small its rounded value.
TEST(ProvenStart, NamedConstantsAreEnclosedFromTheirExpressions) {
    const TypedSystem S = ReadSystem(
        "big = 1E20\nk = big + 1 - big\nhalf = 1/2\nthird = 1/3\ny' = k + half + third\n"
        "y(0) = 0\n");
    const std::vector<Interval> Named = EncloseNamedConstants(S);
    ASSERT_EQ(Named.size(), 4u);
    EXPECT_EQ(Named[0].Lo, Extended(1E20L));
    EXPECT_EQ(Named[0].Hi, Extended(1E20L));
    // 1E20 + 1 is not an extended real: the sum's enclosure spans a place of 1E20 (8), and the
    // true 1 lies in it although the value the run uses is 0.
    EXPECT_TRUE(Named[1].Contains(1));
    EXPECT_TRUE(Named[1].Contains(0));
    EXPECT_EQ(Named[2].Lo, Extended(0.5L));
    EXPECT_EQ(Named[2].Hi, Extended(0.5L));
    EXPECT_LT(Named[3].Lo, Named[3].Hi);
    // Proving with it says from where nothing is proven rather than claim digits.
    const ProvenSolution R = SolveProvenSystem(S, {1});
    EXPECT_EQ(R.Stop, ProvenStop::TooWide);
    EXPECT_TRUE(R.Boxes.empty());
}

// The proof hears its x after every step, x0 to the last point whichever way it runs, and a
// throw from the poll ends it there.
TEST(ProvenStart, ThePollHearsEachStepAndCanEndTheRun) {
    struct Stop {};
    for (const char* Text : {"y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 8\n",
                             "y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = -8\n"}) {
        const TypedSystem S = ReadSystem(Text);
        const std::vector<Extended> Points = OutputPoints(SettingsOf(S));
        const Extended Sign = Points.back() > 0 ? 1 : -1;
        std::vector<Extended> Heard;
        const ProvenSolution R =
            SolveProvenSystem(S, Points, {}, [&](Extended X) { Heard.push_back(X); });
        ASSERT_EQ(R.Stop, ProvenStop::None) << Text;
        ASSERT_EQ(Heard.size(), R.Steps) << Text;
        ASSERT_GT(Heard.size(), 4u) << Text;
        for (std::size_t K = 0; K < Heard.size(); ++K)
            EXPECT_GT(Heard[K] * Sign, (K ? Heard[K - 1] : Extended(0)) * Sign) << Text;
        EXPECT_EQ(Heard.back(), Points.back()) << Text;

        std::size_t Calls = 0;
        EXPECT_THROW(SolveProvenSystem(S, Points, {},
                                       [&](Extended) {
                                           if (++Calls == 3) throw Stop{};
                                       }),
                     Stop)
            << Text;
        EXPECT_EQ(Calls, 3u) << Text;
    }
}

}  // namespace
