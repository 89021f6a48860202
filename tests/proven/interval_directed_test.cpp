// The directed rounding under the intervals: the software real's own against the x87 unit's
// rounding control, bit for bit, on operands weighted towards where rounding goes wrong; and
// the bounds of every operation around its result to nearest.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "Directed.h"
#include "Interval.h"
#include "ExtendedBits.h"
#include "SoftExtended.h"
#include "SoftOperands.h"

namespace {

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE

struct DirectedCase {
    const char* Name;
    SoftExtended (*Soft)(SoftExtended, SoftExtended, bool);
    long double (*Up)(long double, long double);
    long double (*Down)(long double, long double);
};

const DirectedCase Cases[] = {
    {"add", SoftExtended::AddDirected, AddUp, AddDown},
    {"sub", SoftExtended::SubDirected, SubUp, SubDown},
    {"mul", SoftExtended::MulDirected, MulUp, MulDown},
    {"div", SoftExtended::DivDirected, DivUp, DivDown},
};

TEST(DirectedRounding, SoftwareRealGivesTheUnitsBitsInBothDirections) {
    OperandSource Source(20270103);
    for (int I = 0; I < 200000; ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        const ExtendedBits B = Source.Next(&A);
        for (const DirectedCase& C : Cases) {
            for (const bool Upward : {true, false}) {
                const ExtendedBits Soft = FromSoft(C.Soft(ToSoft(A), ToSoft(B), Upward));
                const long double Unit =
                    Upward ? C.Up(ValueOf(A), ValueOf(B)) : C.Down(ValueOf(A), ValueOf(B));
                ASSERT_EQ(Soft, BitsOf(Unit))
                    << C.Name << (Upward ? " up " : " down ") << Describe(A) << " " << Describe(B)
                    << ": soft " << Describe(Soft) << ", unit " << Describe(BitsOf(Unit));
            }
        }
    }
    SoftFaultFlags = 0;
}

// The software type's square root rounded upwards and downwards from the one to nearest and a
// directed product, here on the unit's own operations, against its fsqrt under the control.
TEST(DirectedRounding, RootFromTheNearestRootIsTheUnitsDirectedRoot) {
    OperandSource Source(7);
    for (int I = 0; I < 100000; ++I) {
        long double A = std::fabs(ValueOf(Source.Next(nullptr)));
        if (!std::isfinite(A) || A == 0) continue;
        if (I % 2 == 0) A = std::nextafter(std::floor(std::sqrt(A)) * std::floor(std::sqrt(A)), A);
        long double R = A;
        asm("fsqrt" : "+t"(R));
        const long double Up = MulDown(R, R) >= A ? R : NextUp(R);
        const long double Down = MulUp(R, R) <= A ? R : NextDown(R);
        ASSERT_EQ(BitsOf(Up), BitsOf(SqrtUp(A))) << Describe(BitsOf(A));
        ASSERT_EQ(BitsOf(Down), BitsOf(SqrtDown(A))) << Describe(BitsOf(A));
    }
}

// Nothing else runs under the directed control: a sum to nearest after one is to nearest.
TEST(DirectedRounding, LeavesTheControlWordAsItFoundIt) {
    std::uint16_t Before, After;
    asm volatile("fnstcw %0" : "=m"(Before));
    volatile long double One = 1, Third = 3;
    (void)DivUp(One, Third);
    (void)SqrtDown(Third);
    asm volatile("fnstcw %0" : "=m"(After));
    EXPECT_EQ(Before, After);
    EXPECT_EQ(BitsOf(One / Third), BitsOf(1.0L / 3.0L));
}

#endif

// On every path: each pair of bounds holds the result to nearest, one place apart at most,
// and meets it where the result is exact.
TEST(DirectedRounding, BoundsHoldTheNearestResultWithinOnePlace) {
    struct Pair {
        Extended A, B;
    };
    const Extended Tiny = std::numeric_limits<Extended>::denorm_min();
    const Pair Pairs[] = {{1, 3},    {2, 3},     {-1, 7},  {10, Extended(1) / 3},
                          {1, Tiny}, {-5, 0.1L}, {Tiny, 3}};
    for (const Pair& P : Pairs) {
        const Extended Nearest[] = {P.A + P.B, P.A - P.B, P.A * P.B, P.A / P.B};
        const Extended Up[] = {AddUp(P.A, P.B), SubUp(P.A, P.B), MulUp(P.A, P.B), DivUp(P.A, P.B)};
        const Extended Down[] = {AddDown(P.A, P.B), SubDown(P.A, P.B), MulDown(P.A, P.B),
                                 DivDown(P.A, P.B)};
        for (int K = 0; K < 4; ++K) {
            EXPECT_LE(Down[K], Nearest[K]) << K << " " << P.A << " " << P.B;
            EXPECT_GE(Up[K], Nearest[K]) << K << " " << P.A << " " << P.B;
            EXPECT_TRUE(Up[K] == Down[K] || NextUp(Down[K]) == Up[K]) << K << " " << P.A;
        }
    }
    EXPECT_EQ(AddUp(1, 2), 3);
    EXPECT_EQ(AddDown(1, 2), 3);
    EXPECT_EQ(MulUp(3, 0.5L), 1.5L);
    EXPECT_EQ(SqrtUp(9), 3);
    EXPECT_EQ(SqrtDown(9), 3);
    EXPECT_LT(SqrtDown(2), SqrtUp(2));
    EXPECT_EQ(NextUp(SqrtDown(2)), SqrtUp(2));
    // Exact cancellation is -0 downwards, +0 upwards.
    EXPECT_TRUE(SignBit(SubDown(1, 1)));
    EXPECT_FALSE(SignBit(SubUp(1, 1)));
    // Overflow: towards the infinity only in its own direction.
    const Extended Big = std::numeric_limits<Extended>::max();
    EXPECT_TRUE(IsInf(AddUp(Big, Big)));
    EXPECT_EQ(AddDown(Big, Big), Big);
    EXPECT_EQ(NextDown(Extended(0)), -Tiny);
    EXPECT_EQ(NextUp(Extended(0)), Tiny);
}

}  // namespace

