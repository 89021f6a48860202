// The example window's ten lines, exp(1) ... exp(10), under either separator.
#include <gtest/gtest.h>

#include <string>

#include "DecimalSeparator.h"
#include "ExampleLines.h"

namespace {

// The expected texts are kept once, with commas, and the test swaps in each separator before
// comparing whole lines, line break included. The separator is shared state, so it is saved first
// and put back last.
const char* const CommaLines[] = {"exp(1)=2,71828182845905\r\n", "exp(2)=7,38905609893065\r\n",
                                  "exp(3)=20,0855369231877\r\n", "exp(4)=54,5981500331442\r\n",
                                  "exp(5)=148,413159102577\r\n", "exp(6)=403,428793492735\r\n",
                                  "exp(7)=1096,63315842846\r\n", "exp(8)=2980,95798704173\r\n",
                                  "exp(9)=8103,08392757538\r\n", "exp(10)=22026,4657948067\r\n"};

TEST(ExampleLines, AreTheTenExponentialsInTheNumberText) {
    const char Saved = DecimalSeparator();
    // Keeps N - 1 inside CommaLines if the count ever changes.
    static_assert(ExampleLineCount == 10);
    for (const char Separator : {',', '.'}) {
        SetDecimalSeparator(Separator);
        for (int N = 1; N <= ExampleLineCount; ++N) {
            std::string Expected = CommaLines[N - 1];
            // The only comma in each text is the decimal one, so replacing every comma is enough.
            for (char& Ch : Expected)
                if (Ch == ',') Ch = Separator;
            // EXPECT, not ASSERT, so a mismatch still reaches the line that restores the
            // separator.
            EXPECT_EQ(ExampleLine(N), Expected) << N;
        }
    }
    SetDecimalSeparator(Saved);
}

}  // namespace
