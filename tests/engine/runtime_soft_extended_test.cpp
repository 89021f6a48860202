// The software extended real against the x87 unit itself: every operation on random and hard
// operands must give the same bits and raise the same faults. Runs where the unit exists.
// QUORVANE_SOFT_OPERATIONS sets the number of operations (a long run uses 10^8).
#include <gtest/gtest.h>

#include <cstdint>

#include "SoftExtended.h"

namespace {

// The host's long double holds every extended value, denormals included: there and back is
// exact on every platform (the tests print and measure through it).
TEST(SoftExtendedHostLongDouble, EveryValueGoesThereAndBackExactly) {
    // The top bit of the significand is stored explicitly in this format, so 1 is exponent 16383
    // with just this bit set.
    constexpr std::uint64_t I63 = SoftExtended::IntegerBit;
    const SoftExtended Values[] = {
        SoftExtended::FromBits(16383, I63),  // 1
        SoftExtended::FromBits(0x8000 | 16382, I63 | 0x5555),
        SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0}),  // the largest
        SoftExtended::FromBits(1, I63),                     // the least normal
        SoftExtended::FromBits(0, I63 - 1),                 // the largest denormal
        SoftExtended::FromBits(0x8000, 0x12345),
        SoftExtended::FromBits(0, 1),  // the least denormal
        SoftExtended::FromBits(0x8000, 0),
        SoftExtended::FromBits(0xFFFF, I63),  // -infinity
    };
    for (const SoftExtended V : Values) {
        const SoftExtended Back(static_cast<long double>(V));
        // The fields are compared instead of the values, because a comparison of values treats -0
        // and +0 as equal.
        EXPECT_EQ(Back.SignExponent, V.SignExponent) << V;
        EXPECT_EQ(Back.Significand, V.Significand) << V;
    }
    // 0.1 in the host's format (it may have more bits) is rounded once to the nearest.
    EXPECT_EQ(SoftExtended(0.1L).Significand, 0xCCCCCCCCCCCCCCCDu);
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "FloatingPointFaults.h"
#include "SoftAgainstUnit.h"
#include "SoftExtended.h"
#include "SoftOperands.h"