namespace {

// Bit for bit, or both not a number (0 / 0 and the like: the sign of a NaN is no bound's).
bool Same(Extended A, Extended B) {
    if (IsNaN(A) || IsNaN(B)) return IsNaN(A) && IsNaN(B);
    return BitsOf(static_cast<long double>(A)) == BitsOf(static_cast<long double>(B));
}

// The interval operations' pairs of bounds under one change of the control are the single
// operations' bounds, bit for bit, and the products and quotients by signs are the smallest
// and largest of all four directed ones.
TEST(DirectedRounding, PairsAndSignCasesGiveTheSingleOperationsBounds) {
    OperandSource Source(99);
    for (int I = 0; I < 100000; ++I) {
        Extended V[4];
        for (Extended& X : V) {
            const ExtendedBits B = Source.Next(nullptr);
            X = static_cast<Extended>(ValueOf(B));
            // Numbers only: the encodings the unit rejects give NaNs whose sign is no bound's.
            if (!IsFinite(X) || IsNaN(X * 1)) X = Extended(I % 7) - 3;
        }
        Extended Down, Up;
        AddOutward(V[0], V[1], V[2], V[3], Down, Up);
        ASSERT_TRUE(Same(Down, AddDown(V[0], V[1])));
        ASSERT_TRUE(Same(Up, AddUp(V[2], V[3])));
        MulOutward(V[0], V[1], V[2], V[3], Down, Up);
        ASSERT_TRUE(Same(Down, MulDown(V[0], V[1])));
        ASSERT_TRUE(Same(Up, MulUp(V[2], V[3])));
        DivOutward(V[0], V[1], V[2], V[3], Down, Up);
        ASSERT_TRUE(Same(Down, DivDown(V[0], V[1])));
        ASSERT_TRUE(Same(Up, DivUp(V[2], V[3])));

        const Interval A{std::min(V[0], V[1]), std::max(V[0], V[1])};
        const Interval B{std::min(V[2], V[3]), std::max(V[2], V[3])};
        const Interval P = A * B;
        const Extended Lo = std::min(
            {MulDown(A.Lo, B.Lo), MulDown(A.Lo, B.Hi), MulDown(A.Hi, B.Lo), MulDown(A.Hi, B.Hi)});
        const Extended Hi =
            std::max({MulUp(A.Lo, B.Lo), MulUp(A.Lo, B.Hi), MulUp(A.Hi, B.Lo), MulUp(A.Hi, B.Hi)});
        ASSERT_TRUE(P.Lo == Lo && P.Hi == Hi) << A.Lo << " " << A.Hi << " " << B.Lo << " " << B.Hi;
        if (B.ContainsZero()) continue;
        const Interval Q = A / B;
        const Extended QLo = std::min(
            {DivDown(A.Lo, B.Lo), DivDown(A.Lo, B.Hi), DivDown(A.Hi, B.Lo), DivDown(A.Hi, B.Hi)});
        const Extended QHi =
            std::max({DivUp(A.Lo, B.Lo), DivUp(A.Lo, B.Hi), DivUp(A.Hi, B.Lo), DivUp(A.Hi, B.Hi)});
        ASSERT_TRUE(Q.Lo == QLo && Q.Hi == QHi)
            << A.Lo << " " << A.Hi << " " << B.Lo << " " << B.Hi;
    }
    SoftFaultFlags = 0;
}

}  // namespace

