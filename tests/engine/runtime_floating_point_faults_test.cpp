/*
 * Checks how masked floating-point faults are remembered and later turned into C++ exceptions. An
 * operation runs to completion with a default result and leaves sticky flags; FaultRaised looks at
 * them, RaisePendingFault throws one matching error and clears them, and ClearFaults drops them
 * without throwing. InitFloatingPoint has to run first, and on x86 its effect on the x87 control
 * word is tested too. Because the flags outlive a test, the fixture clears them before and after.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <ostream>
#include <limits>
#include <string>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "Errors.h"
#include "Extended.h"
#include "FloatingPointFaults.h"

namespace {

using Limits = std::numeric_limits<Extended>;

#if defined(__x86_64__) || defined(__i386__)
// Reads the x87 control word, which holds precision, rounding and exception masks. The volatile
// keeps the compiler from dropping or merging reads around a change.
unsigned short ControlWord() {
    unsigned short Word;
    asm volatile("fnstcw %0" : "=m"(Word));
    return Word;
}

void LoadControlWord(unsigned short Word) {
    asm volatile("fldcw %0" : : "m"(Word));
}

#endif

class FloatingPointFaults : public testing::Test {
protected:
    void SetUp() override {
        InitFloatingPoint();
        std::feclearexcept(FE_ALL_EXCEPT);
        ClearFaults();
    }
    void TearDown() override {
        std::feclearexcept(FE_ALL_EXCEPT);
        ClearFaults();
    }
};

#if defined(__x86_64__) || defined(__i386__)
TEST_F(FloatingPointFaults, InitSetsExtendedPrecisionNearestAllMasked) {
    // Kept to show that InitFloatingPoint leaves the SSE control and status register alone.
    const unsigned Mxcsr = _mm_getcsr();
    // Starting from wrong settings makes the test fail if InitFloatingPoint does nothing.
    LoadControlWord(0x0E7F);  // double precision, rounding toward zero, masked
    InitFloatingPoint();
    // 0x037F means all six exceptions masked, 64-bit precision (bits 8 and 9 set) and rounding to
    // nearest (bits 10 and 11 clear).
    EXPECT_EQ(ControlWord(), 0x037F);
    EXPECT_EQ(_mm_getcsr(), Mxcsr);

    volatile Extended One = 1.0L;
    volatile Extended Tiny = 0x1p-63L;
    volatile Extended Sum = One + Tiny;  // needs the 64-bit significand
    EXPECT_EQ(Sum, 0x1.0000000000000002p0L);
    volatile Extended Three = 3.0L;
    // Tells the rounding mode: truncation would end the significand in ...554 instead of ...556.
    volatile Extended Third = One / Three;  // nearest lies above 1/3 here
    EXPECT_EQ(Third, 0x1.5555555555555556p-2L);
}
#endif

struct FaultCase {
    const char* Name;
    void (*Operation)();
    const char* Message;  // "" when nothing is raised
};

// Volatile operands and Sink force the arithmetic to happen at run time. Folded or discarded by
// the compiler, an operation would set no flag.
volatile Extended Huge = Limits::max();
volatile Extended Infinity = Limits::infinity();
volatile Extended Zero = 0.0L;
volatile Extended One = 1.0L;
volatile Extended Smallest = Limits::min();
volatile Extended Sink;

void Overflow() {
    Sink = Huge * 2.0L;
}
void InfinityMinusInfinity() {
    Sink = Infinity - Infinity;
}
void ZeroOverZero() {
    Sink = Zero / Zero;
}
void DivideByZero() {
    Sink = One / Zero;
}
void Underflow() {
    // The square of the least normal number lies far below the least denormal, so it becomes zero.
    Sink = Smallest * Smallest;
}
void Inexact() {
    Sink = One / 3.0L;
}
// Sets two flags: the doubling overflows to infinity, then infinity minus infinity is invalid. The
// table expects the overflow to be the one reported.
void OverflowThenInvalid() {
    volatile Extended Big = Huge * 2.0L;
    Sink = Big - Big;
}
void DivideByZeroAndInvalid() {
    Sink = One / Zero;
    Sink = Zero / Zero;
}
// The division comes first, yet overflow is expected. With the two functions above this fixes the
// precedence as overflow, invalid operation, division by zero, regardless of which happened first.
void DivideByZeroAndOverflow() {
    Sink = One / Zero;
    Sink = Huge + Huge;
}

std::ostream& operator<<(std::ostream& Out, const FaultCase& Case) {
    return Out << Case.Name;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from FloatingPointFaults.
class FaultTable : public FloatingPointFaults, public testing::WithParamInterface<FaultCase> {};

// Puts the exception type in front of the message, so a right text on a wrong type still fails.
// Empty means that nothing was thrown.
std::string RaisedMessage() {
    try {
        RaisePendingFault();
    } catch (const EOverflow& Error) {
        return "EOverflow: " + Error.Message();
    } catch (const EInvalidOp& Error) {
        return "EInvalidOp: " + Error.Message();
    } catch (const EZeroDivide& Error) {
        return "EZeroDivide: " + Error.Message();
    }
    return "";
}

TEST_P(FaultTable, RaisesTheMatchingErrorOnce) {
    GetParam().Operation();
    EXPECT_EQ(FaultRaised(), *GetParam().Message != '\0');
    EXPECT_EQ(RaisedMessage(), GetParam().Message);
    // One throw must clear all pending faults, including those it did not report: after
    // DivideByZeroAndOverflow no EZeroDivide may follow.
    EXPECT_FALSE(FaultRaised());
    EXPECT_EQ(RaisedMessage(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FaultTable,
    testing::Values(
        FaultCase{"Overflow", Overflow, "EOverflow: Floating point overflow"},
        FaultCase{"InfinityMinusInfinity", InfinityMinusInfinity,
                  "EInvalidOp: Invalid floating point operation"},
        FaultCase{"ZeroOverZero", ZeroOverZero, "EInvalidOp: Invalid floating point operation"},
        FaultCase{"DivideByZero", DivideByZero, "EZeroDivide: Floating point division by zero"},
        FaultCase{"Underflow", Underflow, ""}, FaultCase{"Inexact", Inexact, ""},
        FaultCase{"OverflowThenInvalid", OverflowThenInvalid, "EOverflow: Floating point overflow"},
        FaultCase{"DivideByZeroAndInvalid", DivideByZeroAndInvalid,
                  "EInvalidOp: Invalid floating point operation"},
        FaultCase{"DivideByZeroAndOverflow", DivideByZeroAndOverflow,
                  "EOverflow: Floating point overflow"}),
    [](const testing::TestParamInfo<FaultCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FloatingPointFaults, ClearFaultsLeavesTheOtherFlags) {
    // Underflow goes first to leave a flag that is not a fault, which ClearFaults must then
    // preserve.
    Underflow();
    Overflow();
    ASSERT_TRUE(FaultRaised());
    ClearFaults();
    EXPECT_FALSE(FaultRaised());
    if (!ExtendedIsSoftware) {  // software keeps no underflow flag
        EXPECT_TRUE(std::fetestexcept(FE_UNDERFLOW));
    }
    EXPECT_NO_THROW(RaisePendingFault());
}

TEST_F(FloatingPointFaults, MaskedFaultsGiveTheDefaultResults) {
    Overflow();
    // Sink is shared by the operations, so each result has to be checked before the next call
    // overwrites it.
    EXPECT_EQ(Sink, Limits::infinity());
    DivideByZero();
    EXPECT_EQ(Sink, Limits::infinity());
    Underflow();
    EXPECT_EQ(Sink, 0.0L);
    ClearFaults();
}

}  // namespace
