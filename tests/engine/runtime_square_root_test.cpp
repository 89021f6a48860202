/*
 * Checks Sqrt on Extended values in three ways: a table of edge values with the faults each one
 * raises, squares whose roots are known exactly, and random patterns against MPFR where that
 * library is available. Results are compared as bit patterns or hex text, so the sign of a zero
 * and the payload of a NaN count too. The fixture runs InitFloatingPoint and clears both the C++
 * exception flags and the recorded faults before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "Elementary.h"
#include "ElementaryTesting.h"
#include "FloatingPointFaults.h"
#if QUORVANE_HAVE_MPFR
#include "MpfrOracle.h"
#endif

namespace {

using Limits = std::numeric_limits<Extended>;

class SquareRoot : public testing::Test {
protected:
    void SetUp() override {
        InitFloatingPoint();
        std::feclearexcept(FE_ALL_EXCEPT);
        ClearFaults();
    }
};

TEST_F(SquareRoot, EdgeValues) {
    struct Case {
        Extended X;
        const char* Hex;
        unsigned Faults;
    };
    // Hex holds four digits of sign and exponent, then sixteen of significand: the root of 4 is
    // 4000 8000000000000000, where 4000 is one above the 3FFF of 1, so the value is 2.
    const Case Cases[] = {
        {Extended(0), "00000000000000000000", 0},
        {-Extended(0), "80000000000000000000", 0},
        {Extended(1), "3FFF8000000000000000", 0},
        {Extended(4), "40008000000000000000", 0},
        {Limits::infinity(), "7FFF8000000000000000", 0},
        {Extended(-1), "FFFFC000000000000000", 1},
        {-Limits::infinity(), "FFFFC000000000000000", 1},
        {-Limits::denorm_min(), "FFFFC000000000000000", 1},
        {Limits::quiet_NaN(), "7FFFC000000000000000", 0},
        {Limits::signaling_NaN(), "7FFFE000000000000000", 1},
        // 2^-16445 and 2^-16444: the roots of the least denormals are normal
        {Limits::denorm_min(), "1FE0B504F333F9DE6484", 0},
        {Limits::denorm_min() * Extended(2), "1FE18000000000000000", 0},
        {Limits::max(), "5FFEFFFFFFFFFFFFFFFF", 0},
        {Extended(2), "3FFFB504F333F9DE6484", 0},
    };
    for (const Case& C : Cases) {
        // A fault left by the row before would otherwise be counted against this one.
        ClearFaults();
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(HexOf(Sqrt(C.X)), C.Hex) << "sqrt of " << HexOf(C.X);
        EXPECT_EQ(RaisedFaults(), C.Faults) << "sqrt of " << HexOf(C.X);
    }
}

// Squares of 32-bit numbers, exact in the format, have exact roots.
TEST_F(SquareRoot, ExactRootsOfSquares) {
    std::mt19937_64 Random(25);
    for (int I = 0; I < 2000; ++I) {
        const std::uint64_t R = (Random() >> 32) | (std::uint64_t{1} << 31);  // 32 bits
        const Extended Root = Extended(R);
        const Extended Square = Root * Root;  // exact: 64 bits
        EXPECT_EQ(PatternOf(Sqrt(Square)), PatternOf(Root));
    }
}

#if QUORVANE_HAVE_MPFR
TEST_F(SquareRoot, AgreesWithMpfrOnRandomPatterns) {
    std::mt19937_64 Random(2025);
    for (int I = 0; I < 200000; ++I) {
        // Every positive exponent, denormals among them, and any significand.
        const auto Exponent = static_cast<std::uint16_t>(Random() % 0x7FFF);
        std::uint64_t Significand = Random();
        // A non-zero exponent needs the explicit top bit, or the pattern is no valid number.
        if (Exponent != 0) Significand |= std::uint64_t{1} << 63;
        const Extended X = FromBits(Exponent, Significand);
        ASSERT_EQ(HexOf(Sqrt(X)), HexOf(MpfrRounded(mpfr_sqrt, X))) << "sqrt of " << HexOf(X);
    }
}
#endif

}  // namespace
