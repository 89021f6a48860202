/*
 * Checks the nine rounded elementary functions bit for bit, by the faults they raise and by how
 * often they fall back to the slow path. Test cases name a function by a string, which is turned
 * into a function pointer, and most results are compared as hexadecimal patterns, so that the sign
 * of a zero and the payload of a NaN count too. Faults and the slow path count are state outside
 * the tests: faults are cleared before each call whose faults are checked, and the count is read
 * before and after a run.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "Elementary.h"
#include "ElementaryHardCases.h"
#include "ElementaryTesting.h"
#include "FloatingPointFaults.h"

namespace {

using Limits = std::numeric_limits<Extended>;
using Unary = Extended (*)(Extended);

// An unknown name gives a null pointer. Only the hard case test checks for it; the other tests
// call the result at once, so their tables may use only the names listed here.
Unary Named(const std::string& Name) {
    if (Name == "exp") return RoundedExp;
    if (Name == "ln") return RoundedLn;
    if (Name == "sin") return RoundedSin;
    if (Name == "cos") return RoundedCos;
    if (Name == "tan") return RoundedTan;
    if (Name == "atan") return RoundedAtan;
    if (Name == "sinh") return RoundedSinh;
    if (Name == "cosh") return RoundedCosh;
    if (Name == "tanh") return RoundedTanh;
    return nullptr;
}

// Takes 20 hex digits: four for the sign and biased exponent, then 16 for the significand with its
// explicit integer bit. "3FFF8000000000000000" splits into 0x3FFF and 0x8000000000000000, which is
// 1.
Extended FromHex(const char* Hex) {
    const std::string Text(Hex);
    return FromBits(static_cast<std::uint16_t>(std::stoul(Text.substr(0, 4), nullptr, 16)),
                    std::stoull(Text.substr(4), nullptr, 16));
}

class Elementary : public testing::Test {
protected:
    void SetUp() override {
        InitFloatingPoint();
        // Clearing comes after the initialization, so a test starts without flags from it or from
        // the test before.
        std::feclearexcept(FE_ALL_EXCEPT);
        ClearFaults();
    }
};

// The same bits on every platform, with or without MPFR at hand.
TEST_F(Elementary, HardCasesGiveTheirCorrectlyRoundedPatterns) {
    for (const HardCase& Case : HardCases) {
        const Unary F = Named(Case.Function);
        // Ends the test at a table name that Named lacks, before the null pointer would be called.
        ASSERT_NE(F, nullptr) << Case.Function;
        EXPECT_EQ(HexOf(F(FromHex(Case.X))), Case.Expected) << Case.Function << " of " << Case.X;
    }
}

struct EdgeCase {
    const char* Function;
    Extended X;
    const char* Expected;
    unsigned Faults;  // 1 invalid operation, 4 division by zero, 8 overflow
};

// Sign set, exponent all ones and the top two significand bits set: the NaN the x87 unit itself
// produces for an invalid operation.
constexpr const char* DefaultNaN = "FFFFC000000000000000";
constexpr const char* PlusOne = "3FFF8000000000000000";

TEST_F(Elementary, EdgeValuesAndFaults) {
    const Extended Zero = 0, Inf = Limits::infinity(), QNaN = Limits::quiet_NaN(),
                   SNaN = Limits::signaling_NaN(), Max = Limits::max();
    // An infinite argument gives an exact infinity without a fault, while a finite one too large
    // overflows: exp of Inf expects 0, exp of Max expects 8. The atan of an infinity is pi/2
    // rounded to 64 bits, whose significand C90FDAA22168C234C4... goes up to ...C235.
    const EdgeCase Cases[] = {
        {"exp", Zero, PlusOne, 0},
        {"exp", -Zero, PlusOne, 0},
        {"exp", Inf, "7FFF8000000000000000", 0},
        {"exp", -Inf, "00000000000000000000", 0},
        {"exp", Max, "7FFF8000000000000000", 8},
        {"exp", Extended(12000), "7FFF8000000000000000", 8},
        {"exp", -Max, "00000000000000000000", 0},
        {"exp", Extended(-11410), "00000000000000000000", 0},
        {"ln", Zero, "FFFF8000000000000000", 4},
        {"ln", -Zero, "FFFF8000000000000000", 4},
        {"ln", Extended(1), "00000000000000000000", 0},
        {"ln", Extended(-1), DefaultNaN, 1},
        {"ln", -Limits::denorm_min(), DefaultNaN, 1},
        {"ln", -Inf, DefaultNaN, 1},
        {"ln", Inf, "7FFF8000000000000000", 0},
        {"sin", Zero, "00000000000000000000", 0},
        {"sin", -Zero, "80000000000000000000", 0},
        {"sin", Inf, DefaultNaN, 1},
        {"sin", -Inf, DefaultNaN, 1},
        {"cos", -Zero, PlusOne, 0},
        {"cos", Inf, DefaultNaN, 1},
        {"tan", -Zero, "80000000000000000000", 0},
        {"tan", -Inf, DefaultNaN, 1},
        {"atan", -Zero, "80000000000000000000", 0},
        {"atan", Inf, "3FFFC90FDAA22168C235", 0},
        {"atan", -Inf, "BFFFC90FDAA22168C235", 0},
        {"sinh", -Zero, "80000000000000000000", 0},
        {"sinh", -Inf, "FFFF8000000000000000", 0},
        {"sinh", -Max, "FFFF8000000000000000", 8},
        {"sinh", Extended(11360), "7FFF8000000000000000", 8},
        {"cosh", -Zero, PlusOne, 0},
        {"cosh", -Inf, "7FFF8000000000000000", 0},
        {"cosh", -Extended(11360), "7FFF8000000000000000", 8},
        {"tanh", -Zero, "80000000000000000000", 0},
        {"tanh", Inf, PlusOne, 0},
        {"tanh", -Inf, "BFFF8000000000000000", 0},
        {"tanh", -Max, "BFFF8000000000000000", 0},
        // NaNs as the arithmetic passes them on: a quiet one unchanged, a signalling one quietened
        {"exp", QNaN, "7FFFC000000000000000", 0},
        {"ln", -QNaN, "FFFFC000000000000000", 0},
        {"sin", SNaN, "7FFFE000000000000000", 1},
        {"tanh", SNaN, "7FFFE000000000000000", 1},
        {"atan", SNaN, "7FFFE000000000000000", 1},
        {"atan", -QNaN, "FFFFC000000000000000", 0},
        // An unnormal (exponent without the integer bit): rejected as the unit rejects it, also
        // where the fast paths answer without computing (atan of a huge value, tanh from 23 on)
        {"cos", FromBits(0x3FFF, 0x4000000000000000u), DefaultNaN, 1},
        {"atan", FromBits(0x4100, 0x4000000000000000u), DefaultNaN, 1},
        {"tanh", FromBits(0x4010, 0x4000000000000000u), DefaultNaN, 1},
        {"tanh", FromBits(0x7FFF, 0x4000000000000000u), DefaultNaN, 1},
    };
    for (const EdgeCase& Case : Cases) {
        // Without this the overflow of one case would still show in the next, and the faults are
        // compared for equality, so an extra one fails as well.
        ClearFaults();
        std::feclearexcept(FE_ALL_EXCEPT);
        const Extended Result = Named(Case.Function)(Case.X);
        EXPECT_EQ(HexOf(Result), Case.Expected) << Case.Function << " of " << HexOf(Case.X);
        EXPECT_EQ(RaisedFaults(), Case.Faults) << Case.Function << " of " << HexOf(Case.X);
    }
}

// Underflow and inexact are never faults: tiny and rounded results raise none.
TEST_F(Elementary, TinyResultsRaiseNoFault) {
    const Extended Tiny = Limits::denorm_min();
    // Near zero these five differ from their argument by a term of about its cube, far below half
    // a unit, so the least denormal must come back unchanged.
    for (const char* Name : {"sin", "tan", "atan", "sinh", "tanh"}) {
        ClearFaults();
        EXPECT_EQ(PatternOf(Named(Name)(Tiny)), PatternOf(Tiny)) << Name;
        EXPECT_EQ(RaisedFaults(), 0u) << Name;
    }
    ClearFaults();
    // exp(-11399) is about 2^-16445.28, or 0.82 of the least denormal 2^-16445, so it rounds up to
    // that one unit instead of to zero.
    EXPECT_EQ(HexOf(RoundedExp(Extended(-11399))), "00000000000000000001");
    EXPECT_EQ(RaisedFaults(), 0u);
}

// The exact path is the exception: random arguments over each function's whole domain (every
// exponent alike; for exp, sinh and cosh up to 2^14, tanh 2^7, beyond which the results are
// known) take it fewer than once in 10^4 times.
TEST_F(Elementary, RandomArgumentsRarelyTakeTheExactPath) {
    struct Range {
        const char* Function;
        int LowExponent, HighExponent;  // |X| from 2^Low to 2^High
        bool Signed;
    };
    const Range Ranges[] = {
        {"exp", -16382, 14, true},    {"ln", -16382, 16383, false}, {"sin", -16382, 16383, true},
        {"cos", -16382, 16383, true}, {"tan", -16382, 16383, true}, {"atan", -16382, 16383, true},
        {"sinh", -16382, 14, true},   {"cosh", -16382, 14, true},   {"tanh", -16382, 7, true}};
    constexpr int Count = 100000;
    // The fixed seed makes a failure repeatable. The functions share one generator, so reordering
    // or adding ranges changes the arguments of those that follow.
    std::mt19937_64 Random(10000);
    for (const Range& R : Ranges) {
        const Unary F = Named(R.Function);
        // The count also holds what earlier calls added, so only the difference belongs to this
        // function.
        const unsigned long Before = ElementarySlowPaths();
        for (int I = 0; I < Count; ++I) {
            // The upper end is excluded: for exp the remainder is taken by 16396, so E runs from
            // -16382 to 13 and |X| stays below 2^14.
            const int E =
                R.LowExponent +
                static_cast<int>(Random() % static_cast<unsigned>(R.HighExponent - R.LowExponent));
            const bool Negative = R.Signed && (Random() & 1);
            // The integer bit makes each argument a normal number; without it about half would be
            // unnormals, which are rejected without being computed.
            const std::uint64_t Significand = Random() | (std::uint64_t{1} << 63);
            // The biased exponent runs from 1 to at most 0x7FFD, so neither denormals nor
            // infinities and NaNs occur.
            F(FromBits(static_cast<std::uint16_t>((16383 + E) | (Negative ? 0x8000 : 0)),
                       Significand));
        }
        // With 100000 arguments the bound is 10, so nine slow paths pass and ten fail.
        EXPECT_LT(ElementarySlowPaths() - Before, static_cast<unsigned long>(Count / 10000))
            << R.Function;
    }
}

}  // namespace