namespace {

// Every directed operation and interval operation of a few operands, in a fixed order.
std::vector<Extended> AllBounds(const Extended* V) {
    std::vector<Extended> Out = {AddUp(V[0], V[1]),   AddDown(V[0], V[1]), SubUp(V[0], V[1]),
                                 SubDown(V[0], V[1]), MulUp(V[0], V[1]),   MulDown(V[0], V[1]),
                                 DivUp(V[0], V[1]),   DivDown(V[0], V[1]), SqrtUp(Abs(V[2])),
                                 SqrtDown(Abs(V[2])), NextUp(V[3]),        NextDown(V[3])};
    Extended Down, Up;
    AddOutward(V[0], V[1], V[2], V[3], Down, Up);
    Out.insert(Out.end(), {Down, Up});
    MulOutward(V[0], V[1], V[2], V[3], Down, Up);
    Out.insert(Out.end(), {Down, Up});
    DivOutward(V[0], V[1], V[2], V[3], Down, Up);
    Out.insert(Out.end(), {Down, Up});
    const Interval A{std::min(V[0], V[1]), std::max(V[0], V[1])};
    const Interval B{std::min(V[2], V[3]), std::max(V[2], V[3])};
    for (const Interval& R : {A + B, A - B, A * B, A / B, Square(A)})
        Out.insert(Out.end(), {R.Lo, R.Hi});
    return Out;
}

// Under one hold of the rounding (UnderUpwardRounding, the lower bounds by negation) every
// bound is the one the single operations give, bit for bit, rounded inwards too when the tests
// ask for it; a nested hold keeps the outer one; and the control word is restored after it.
TEST(DirectedRounding, HeldRoundingGivesTheSingleOperationsBitsAndRestoresTheWord) {
    OperandSource Source(31);
    for (const bool Inwards : {false, true}) {
        RoundInwardsForTests = Inwards;
        for (int I = 0; I < 50000; ++I) {
            Extended V[4];
            for (Extended& X : V) {
                const ExtendedBits B = Source.Next(nullptr);
                X = static_cast<Extended>(ValueOf(B));
                if (!IsFinite(X) || IsNaN(X * 1)) X = Extended(I % 7) - 3;
            }
            const std::vector<Extended> Single = AllBounds(V);
            std::vector<Extended> Held, Nested;
            UnderUpwardRounding([&] {
                Held = AllBounds(V);
                UnderUpwardRounding([&] { Nested = AllBounds(V); });
            });
            ASSERT_EQ(Held.size(), Single.size());
            for (std::size_t K = 0; K < Single.size(); ++K) {
                ASSERT_TRUE(Same(Held[K], Single[K]))
                    << "bound " << K << (Inwards ? " inwards" : "") << ": " << V[0] << " " << V[1]
                    << " " << V[2] << " " << V[3];
                ASSERT_TRUE(Same(Nested[K], Single[K])) << "nested, bound " << K;
            }
        }
    }
    RoundInwardsForTests = false;
    SoftFaultFlags = 0;
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    std::uint16_t Before, After;
    asm volatile("fnstcw %0" : "=m"(Before));
    volatile long double One = 1, Third = 3;
    UnderUpwardRounding([&] { (void)DivUp(One, Third); });
    asm volatile("fnstcw %0" : "=m"(After));
    EXPECT_EQ(Before, After);
    EXPECT_EQ(BitsOf(One / Third), BitsOf(1.0L / 3.0L));
#endif
}

}  // namespace
