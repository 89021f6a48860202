/*
 * Checks the rounded elementary functions bit for bit against stored patterns, together with the
 * fault flags they leave behind. Table rows name their function as text, which Named turns into a
 * pointer, and results are compared as hex patterns so that the sign of a zero and the bits of a
 * NaN count too. The fault flags outlive a call, so the tests that read them clear them just
 * before the calls they measure. No reference library is needed at run time.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "Elementary.h"
#include "ElementaryHardCases.h"
#include "ElementaryTesting.h"
#include "FloatingPointFaults.h"

namespace {

using Limits = std::numeric_limits<Extended>;
using Unary = Extended (*)(Extended);

// Gives null for an unknown name. The hard-case test asserts on that, but the other tests call the
// result directly, so a name used in their rows must be listed here.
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

// The first four digits hold sign and exponent, the rest the significand: BFFF8000000000000000
// splits into 0xBFFF, the sign bit with exponent 0x3FFF, and 0x8000000000000000, which is -1.
Extended FromHex(const char* Hex) {
    const std::string Text(Hex);
    return FromBits(static_cast<std::uint16_t>(std::stoul(Text.substr(0, 4), nullptr, 16)),
                    std::stoull(Text.substr(4), nullptr, 16));
}

class Elementary : public testing::Test {
protected:
    void SetUp() override {
        InitFloatingPoint();
        std::feclearexcept(FE_ALL_EXCEPT);
        ClearFaults();
    }
};

// The same bits on every platform, with or without MPFR at hand.
TEST_F(Elementary, HardCasesGiveTheirCorrectlyRoundedPatterns) {
    for (const HardCase& Case : HardCases) {
        const Unary F = Named(Case.Function);
        ASSERT_NE(F, nullptr) << Case.Function;
        EXPECT_EQ(HexOf(F(FromHex(Case.X))), Case.Expected) << Case.Function << " of " << Case.X;
    }
}

// One argument with the exact pattern and the exact fault mask expected. Faults is compared for
// equality, so an additional fault fails the row just as a lacking one does.
struct EdgeCase {
    const char* Function;
    Extended X;
    const char* Expected;
    unsigned Faults;  // 1 invalid operation, 4 division by zero, 8 overflow
};

// The NaN that the x87 unit produces itself for an invalid operation: sign set and quiet. It
// differs in sign from quiet_NaN(), so a row can tell a newly made NaN from one passed through.
constexpr const char* DefaultNaN = "FFFFC000000000000000";
constexpr const char* PlusOne = "3FFF8000000000000000";

TEST_F(Elementary, EdgeValuesAndFaults) {
    const Extended Zero = 0, Inf = Limits::infinity(), QNaN = Limits::quiet_NaN(),
                   SNaN = Limits::signaling_NaN(), Max = Limits::max();
    // An infinite argument gives its limit without a fault, whereas a finite one whose result is
    // too large reports 8: exp of infinity against exp of 12000, beyond the limit near 11356.
    // Quietening a signalling NaN sets the quiet bit and keeps the rest, hence 7FFFE and not
    // 7FFFC.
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
        // An unnormal (exponent without the integer bit): rejected as the unit rejects it
        {"cos", FromBits(0x3FFF, 0x4000000000000000u), DefaultNaN, 1},
    };
    for (const EdgeCase& Case : Cases) {
        // Without this a fault from the previous row would still be set and be charged to this
        // one.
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
    // For an argument this small the next term of each series, such as x^3/6 for sin, is far below
    // half a unit, so the nearest result is the argument itself. exp, cos and cosh would give 1
    // here.
    for (const char* Name : {"sin", "tan", "atan", "sinh", "tanh"}) {
        ClearFaults();
        EXPECT_EQ(PatternOf(Named(Name)(Tiny)), PatternOf(Tiny)) << Name;
        EXPECT_EQ(RaisedFaults(), 0u) << Name;
    }
    ClearFaults();
    // The least denormal is 2^-16445, about e^-11398.8. So e^-11399 is roughly 0.82 of it and
    // rounds up to one unit; below about e^-11399.5 the result would be zero.
    EXPECT_EQ(HexOf(RoundedExp(Extended(-11399))), "00000000000000000001");
    EXPECT_EQ(RaisedFaults(), 0u);
}

}  // namespace
