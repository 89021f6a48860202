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

namespace {

std::uint64_t OperationCount() {
    const char* Text = std::getenv("QUORVANE_SOFT_OPERATIONS");
    return Text ? std::strtoull(Text, nullptr, 10) : 300000;
}

// Operands weighted towards the places where rounding and faults go wrong.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t Seed) : Random(Seed) {}

    ExtendedBits Next(const ExtendedBits* Partner) {
        const std::uint64_t Choice = Random() % 16;
        const std::uint16_t Sign = (Random() & 1) ? 0x8000 : 0;
        switch (Choice) {
            case 0:  // anything at all, rejected encodings included
                return {static_cast<std::uint16_t>(Random()), Random()};
            case 1:  // specials
                return Special(Sign);
            case 2: {  // denormals and pseudo-denormals, zero among them
                const unsigned Shift = unsigned(Random() % 65);
                const std::uint64_t S = Significand();
                return {Sign, Shift == 64 ? 0 : S >> Shift};
            }
            case 3:  // near the top of the range
                return {static_cast<std::uint16_t>(Sign | (0x7FFE - Random() % 64)), Normal()};
            case 4:  // near the bottom of the range
                return {static_cast<std::uint16_t>(Sign | (1 + Random() % 128)), Normal()};
            case 5:
            case 6:  // close to the partner: cancellation, equal values, ties in sums
                if (Partner != nullptr) return NearPartner(*Partner);
                [[fallthrough]];
            case 7:  // few bits set: exact products, halfway cases
                return {static_cast<std::uint16_t>(Sign | (16383 - 40 + Random() % 80)), Sparse()};
            case 8:  // small integers
                return BitsOf(
                    static_cast<long double>(static_cast<std::int64_t>(Random() % 2001) - 1000));
            case 9:  // halfway below the last place of a full significand
                return {static_cast<std::uint16_t>(Sign | (16383 - 70 + Random() % 140)),
                        (Normal() | 1) << (Random() % 3)};
            default:  // ordinary values around one
                return {static_cast<std::uint16_t>(Sign | (16383 - 64 + Random() % 128)), Normal()};
        }
    }

    std::uint64_t Raw() { return Random(); }

private:
    std::uint64_t Significand() {
        const std::uint64_t Pick = Random() % 4;
        if (Pick == 0) return Sparse();
        if (Pick == 1) return ~std::uint64_t{0} << (Random() % 64);
        return Random();
    }
    std::uint64_t Normal() { return Significand() | SoftExtended::IntegerBit; }
    std::uint64_t Sparse() {
        std::uint64_t S = SoftExtended::IntegerBit;
        const int Count = static_cast<int>(Random() % 4);
        for (int I = 0; I < Count; ++I) S |= std::uint64_t{1} << (Random() % 64);
        return S;
    }
    ExtendedBits Special(std::uint16_t Sign) {
        switch (Random() % 10) {
            case 0:
                return {Sign, 0};
            case 1:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF), SoftExtended::IntegerBit};
            case 2:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF),
                        0xC000000000000000u | (Random() >> 2 & Random())};
            case 3:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF),
                        0x8000000000000000u | (Random() >> 2) | 1};
            case 4:
                return {Sign, 1};  // least denormal
            case 5:
                return {static_cast<std::uint16_t>(Sign | 1),
                        SoftExtended::IntegerBit};  // least normal
            case 6:
                return {static_cast<std::uint16_t>(Sign | 0x7FFE), ~std::uint64_t{0}};  // largest
            case 7:
                return {Sign, SoftExtended::IntegerBit | Random()};  // pseudo-denormal
            case 8:
                return {static_cast<std::uint16_t>(Sign | (1 + Random() % 0x7FFE)),
                        Random() >> 1};  // unnormal
            default:
                return {static_cast<std::uint16_t>(Sign | 0x7FFF), Random() >> 1};  // pseudo-NaN
        }
    }
    ExtendedBits NearPartner(ExtendedBits P) {
        ExtendedBits B = P;
        const std::uint64_t Pick = Random() % 4;
        if (Pick == 0) B.SignExponent ^= 0x8000;
        const int Delta = static_cast<int>(Random() % 130) - 65;
        const int Exponent = (P.SignExponent & 0x7FFF) + (Pick == 1 ? Delta : 0);
        if (Exponent > 0 && Exponent < 0x7FFF)
            B.SignExponent = static_cast<std::uint16_t>((B.SignExponent & 0x8000) | Exponent);
        B.Significand ^= Random() >> (Random() % 64);
        if (Pick != 3 && (B.SignExponent & 0x7FFF) != 0) B.Significand |= SoftExtended::IntegerBit;
        return B;
    }

    std::mt19937_64 Random;
};

struct Outcome {
    ExtendedBits Value;
    int Faults;
    bool operator==(const Outcome&) const = default;
};

Outcome OnUnit(Op Operation, ExtendedBits A, ExtendedBits B) {
    volatile long double X = ValueOf(A), Y = ValueOf(B);
    volatile long double R;
    const int Faults = UnitFaultsOf([&] { R = Apply(Operation, X, Y); });
    return {BitsOf(R), Faults};
}

Outcome InSoftware(Op Operation, ExtendedBits A, ExtendedBits B) {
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
    void TearDown() override { std::feclearexcept(FE_ALL_EXCEPT); }
};

TEST_F(SoftAgainstUnit, ArithmeticGivesTheSameBitsAndFaults) {
    const std::uint64_t Count = OperationCount();
    OperandSource Source(20261222);
    std::uint64_t Failures = 0;
    for (std::uint64_t I = 0; I < Count; ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        const ExtendedBits B = Source.Next(&A);
        const Op Operation = static_cast<Op>(I % 4);
        const Outcome Unit = OnUnit(Operation, A, B);
        const Outcome Soft = InSoftware(Operation, A, B);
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
        const std::uint64_t U = Source.Raw() >> (Source.Raw() % 64);
        if (FromSoft(SoftExtended(M)) != BitsOf(static_cast<long double>(M)) && ++Failures <= 20)
            ADD_FAILURE() << "from " << M;
        if (FromSoft(SoftExtended(U)) != BitsOf(static_cast<long double>(U)) && ++Failures <= 20)
            ADD_FAILURE() << "from " << U;

        // To the nearest integer, ties to even, wherever the value fits.
        const ExtendedBits A = Source.Next(nullptr);
        const long double X = ValueOf(A);
        if (SoftExtended::KindOf(ToSoft(A)) <= SoftExtended::Kind::Finite && X >= -0x1p63L &&
            X < 0x1p63L - 0.5L) {
            std::int64_t Unit;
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

// Cases written out, so that a failure names the rule that broke.
struct HardCase {
    const char* Name;
    ExtendedBits A;
    char Operation;
    ExtendedBits B;
};

[[maybe_unused]] void PrintTo(const HardCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SoftHardCases : public SoftAgainstUnit, public testing::WithParamInterface<HardCase> {};

TEST_P(SoftHardCases, MatchTheUnit) {
    const HardCase& C = GetParam();
    const Op Operation = C.Operation == '+'   ? Op::Add
                         : C.Operation == '-' ? Op::Sub
                         : C.Operation == '*' ? Op::Mul
                                              : Op::Div;
    const Outcome Unit = OnUnit(Operation, C.A, C.B);
    const Outcome Soft = InSoftware(Operation, C.A, C.B);
    EXPECT_EQ(Describe(Soft.Value), Describe(Unit.Value));
    EXPECT_EQ(Soft.Faults, Unit.Faults);
}

constexpr std::uint64_t I63 = SoftExtended::IntegerBit;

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
