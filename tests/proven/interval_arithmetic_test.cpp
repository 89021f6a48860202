// Intervals and the language's functions on them: each result holds the function's value at
// points spread over the argument (to nearest, then widened by nothing: if a bound were not
// outward, the end points would show it), the extrema of the circular functions are found,
// and what lies outside a domain is nothing proven.
#include <gtest/gtest.h>

#include <limits>

#include "Elementary.h"
#include "IntervalFunctions.h"

namespace {

struct FunctionCase {
    const char* Name;
    Interval (*OnInterval)(const Interval&);
    Extended (*AtPoint)(Extended);
    Interval Argument;
};

TEST(IntervalFunctions, HoldTheValueAtEveryPointTried) {
    const FunctionCase Cases[] = {
        {"exp", IntervalExp, RoundedExp, {-3, 2.5L}},
        {"ln", IntervalLn, RoundedLn, {0.25L, 7}},
        {"sqrt", IntervalSqrt, Sqrt, {0, 2}},
        {"sin", IntervalSin, RoundedSin, {-2, 5}},
        {"sin", IntervalSin, RoundedSin, {0.1L, 0.2L}},
        {"cos", IntervalCos, RoundedCos, {-1, 4}},
        {"cos", IntervalCos, RoundedCos, {3.2L, 3.3L}},
        {"tan", IntervalTan, RoundedTan, {-1.5L, 1.5L}},
        {"atan", IntervalAtan, RoundedAtan, {-100, 3}},
        {"sinh", IntervalSinh, RoundedSinh, {-4, 4}},
        {"cosh", IntervalCosh, RoundedCosh, {-1, 3}},
        {"cosh", IntervalCosh, RoundedCosh, {-3, -2}},
        {"tanh", IntervalTanh, RoundedTanh, {-20, 0.5L}},
    };
    for (const FunctionCase& C : Cases) {
        const Interval R = C.OnInterval(C.Argument);
        ASSERT_TRUE(R.Proven()) << C.Name;
        for (int K = 0; K <= 1000; ++K) {
            const Extended X = C.Argument.Lo + (C.Argument.Hi - C.Argument.Lo) * K / 1000;
            if (!C.Argument.Contains(X)) continue;
            EXPECT_TRUE(R.Contains(C.AtPoint(X)))
                << C.Name << "(" << X << ") outside [" << R.Lo << ", " << R.Hi << "]";
        }
    }
}

TEST(IntervalFunctions, FindTheExtremaOfTheCircularFunctionsAndStayNarrowElsewhere) {
    EXPECT_EQ(IntervalSin({1, 2}).Hi, 1);         // pi/2 inside
    EXPECT_EQ(IntervalSin({4, 5}).Lo, -1);        // 3 pi/2 inside
    EXPECT_EQ(IntervalCos({3, 3.3L}).Lo, -1);     // pi inside
    EXPECT_EQ(IntervalCos({-0.5L, 0.5L}).Hi, 1);  // 0 inside
    EXPECT_EQ(IntervalSin({-10, 10}).Lo, -1);
    const Interval Narrow = IntervalSin({0.5L, 0.5L});
    EXPECT_LT(Narrow.Hi - Narrow.Lo, 2E-19L);       // a point: two places
    EXPECT_LT(IntervalSin({0.1L, 0.2L}).Hi, 0.2L);  // increasing there: no extremum added
    // Near a pole and across it.
    EXPECT_TRUE(IntervalTan({1.5L, 1.57L}).Proven());
    EXPECT_FALSE(IntervalTan({1.5L, 1.6L}).Proven());
}

TEST(IntervalFunctions, OutsideTheDomainNothingIsProven) {
    EXPECT_FALSE(IntervalLn({-1, 2}).Proven());
    EXPECT_FALSE(IntervalLn({0, 2}).Proven());
    EXPECT_FALSE(IntervalSqrt({-0.001L, 2}).Proven());
    EXPECT_FALSE((Interval(1) / Interval(-1, 1)).Proven());
    EXPECT_FALSE(IntervalExp({0, 20000}).Proven());  // overflows
    EXPECT_FALSE((IntervalLn({-1, 2}) + Interval(1)).Proven());
}

TEST(IntervalArithmetic, ExactWhereTheResultIsAndOutwardsWhereNot) {
    const Interval Third = Interval(1) / Interval(3);
    EXPECT_LT(Third.Lo, Third.Hi);
    EXPECT_EQ(NextUp(Third.Lo), Third.Hi);
    const Interval One = Third * Interval(3);
    EXPECT_TRUE(One.Contains(1));
    EXPECT_EQ((Interval(2, 3) * Interval(-1, 4)).Lo, -3);
    EXPECT_EQ((Interval(2, 3) * Interval(-1, 4)).Hi, 12);
    EXPECT_EQ(Square(Interval(-2, 1)).Lo, 0);
    EXPECT_EQ(Square(Interval(-2, 1)).Hi, 4);
    EXPECT_EQ(IntervalSqrt({4, 9}).Lo, 2);
    EXPECT_EQ(IntervalSqrt({4, 9}).Hi, 3);
    EXPECT_EQ(IntervalPower({-2, 1}, 3).Lo, -8);
    EXPECT_EQ(IntervalPower({-2, 1}, 3).Hi, 1);
    EXPECT_EQ(IntervalPower({-2, 1}, 2).Lo, 0);
    EXPECT_TRUE(IntervalPower({3, 3}, -1).Contains(Extended(1) / 3));
    EXPECT_TRUE(IntervalGeneralPower({2, 2}, {0.5L, 0.5L}).Contains(Sqrt(2)));
    EXPECT_TRUE(IntervalPi().Contains(RoundedAtan(1) * 4));
    EXPECT_LT(IntervalPi().Lo, IntervalPi().Hi);
}

// Rounded the wrong way, the same sum no longer holds the exact value: the interval type's
// containment rests on its rounding alone.
TEST(IntervalArithmetic, InwardRoundingLosesTheExactValue) {
    const auto TenthsSummed = [] {
        Interval Sum = 0;
        for (int K = 0; K < 10; ++K) Sum += Interval(1) / Interval(10);
        return Sum;
    };
    EXPECT_TRUE(TenthsSummed().Contains(1));
    RoundInwardsForTests = true;
    const Interval Wrong = TenthsSummed();
    RoundInwardsForTests = false;
    EXPECT_FALSE(Wrong.Contains(1)) << Wrong.Lo << " " << Wrong.Hi;
}

}  // namespace
