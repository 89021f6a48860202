// The exact reference conversions checked against the number-text examples and against values
// the compiler converts itself, so that a fault in them cannot hide one in the program.
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include "ExactOracle.h"

namespace {

// Builds encodings that no long double literal produces, such as unnormals.
ExtendedBits Pattern(unsigned SignExponent, std::uint64_t Significand) {
    ExtendedBits B;
    B.SignExponent = static_cast<std::uint16_t>(SignExponent);
    B.Significand = Significand;
    return B;
}

// The expected texts are written out by hand, so no other formatter's rounding enters the check.
TEST(ExactOracle, NumberTextFollowsTheExamples) {
    struct Case {
        long double Value;
        const char* Text;
    };
    // The cases sit on both sides of each switch in form and rounding. For 123456789012345678, N
    // is 18 and the sixteenth digit is 6, so the fifteen kept digits end in 46 and the text takes
    // E17.
    const Case Cases[] = {
        {2.5L, "2,5"},
        {-0.75L, "-0,75"},
        {100.0L, "100"},
        {0.0001L, "0,0001"},
        {0.00009L, "9E-5"},
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {123456789012345678.0L, "1,23456789012346E17"},
        {2.718281828459045235360287471352662498L, "2,71828182845905"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {LDBL_TRUE_MIN, "0"},
        {LDBL_MIN, "3,36210314311209E-4932"},
        {LDBL_MAX, "1,18973149535723E4932"},
        {-LDBL_MAX, "-1,18973149535723E4932"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
        {NAN, "NAN"},
        {9999999999999995.0L, "1E16"},  // fifteen nines carry into one digit
        {0.99999999999999951L, "1"},
        {0.0009999999999999995L, "0,001"},             // the carry crosses into the fixed form
        {1.000000000000005L, "1,00000000000001"},      // d16 = 5 rounds up whatever follows
        {1.0000000000000049999L, "1,00000000000001"},  // the 18-digit rounding makes d16 5
        {1.00000000000000499L, "1"},
        {1.0000000000000005L, "1"},  // the 5 is the 17th digit
        {1234.5L, "1234,5"},
        {1e-4L, "0,0001"},
        {1e-5L, "1E-5"},
        {123456789012345.0L, "123456789012345"},
        {1234567890123456.0L, "1,23456789012346E15"},
    };
    for (const Case& C : Cases) {
        // Only the failure message narrows the value to double; the conversion gets the full
        // pattern.
        EXPECT_EQ(OracleRealToText(BitsOf(C.Value), ','), C.Text) << static_cast<double>(C.Value);
    }
    // The separator comes from the argument, and a single digit with an exponent shows none.
    EXPECT_EQ(OracleRealToText(BitsOf(2.5L), '.'), "2.5");
    EXPECT_EQ(OracleRealToText(BitsOf(0.00009L), '.'), "9E-5");
}

TEST(ExactOracle, NumberTextOfOddPatterns) {
    EXPECT_EQ(OracleRealToText(Pattern(0x0000, std::uint64_t{1} << 63), ','),
              "0");                                               // pseudo-denormal
    EXPECT_EQ(OracleRealToText(Pattern(0x3FFF, 1), ','), "NAN");  // unnormal
    EXPECT_EQ(OracleRealToText(Pattern(0x7FFF, 0), ','), "NAN");  // pseudo-infinity
    // A NaN with its sign bit set still reads NAN, without a minus.
    EXPECT_EQ(OracleRealToText(Pattern(0xFFFF, std::uint64_t{3} << 62), ','), "NAN");
}

// Here the compiler's own literal conversion supplies the expected values, a source independent of
// the GMP arithmetic.
TEST(ExactOracle, ReadsTextsAsTheCompilerReadsLiterals) {
    struct Case {
        const char* Text;
        long double Value;
    };
    // The last ties trace through NearestExtended with K = 1 and Divisor = 2. For 2^64 + 1, Q is
    // 2^63 with remainder 1, an exact half, and the even Q stays. For 2^64 + 3, Q is 2^63 + 1,
    // odd, so it goes up and gives 2^64 + 4.
    const Case Cases[] = {
        {"0,000001", 0.000001L},
        {"0,001", 0.001L},
        {"0,2676", 0.2676L},
        {"  -12,5e-1  ", -1.25L},
        {"+1E", 1.0L},
        {"1e+", 1.0L},
        {",5", 0.5L},
        {"5,", 5.0L},
        {",", 0.0L},
        {"1E0499", 1e499L},
        {"1E500", 1e500L},
        {"00000000000000000000001,0E-0000", 1.0L},
        {"1,18973149535723176502E4932", LDBL_MAX},
        {"3,3621031431120935063E-4932", LDBL_MIN},
        {"3,6451995318824746025E-4951", LDBL_TRUE_MIN},
        {"1,8225997659412373012E-4951", 0.0L},  // half the least denormal: ties to even, to zero
        {"1,8225997659412373013E-4951", LDBL_TRUE_MIN},
        {"1E-4999", 0.0L},
        {"0E4999", 0.0L},
        {"18446744073709551617", 18446744073709551616.0L},  // 2^64 + 1: tie, to even
        {"18446744073709551619", 18446744073709551620.0L},  // 2^64 + 3: tie, to even (up)
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    };
    for (const Case& C : Cases) {
        const TextReading R = OracleTextToReal(C.Text, ',');
        // Stops the test at a refused text, whose Bits would hold no reading to compare.
        ASSERT_TRUE(R.Valid) << C.Text;
        EXPECT_EQ(R.Bits, BitsOf(C.Value)) << C.Text << ": " << Describe(R.Bits);
    }
    // The separator alone counts as a mantissa and the exponent's digits may be absent, so this
    // reads as zero.
    EXPECT_TRUE(OracleTextToReal(",E", ',').Valid);
    EXPECT_TRUE(OracleTextToReal("1,18973149535723176505E4932", ',').Valid);  // below the midpoint
    // Zero keeps the text's sign, whether it comes from a digit, an empty mantissa or underflow.
    // Floating-point equality treats both zeros as equal, so patterns are compared.
    EXPECT_EQ(OracleTextToReal("-0", ',').Bits, BitsOf(-0.0L));
    EXPECT_EQ(OracleTextToReal("-,E7", ',').Bits, BitsOf(-0.0L));
    EXPECT_EQ(OracleTextToReal("-1E-4999", ',').Bits, BitsOf(-0.0L));
    EXPECT_EQ(OracleTextToReal("2.5", '.').Bits, BitsOf(2.5L));
}

TEST(ExactOracle, RefusesWhatTheGrammarRefuses) {
    // Two kinds of refusal share one message. 1E4999 follows the grammar but exceeds the largest
    // finite value, while 1E-5000 fails on its fourth exponent digit, although 1E-4999 is read as
    // zero. The elements are std::string so that the text with an embedded null keeps its length
    // of 2.
    const std::string Invalid[] = {
        "",
        " ",
        "+",
        "-",
        "  -  ",
        "E5",
        "E",
        "1.5",
        "1 000",
        "1x",
        "\t1",
        "1\t",
        "1E5000",
        "1E4999",
        "1,2E4932",
        "1,18973149535723176506E4932",
        "1E-5000",
        "--1",
        "1E--1",
        "1E1E1",
        "1,,",
        "1E 5",
        std::string("1\0", 2),
        "0x10",
        "inf",
        "nan",
        "1E05000",
    };
    for (const std::string& T : Invalid) {
        const TextReading R = OracleTextToReal(T, ',');
        EXPECT_FALSE(R.Valid) << T;
        // The message quotes the text as given, surrounding spaces included, not the trimmed part.
        EXPECT_EQ(R.Message, "'" + T + "' is not a valid floating point value");
    }
    // Only the separator passed in is accepted; a comma is no alternative to the point.
    EXPECT_FALSE(OracleTextToReal("2,5", '.').Valid);
}

}  // namespace
