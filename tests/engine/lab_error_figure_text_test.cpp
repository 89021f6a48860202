// The error's three digits as the tables print them: rounded once more from the 15-digit
// number text, halves to even, a carry into a fourth digit, and the errors that the number
// text shows as "0" (denormals), which once made the rounding read past the text's end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SeparatorTesting.h"
#include "SystemTableText.h"

namespace {

class ErrorFigures : public CommaSeparatorTest {};

TEST_F(ErrorFigures, AreThreeDigitsRoundedOnceMoreFromTheNumberText) {
    struct Case {
        Extended Error;
        const char* Text;
    } const Cases[] = {
        {1.40E-7L, "1,40E-7"},
        {1.2345L, "1,23E0"},
        {1.2355L, "1,24E0"},  // above the half
        {1.2250L, "1,22E0"},  // a half: to the even third digit
        {1.2350L, "1,24E0"},  // a half: to the even third digit
        {9.9951L, "1,00E1"},  // the carry makes a fourth digit
        {-2.5E-300L, "2,50E-300"},
        {5.44L, "5,44E0"},
        {123456.0L, "1,23E5"},
        {0.001L, "1,00E-3"},
        {0, "0"},
        {std::numeric_limits<Extended>::denorm_min(), "0"},  // the number text's "0"
        {std::numeric_limits<Extended>::min() / 4, "0"},
        {std::numeric_limits<Extended>::min(), "3,36E-4932"},
        {std::numeric_limits<Extended>::infinity(), "INF"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ErrorFigureText({true, C.Error, 0}), C.Text) << double(C.Error);
        EXPECT_EQ(TrueErrorText(C.Error), C.Text) << double(C.Error);
    }
    EXPECT_EQ(ErrorFigureText({false, 1.0L, 0}), "?");
}

}  // namespace
