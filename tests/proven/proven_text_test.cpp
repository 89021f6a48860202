// The proven columns' texts: bounds printed outwards (the decimal of the text beyond the bound,
// told by converting it back), the digits a box proves, and the initial values enclosed from
// the text's expressions.
#include <gtest/gtest.h>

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

}  // namespace