namespace {

// The arithmetic test runs this many operations; the comparison and conversion tests take a
// quarter of it.
std::uint64_t OperationCount() {
    const char* Text = std::getenv("QUORVANE_SOFT_OPERATIONS");
    return Text ? std::strtoull(Text, nullptr, 10) : 300000;
}

// Result and faults of one operation. Both must agree, since equal bits with a missing or extra
// fault also count as a mismatch.
struct Outcome {
    ExtendedBits Value;
    int Faults;
    bool operator==(const Outcome&) const = default;
};

Outcome OnUnit(Op Operation, ExtendedBits A, ExtendedBits B) {
    // Volatile operands and result keep the compiler from computing the operation in advance or
    // moving it out of the lambda whose faults are being collected.
    volatile long double X = ValueOf(A), Y = ValueOf(B);
    volatile long double R;
    const int Faults = UnitFaultsOf([&] { R = Apply(Operation, X, Y); });
    return {BitsOf(R), Faults};
}

Outcome InSoftware(Op Operation, ExtendedBits A, ExtendedBits B) {
    // The operands are converted before the faults are collected, so only the operation itself is
    // measured. The same Apply serves both sides, here with the software type.
    const SoftExtended X = ToSoft(A), Y = ToSoft(B);
    SoftExtended R;
    const int Faults = SoftFaultsOf([&] { R = Apply(Operation, X, Y); });
    return {FromSoft(R), Faults};
}

// The six comparisons as the compiler writes them for long double, and their faults.
int CompareOnUnit(ExtendedBits A, ExtendedBits B, int& Faults) {
    const long double X = ValueOf(A), Y = ValueOf(B);
    int R = 0;
    Faults = UnitFaultsOf([&] { R = UnitComparisons(X, Y); });
    return R;
}

int CompareInSoftware(ExtendedBits A, ExtendedBits B, int& Faults) {
    const SoftExtended X = ToSoft(A), Y = ToSoft(B);
    int R = 0;
    Faults = SoftFaultsOf([&] { R = SoftComparisons(X, Y); });
    return R;
}

class SoftAgainstUnit : public testing::Test {
protected:
    void SetUp() override { InitFloatingPoint(); }
    // Operations in these tests raise faults on purpose; clearing the flags keeps them from
    // showing up in a later test.
    void TearDown() override { std::feclearexcept(FE_ALL_EXCEPT); }
};

TEST_F(SoftAgainstUnit, ArithmeticGivesTheSameBitsAndFaults) {
    const std::uint64_t Count = OperationCount();
    // The fixed seed makes each run draw the same operands, so a reported failure can be repeated.
    OperandSource Source(20261222);
    std::uint64_t Failures = 0;
    for (std::uint64_t I = 0; I < Count; ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        // Passing the first operand lets the source choose the second in relation to it, which is
        // how near cancellations and ties come up often enough.
        const ExtendedBits B = Source.Next(&A);
        // The operation changes with each step, so all four get an equal share of the count.
        const Op Operation = static_cast<Op>(I % 4);
        const Outcome Unit = OnUnit(Operation, A, B);
        const Outcome Soft = InSoftware(Operation, A, B);
        // The counter goes up only on a mismatch, because the right side of && is skipped
        // otherwise. All mismatches are counted, but only the first 20 are described.
        if (Unit != Soft && ++Failures <= 20)
            ADD_FAILURE() << Describe(A) << ' ' << SymbolOf(Operation) << ' ' << Describe(B)
                          << ": unit " << Describe(Unit.Value) << " faults " << Unit.Faults
                          << ", software " << Describe(Soft.Value) << " faults " << Soft.Faults;
    }
    EXPECT_EQ(Failures, 0u) << "of " << Count << " operations";
}

TEST_F(SoftAgainstUnit, ComparisonsAgreeWithTheUnit) {
    const std::uint64_t Count = OperationCount() / 4;
    OperandSource Source(7);
    std::uint64_t Failures = 0;
    for (std::uint64_t I = 0; I < Count; ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        const ExtendedBits B = Source.Next(&A);
        int UnitFaults = 0, SoftFaults = 0;
        const int Unit = CompareOnUnit(A, B, UnitFaults);
        const int Soft = CompareInSoftware(A, B, SoftFaults);
        // Faults are checked along with the answers, because a comparison with a NaN can give the
        // right answer and still differ in the fault it raises.
        if ((Unit != Soft || UnitFaults != SoftFaults) && ++Failures <= 20)
            ADD_FAILURE() << Describe(A) << " vs " << Describe(B) << ": unit " << Unit << '/'
                          << UnitFaults << ", software " << Soft << '/' << SoftFaults;
    }
    EXPECT_EQ(Failures, 0u) << "of " << Count << " comparisons";
}

TEST_F(SoftAgainstUnit, IntegerConversionsAndSignOperations) {
    const std::uint64_t Count = OperationCount() / 4;
    OperandSource Source(99);
    std::uint64_t Failures = 0;
    for (std::uint64_t I = 0; I < Count; ++I) {
        // From integers: every 64-bit integer is exact in both directions of sign.
        const std::int64_t N = static_cast<std::int64_t>(Source.Raw() >> (Source.Raw() % 64));
        const std::int64_t M = (I & 1) ? -N : N;
        // The random shift of 0 to 63 places spreads the values over all bit lengths: a shift of
        // 60 leaves 0 to 15. Without it nearly every number would be close to 64 bits long.
        const std::uint64_t U = Source.Raw() >> (Source.Raw() % 64);
        if (FromSoft(SoftExtended(M)) != BitsOf(static_cast<long double>(M)) && ++Failures <= 20)
            ADD_FAILURE() << "from " << M;
        // The unsigned form is tested on its own because values from 2^63 up have no signed
        // counterpart.
        if (FromSoft(SoftExtended(U)) != BitsOf(static_cast<long double>(U)) && ++Failures <= 20)
            ADD_FAILURE() << "from " << U;

        // To the nearest integer, ties to even, wherever the value fits.
        const ExtendedBits A = Source.Next(nullptr);
        const long double X = ValueOf(A);
        // Near 2^63 extended values are 1/2 apart, and 2^63 - 1/2 is a tie that rounds to 2^63,
        // which does not fit. The strict upper bound therefore leaves 2^63 - 1 as the largest
        // operand. The kind test relies on the order of the enumerators and comes first, so NaNs
        // and infinities never reach the bounds.
        if (SoftExtended::KindOf(ToSoft(A)) <= SoftExtended::Kind::Finite && X >= -0x1p63L &&
            X < 0x1p63L - 0.5L) {
            std::int64_t Unit;
            // Stores the top of the x87 stack as a 64-bit integer and pops it, hence the st
            // clobber. The instruction follows the current rounding mode, so it is a reference for
            // ties to even only under round to nearest.
            asm("fistpll %0" : "=m"(Unit) : "t"(X) : "st");
            if (ToSoft(A).RoundToNearestInteger() != Unit && ++Failures <= 20)
                ADD_FAILURE() << Describe(A) << " rounds to " << Unit << ", software "
                              << ToSoft(A).RoundToNearestInteger();
        }

        // The sign operations touch the sign bit only, whatever the encoding.
        volatile long double V = X;
        if (FromSoft(-ToSoft(A)) != BitsOf(-V) && ++Failures <= 20)
            ADD_FAILURE() << "-" << Describe(A);
    }
    EXPECT_EQ(Failures, 0u);
}

// Products and quotients by integers take paths of their own (a power of two moves the
// exponent, an odd divisor divides the significand alone): the formulas' constants, others of
// every kind, and a divisor the compiler does not know, on random and hard operands (denormal
// results, the ends of the range, specials). Not the constant 1: the compiler drops a long
// double's product or quotient by it, where the unit gives a rejected encoding a NaN.
template <int N>
std::uint64_t ByIntegerFailures(ExtendedBits A, int Runtime) {
    std::uint64_t Failures = 0;
    const auto Check = [&](char Symbol, int By, auto OnUnit, auto InSoftware) {
        volatile long double X = ValueOf(A);
        volatile long double R;
        const int UnitFaults = UnitFaultsOf([&] { R = OnUnit(X); });
        SoftExtended S;
        const int SoftFaults = SoftFaultsOf([&] { S = InSoftware(ToSoft(A)); });
        if ((BitsOf(R) != FromSoft(S) || UnitFaults != SoftFaults) && ++Failures <= 5)
            ADD_FAILURE() << Describe(A) << ' ' << Symbol << ' ' << By << ": unit "
                          << Describe(BitsOf(R)) << " faults " << UnitFaults << ", software "
                          << Describe(FromSoft(S)) << " faults " << SoftFaults;
    };
    Check(
        '/', N, [](long double X) { return X / N; }, [](SoftExtended X) { return X / N; });
    Check(
        '*', N, [](long double X) { return X * N; }, [](SoftExtended X) { return X * N; });
    Check(
        '/', Runtime, [&](long double X) { return X / Runtime; },
        [&](SoftExtended X) { return X / Runtime; });
    Check(
        '*', Runtime, [&](long double X) { return X * Runtime; },
        [&](SoftExtended X) { return X * Runtime; });
    return Failures;
}

TEST_F(SoftAgainstUnit, ProductsAndQuotientsByIntegers) {
    const std::uint64_t Count = OperationCount() / 16;
    OperandSource Source(20270103);
    std::uint64_t Failures = 0;
    for (std::uint64_t I = 0; I < Count; ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        // A divisor the compiler does not know: small, odd, even, a power of two, up to 2^31,
        // zero and negative.
        const std::uint64_t Raw = Source.Raw();
        const int Runtime = static_cast<int>(Raw >> (33 + Raw % 31)) * ((Raw & 1) ? -1 : 1);
        Failures += ByIntegerFailures<2>(A, Runtime) + ByIntegerFailures<3>(A, Runtime) +
                    ByIntegerFailures<4>(A, Runtime) + ByIntegerFailures<6>(A, Runtime) +
                    ByIntegerFailures<7>(A, Runtime) + ByIntegerFailures<5>(A, Runtime) +
                    ByIntegerFailures<10>(A, Runtime) + ByIntegerFailures<0>(A, Runtime) +
                    ByIntegerFailures<-3>(A, Runtime) + ByIntegerFailures<0x7FFFFFFF>(A, Runtime);
    }
    EXPECT_EQ(Failures, 0u) << "of " << Count << " operands";
}

// Cases written out, so that a failure names the rule that broke.
struct HardCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    ExtendedBits A;
    char Operation;
    ExtendedBits B;
};

