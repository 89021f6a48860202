// The software real taken apart against the packed one, operation by operation: a result that
// is in gives the packed result's bits and the packed operation raised no fault; an out
// operand gives an out result or marks a comparison; and what is plainly normal stays in, so
// that a pass on ordinary values never has to be done again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ExtendedBits.h"
#include "SoftExtended.h"
#include "SoftOperands.h"
#include "SoftUnpacked.h"

namespace {

constexpr std::uint64_t I63 = SoftExtended::IntegerBit;

// Normal and nonzero, with room below and above for any rounding: the unpacked result of
// normal nonzero operands must then be in.
bool WellInside(SoftExtended V) {
    return V.Biased() >= 2 && V.Biased() <= 0x7FFC && (V.Significand & I63) != 0;
}

SoftExtended Abs(SoftExtended V) {
    V.SignExponent &= 0x7FFFu;
    return V;
}

bool NonzeroIn(SoftUnpacked V) {
    return V.In() && V.Exponent != SoftUnpacked::ZeroExponent;
}

struct Tally {
    long Compared = 0;  // results that were in, checked bit for bit
};

// Unary operations are given B too, and ignore it. A chain of two may pass through a denormal
// on the way to a normal result, so only single operations must stay in.
enum class Form { Unary, Binary, Chain };

template <class F>
void CheckOperation(const char* Name, F Operation, ExtendedBits A, ExtendedBits B, Tally& T,
                    Form Kind = Form::Unary) {
    const bool UsesB = Kind == Form::Binary;
    const SoftUnpacked UA = ToSoft(A), UB = UsesB ? SoftUnpacked(ToSoft(B)) : SoftUnpacked(1);
    SoftFaultFlags = 0;
    const SoftExtended Packed = Operation(ToSoft(A), ToSoft(B));
    const unsigned Faults = SoftFaultFlags;
    SoftFaultFlags = 0;
    const SoftUnpacked Unpacked = Operation(UA, UB);
    const std::string What = Describe(A) + " " + Name + (UsesB ? " " + Describe(B) : "");
    ASSERT_EQ(SoftFaultFlags, 0u) << What;  // the unpacked form raises nothing
    SoftExtended Back;
    if (Unpacked.Pack(Back)) {
        EXPECT_EQ(FromSoft(Back), FromSoft(Packed)) << What;
        EXPECT_EQ(Faults, 0u) << What;
        ++T.Compared;
    }
    if (!UA.In() || !UB.In()) {
        EXPECT_FALSE(Unpacked.In()) << What << ": an out operand";
    }
    if (Kind != Form::Chain && NonzeroIn(UA) && NonzeroIn(UB) && WellInside(Packed)) {
        EXPECT_TRUE(Unpacked.In()) << What << ": a normal result left out";
    }
}

void CheckComparisons(ExtendedBits A, ExtendedBits B) {
    const SoftExtended PA = ToSoft(A), PB = ToSoft(B);
    const SoftUnpacked UA = PA, UB = PB;
    SoftUnpackedUndecided = false;
    const int Unpacked = (UA < UB) | (UA > UB) << 1 | (UA <= UB) << 2 | (UA >= UB) << 3;
    const std::string What = Describe(A) + " against " + Describe(B);
    if (UA.In() && UB.In()) {
        EXPECT_FALSE(SoftUnpackedUndecided) << What;
        EXPECT_EQ(Unpacked, (PA < PB) | (PA > PB) << 1 | (PA <= PB) << 2 | (PA >= PB) << 3) << What;
    } else {
        EXPECT_TRUE(SoftUnpackedUndecided) << What;
    }
    SoftUnpackedUndecided = false;
    SoftFaultFlags = 0;
}

// Every operation a pass uses, on one pair of operands.
void CheckAll(ExtendedBits A, ExtendedBits B, Tally& T) {
    CheckOperation(
        "+", [](auto X, auto Y) { return X + Y; }, A, B, T, Form::Binary);
    CheckOperation(
        "-", [](auto X, auto Y) { return X - Y; }, A, B, T, Form::Binary);
    CheckOperation(
        "*", [](auto X, auto Y) { return X * Y; }, A, B, T, Form::Binary);
    CheckOperation(
        "* 2", [](auto X, auto) { return X * 2; }, A, B, T);
    CheckOperation(
        "* 4", [](auto X, auto) { return X * 4; }, A, B, T);
    CheckOperation(
        "* 3", [](auto X, auto) { return X * 3; }, A, B, T);
    CheckOperation(
        "/ 2", [](auto X, auto) { return X / 2; }, A, B, T);
    CheckOperation(
        "/ 6", [](auto X, auto) { return X / 6; }, A, B, T);
    CheckOperation(
        "/ 7", [](auto X, auto) { return X / 7; }, A, B, T);
    CheckOperation(
        "/ 12", [](auto X, auto) { return X / 12; }, A, B, T);
    CheckOperation(
        "- 0.5", [](auto X, auto) { return X - 0.5L; }, A, B, T);
    // Chained: an out value must not come back in.
    CheckOperation(
        "/ 2 * 2", [](auto X, auto) { return X / 2 * 2; }, A, B, T, Form::Chain);
    CheckOperation(
        "/ 6 * 6", [](auto X, auto) { return X / 6 * 6; }, A, B, T, Form::Chain);
    CheckOperation(
        "(abs)", [](auto X, auto) { return Abs(X); }, A, B, T);
    CheckOperation(
        "(negated)", [](auto X, auto) { return -X; }, A, B, T);
    CheckComparisons(A, B);
}

ExtendedBits Bits(std::uint16_t SignExponent, std::uint64_t Significand) {
    return {SignExponent, Significand};
}

// The edges, each pair through every operation.
TEST(SoftUnpacked, EdgesAgreeWithThePackedReal) {
    const ExtendedBits One = Bits(0x3FFF, I63), Max = Bits(0x7FFE, ~std::uint64_t{0}),
                       Least = Bits(1, I63), Zero = Bits(0, 0), MinusZero = Bits(0x8000, 0);
    const ExtendedBits Pairs[][2] = {
        {One, One},                    // a carry
        {One, Bits(0xBFFF, I63)},      // exact cancellation: +0
        {Bits(0xBFFF, I63), One},      // the same from the other side
        {One, Bits(0xBFFF, I63 | 1)},  // equal exponents, B the larger
        {Bits(0x3FFF, I63 | 0x4000000000000000u), Bits(0xBFFF, ~std::uint64_t{0})},
        {One, Bits(0xBFFE, ~std::uint64_t{0})},                         // one place apart, all lost
        {One, Bits(0x3FFF - 63, I63 | 1)},                              // 63 places apart
        {One, Bits(0xBFFF - 64, I63 | 1)},                              // 64
        {One, Bits(0xBFFF - 65, I63)},                                  // 65: a power of two below
        {One, Bits(0x3FFF - 65, I63 | 1)},                              // 65 and a bit more
        {One, Bits(0xBFFF - 66, ~std::uint64_t{0})},                    // 66
        {Bits(0x3FFF, ~std::uint64_t{0}), Bits(0x3FFF - 64, I63)},      // a tie rounded up
        {Bits(0x3FFF, ~std::uint64_t{0} - 1), Bits(0x3FFF - 64, I63)},  // a tie kept even
        {Max, Max},                                                     // overflows
        {Max, One},                                                     // the largest exponent
        {Bits(0x7FFD, ~std::uint64_t{0}), Bits(0x7FFD, ~std::uint64_t{0})},
        {Least, One},                                     // the least normal stays
        {Bits(1, I63 | 1), One},                          // halved, it loses its last bit
        {Least, Bits(0x3FFE, I63)},                       // halved: a denormal
        {Bits(2, I63), Bits(0x3FFE, I63)},                // halved to the least normal
        {Bits(1, ~std::uint64_t{0}), Bits(0x8001, I63)},  // a difference of denormal size
        {Zero, One},                                      // zeros
        {One, MinusZero},
        {Zero, MinusZero},
        {MinusZero, MinusZero},
        {Zero, Zero},
        {Bits(0, 1), One},                                                       // a denormal: out
        {Bits(0x7FFF, I63), One},                                                // infinity: out
        {Bits(0x7FFF, I63 | 1), One},                                            // NaN: out
        {Bits(0x3FFF, 0x4000000000000000u), One},                                // unnormal: out
        {Bits(0x3FFF, 0xAAAAAAAAAAAAAAABu), Bits(0x3FFF, 0xC000000000000000u)},  // thirds
    };
    Tally T;
    for (const auto& P : Pairs) {
        CheckAll(P[0], P[1], T);
        CheckAll(P[1], P[0], T);
    }
    EXPECT_GT(T.Compared, 0);
}

// Random operands weighted towards the hard places; the second often close to the first.
TEST(SoftUnpacked, RandomOperandsAgreeWithThePackedReal) {
    OperandSource Source(20261224);
    Tally T;
    const long Pairs = 100000;
    for (long I = 0; I < Pairs && !HasFailure(); ++I) {
        const ExtendedBits A = Source.Next(nullptr);
        const ExtendedBits B = Source.Next(&A);
        CheckAll(A, B, T);
    }
    // Most results are in, so that the bits of most were compared (15 operations a pair).
    EXPECT_GT(T.Compared, Pairs * 15 / 2);
}

// What lets the pass on the type taken apart skip the later stages of its second half step:
// a product with a halved factor is the product halved, to the bit, whenever both are in.
TEST(SoftUnpacked, ProductWithAHalvedFactorIsTheProductHalved) {
    OperandSource Source(1224);
    long Both = 0;
    for (int I = 0; I < 100000 && !HasFailure(); ++I) {
        const ExtendedBits A = Source.Next(nullptr), B = Source.Next(&A);
        const SoftUnpacked X = ToSoft(A), Y = ToSoft(B);
        const SoftUnpacked Halved = X * (Y / 2), Later = X * Y / 2;
        if (!Halved.In() || !Later.In()) continue;
        ++Both;
        EXPECT_EQ(Halved.Significand, Later.Significand) << Describe(A) << " " << Describe(B);
        EXPECT_EQ(Halved.Exponent, Later.Exponent) << Describe(A) << " " << Describe(B);
        EXPECT_EQ(Halved.Sign, Later.Sign) << Describe(A) << " " << Describe(B);
    }
    EXPECT_GT(Both, 50000);
}

}  // namespace
