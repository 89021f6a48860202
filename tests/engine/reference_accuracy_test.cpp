#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Accuracy.h"
#include "ExtendedTesting.h"
#include "RealToText.h"
#include "TextToReal.h"

namespace {

Extended Real(const char* Text) {
    return TextToReal(Text, '.');
}

Extended PowerOfTwo(int E) {
    Extended P = 1;
    for (; E > 0; --E) P = P * 2;
    for (; E < 0; ++E) P = P / 2;
    return P;
}

struct Case {
    const char* Name;
    Extended Value, Reference, Spread;
    bool Reliable;
    int Digits;
};

// The digits are counted on the text the user reads: its first significant digit, wherever the
// rounding to 15 digits puts it, in fixed and in scientific form.
TEST(JudgeValue, DigitsReliabilityAndTheirBoundaries) {
    const Extended Inf = std::numeric_limits<Extended>::infinity();
    const Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
    const Extended HalfAt16 = Real("5E-16");  // half a unit of the 15th digit of 1E-15
    const Case Cases[] = {
        // "1.5": half a unit of its first digit is 0.5.
        {"error exactly half a unit", 1.5L, 1, 0, true, 1},
        {"error just over half a unit", 1.5L, NextTowardZero(Extended(1)), 0, true, 0},
        {"negative value", -1.5L, -1, 0, true, 1},
        // "100.25", error 0.25: right to the units.
        {"fixed form, integer part", 100.25L, 100, 0, true, 3},
        // "0.0009765625", error 2^-30 = 9.3e-10: at most 5e-9, over 5e-10.
        {"fixed form, leading zeros", PowerOfTwo(-10), PowerOfTwo(-10) + PowerOfTwo(-30), 0, true,
         5},
        // "9.5367431640625E-7", error 2^-40 = 9.1e-13: at most 5e-12, over 5e-13.
        {"scientific form, small", PowerOfTwo(-20), PowerOfTwo(-20) - PowerOfTwo(-40), 0, true, 5},
        // "1.15292150460685E18", error 2^20 = 1048576: at most 5e6, over 5e5.
        {"scientific form, large", PowerOfTwo(60), PowerOfTwo(60) + PowerOfTwo(20), 0, true, 12},
        // "1E-15" (2 x the nearest real to 5e-16), error that real: its first digit is right.
        {"half a unit that is no extended real", HalfAt16 * 2, HalfAt16, 0, true, 1},
        {"just over such a half unit", HalfAt16 * 2, NextTowardZero(HalfAt16), 0, true, 0},
        // 10 - 2^-60 prints as "10": two digits before the point, so an error of 0.25 leaves 2.
        {"text rounded up to the next power of ten", Extended(10) - PowerOfTwo(-60),
         Extended(9.75L) - PowerOfTwo(-60), 0, true, 2},
        {"exact", 0.1L, 0.1L, 0, true, 15},
        {"error below the 15th digit", 1, Extended(1) + PowerOfTwo(-60), 0, true, 15},
        // Error 0.5: reliable while the spread is at most a tenth of it.
        {"spread a tenth of the error", 1.5L, 1, 0.05L, true, 1},
        {"spread over a tenth of the error", 1.5L, 1, 0.051L, false, 1},
        {"exact, but the reference unsure", 2, 2, PowerOfTwo(-70), false, 15},
        {"reference not a number", 1, NaN, 0, false, 0},
        {"spread infinite", 1, 1, Inf, false, 15},
        {"zero, exact", 0, 0, 0, true, 15},
        {"zero, not exact", 0, Real("1E-20"), 0, true, 0},
        {"value infinite", Inf, 1, 0, true, 0},
        {"value not a number", NaN, 1, 0, true, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Name) + ": " + RealToText(C.Value, '.'));
        const ValueAccuracy A = JudgeValue(C.Value, C.Reference, C.Spread);
        EXPECT_EQ(A.Reliable, C.Reliable);
        EXPECT_EQ(A.Digits, C.Digits);
    }
}

// Half a unit of the first digit of "1E<e + 1>" is the nearest extended real to 5E<e>, for
// every exponent: where the powers of ten are exact and beyond them alike.
TEST(JudgeValue, TheHalfUnitIsTheNearestRealAtEveryExponent) {
    for (int E = -40; E <= 40; ++E) {
        const Extended Half = Real(("5E" + std::to_string(E)).c_str());
        SCOPED_TRACE(E);
        EXPECT_EQ(JudgeValue(Half * 2, Half, 0).Digits, 1);
        // 0.5 is the one power of two, where the real below lies too close to move the error
        // (the table above has its case, 1.5 against 1).
        if (E != -1) {
            EXPECT_EQ(JudgeValue(Half * 2, NextTowardZero(Half), 0).Digits, 0);
        }
    }
}

// The same over the whole normal range, where the half unit is decided by the binary exponents
// unless the error is within a factor 2 of it: errors at it, a real beside it, and far and near
// on either side, in the exponent of the half unit and the next.
TEST(JudgeValue, TheHalfUnitDecidesTheDigitsAcrossTheWholeRange) {
    // Every exponent near 1, every seventh beyond.
    for (int E = -4930; E <= 4930; E += (E >= -70 && E < 70) ? 1 : 7) {
        const Extended Half = Real(("5E" + std::to_string(E)).c_str());
        const Extended Value = Half * 2;  // "1E<E + 1>"
        SCOPED_TRACE(E);
        EXPECT_EQ(JudgeValue(Value, Value - Half, 0).Digits, 1);
        EXPECT_EQ(JudgeValue(Value, Value + Half / Extended(1.01L), 0).Digits, 1);
        EXPECT_EQ(JudgeValue(Value, Value - Half / 3, 0).Digits, 1);
        EXPECT_EQ(JudgeValue(Value, Value - Half * Extended(1.01L), 0).Digits, 0);
        EXPECT_EQ(JudgeValue(Value, Value + Half * 3, 0).Digits, 0);
        if (E != -1) {
            EXPECT_EQ(JudgeValue(Half * 2, NextTowardZero(Half), 0).Digits, 0);
        }
        // Two digits: within half a unit of the second.
        const Extended Second = Real(("5E" + std::to_string(E - 1)).c_str());
        EXPECT_EQ(JudgeValue(Value, Value - Second * Extended(0.99L), 0).Digits, 2);
        EXPECT_EQ(JudgeValue(Value, Value - Second * Extended(1.01L), 0).Digits, 1);
    }
}

TEST(JudgeValue, ErrorIsTheDistanceToTheReference) {
    EXPECT_EQ(JudgeValue(1.5L, 1, 0).Error, Extended(0.5L));
    EXPECT_EQ(JudgeValue(-1, 1, 0).Error, Extended(2));
    EXPECT_TRUE(IsInf(JudgeValue(std::numeric_limits<Extended>::quiet_NaN(), 1, 0).Error));
}

}  // namespace