// GoogleTest finds this overload by the argument's type and prints the case by name instead of as
// raw bytes.
[[maybe_unused]] void PrintTo(const HardCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SoftHardCases : public SoftAgainstUnit, public testing::WithParamInterface<HardCase> {};

TEST_P(SoftHardCases, MatchTheUnit) {
    const HardCase& C = GetParam();
    // Any character other than +, - and * is taken as division.
    const Op Operation = C.Operation == '+'   ? Op::Add
                         : C.Operation == '-' ? Op::Sub
                         : C.Operation == '*' ? Op::Mul
                                              : Op::Div;
    const Outcome Unit = OnUnit(Operation, C.A, C.B);
    const Outcome Soft = InSoftware(Operation, C.A, C.B);
    // The described text is compared, so that a failure shows both results in readable form.
    EXPECT_EQ(Describe(Soft.Value), Describe(Unit.Value));
    EXPECT_EQ(Soft.Faults, Unit.Faults);
}

constexpr std::uint64_t I63 = SoftExtended::IntegerBit;

// Each operand is its sign and biased exponent, then its significand. In TieToEvenUp, 1 + 2^-63
// plus 2^-64 lies halfway between significands ending in 1 and 2, and the even 2 wins. In
// DenormalRoundsUpToTheLeastNormal, adding the least denormal to the largest carries into the
// integer bit, so the exponent field goes from 0 to 1. An unnormal has a nonzero exponent but no
// integer bit; a pseudo-denormal has exponent 0 with the integer bit set.
INSTANTIATE_TEST_SUITE_P(
    Rules, SoftHardCases,
    testing::Values(
        // 1 + 2^-64 is halfway between 1 and its successor: ties to even stay at 1.
        HardCase{"TieToEvenDown", {16383, I63}, '+', {16383 - 64, I63}},
        HardCase{"TieToEvenUp", {16383, I63 | 1}, '+', {16383 - 64, I63}},
        HardCase{"ExactCancellationIsPositiveZero",
                 {0x8000 | 16383, I63 | 5},
                 '-',
                 {0x8000 | 16383, I63 | 5}},
        HardCase{"NegativeZerosAddToNegativeZero", {0x8000, 0}, '+', {0x8000, 0}},
        HardCase{"OverflowGivesInfinity", {0x7FFE, ~0ull}, '*', {16384, I63}},
        HardCase{"DenormalProductRoundsOnce", {1, I63 | 3}, '*', {16383 - 2, I63 | (I63 >> 1)}},
        HardCase{"DenormalRoundsUpToTheLeastNormal", {0, ~0ull >> 1}, '+', {0, 1}},
        HardCase{"ZeroOverZeroIsTheDefaultNaN", {0, 0}, '/', {0x8000, 0}},
        HardCase{"FiniteOverZeroDividesByZero", {16383, I63}, '/', {0, 0}},
        HardCase{"InfinityMinusInfinity", {0x7FFF, I63}, '-', {0x7FFF, I63}},
        HardCase{"ZeroTimesInfinity", {0, 0}, '*', {0xFFFF, I63}},
        HardCase{"SignallingNaNIsQuietened", {0x7FFF, I63 | 1}, '+', {16383, I63}},
        HardCase{"LargerSignificandOfTwoNaNsWins",
                 {0x7FFF, I63 | 1},
                 '*',
                 {0xFFFF, I63 | (I63 >> 1) | 2}},
        HardCase{
            "QuietNaNWinsOverSignalling", {0x7FFF, I63 | 0x3FFF}, '+', {0xFFFF, I63 | (I63 >> 1)}},
        HardCase{"EqualSignificandsOfTwoNaNs",
                 {0xFFFF, I63 | (I63 >> 1) | 9},
                 '-',
                 {0x7FFF, I63 | (I63 >> 1) | 9}},
        HardCase{"EqualSignificandsOfTwoNaNsSwapped", {0x7FFF, I63 | 9}, '-', {0xFFFF, I63 | 9}},
        HardCase{"UnnormalIsRejected", {16383, 1}, '+', {16383, I63}},
        HardCase{"PseudoDenormalIsAccepted", {0, I63 | 7}, '*', {16383, I63}}),
    [](const testing::TestParamInfo<HardCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

#endif
