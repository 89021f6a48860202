// The equation system: the starting state's exact bits and the right-hand sides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Unit2.h"

namespace {

// Pins the equation system down to the last bit. The fields of InitialState are taken apart into
// sign, exponent and significand and compared with fixed patterns; DerivY, DerivZ and DerivW are
// then evaluated at points whose results are known exactly, at the starting state, and at a point
// where the order of summing shows in the rounding.
struct Bits {
    bool Negative;
    unsigned BiasedExponent;
    std::uint64_t Significand;
};

// Reads the 80-bit little-endian layout: eight bytes of significand with its explicit leading 1,
// then two of sign and exponent. Bytes past the tenth are padding and are ignored.
Bits BitsOf(Extended V) {
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &V, sizeof V);
    std::uint64_t significand;
    std::memcpy(&significand, raw, 8);
    const unsigned signExp = raw[8] | (unsigned(raw[9]) << 8);
    return {(signExp & 0x8000u) != 0, signExp & 0x7FFFu, significand};
}

struct BitCase {
    const char* Name;
    // A pointer to member, so one test body can pick Y, Z or W from InitialState.
    Extended SystemState::*Field;
    Bits Expected;
};

// Case names, not the bytes of the record, in test listings.
[[maybe_unused]] void PrintTo(const BitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class InitialStateBits : public ::testing::TestWithParam<BitCase> {};

TEST_P(InitialStateBits, IsTheExtendedNearestToTheDecimal) {
    const BitCase& c = GetParam();
    const Bits b = BitsOf(InitialState.*(c.Field));
    EXPECT_EQ(b.Negative, c.Expected.Negative);
    EXPECT_EQ(b.BiasedExponent, c.Expected.BiasedExponent);
    EXPECT_EQ(b.Significand, c.Expected.Significand);
}

// The exponent bias is 0x3FFF. For W, 0x3FFE means 2^-1 and the significand is about 1.1182, which
// gives 0.5591.
INSTANTIATE_TEST_SUITE_P(
    Fields, InitialStateBits,
    ::testing::Values(BitCase{"Y", &SystemState::Y, {false, 0x3FFD, 0x8902DE00D1B71759ull}},
                      BitCase{"Z", &SystemState::Z, {false, 0x3FFC, 0x93A92A305532617Cull}},
                      BitCase{"W", &SystemState::W, {false, 0x3FFE, 0x8F212D77318FC505ull}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(InitialStateBits, DiffersFromTheDoubleWidened) {
    // The trap the literal suffix avoids: a double rounded first is another number.
    EXPECT_NE(InitialState.Y, static_cast<Extended>(0.2676));
    EXPECT_NE(InitialState.Z, static_cast<Extended>(0.1442));
    EXPECT_NE(InitialState.W, static_cast<Extended>(0.5591));
}

struct RhsCase {
    Extended Y, Z, W;
    Extended DY, DZ, DW;
};

[[maybe_unused]] void PrintTo(const RhsCase& Case, std::ostream* Out) {
    *Out << "(" << double(Case.Y) << ", " << double(Case.Z) << ", " << double(Case.W) << ")";
}

class ExactRightHandSides : public ::testing::TestWithParam<RhsCase> {};

// Exact equality is fair because the points are short binary fractions whose results need no
// rounding. x varies to show that the equations ignore it.
TEST_P(ExactRightHandSides, MatchExactlyAtAnyX) {
    const RhsCase& c = GetParam();
    for (Extended x : {0.0L, 1.0L, -3.5L, 1e300L}) {
        EXPECT_EQ(DerivY(x, c.Y, c.Z, c.W), c.DY) << "x=" << double(x);
        EXPECT_EQ(DerivZ(x, c.Y, c.Z, c.W), c.DZ) << "x=" << double(x);
        EXPECT_EQ(DerivW(x, c.Y, c.Z, c.W), c.DW) << "x=" << double(x);
    }
}

// For (1, 2, 3) the factor w - 0.5 is 2.5, so y' = 2.5 - 2 = 0.5, z' = 5 + 1 = 6 and w' = 3 - (1 +
// 4 + 9) = -11. The first two points are at rest.
INSTANTIATE_TEST_SUITE_P(Points, ExactRightHandSides,
                         ::testing::Values(RhsCase{0, 0, 0, 0, 0, 0}, RhsCase{0, 0, 1, 0, 0, 0},
                                           RhsCase{0.5L, 0, 0.5L, 0, 0.5L, 0},
                                           RhsCase{0, 0.5L, 0.5L, -0.5L, 0, 0},
                                           RhsCase{1, 2, 3, 0.5L, 6, -11},
                                           RhsCase{-1, 0.25L, -2, 2.25L, -1.625L, -7.0625L}));

TEST(RightHandSides, AtInitialState) {
    const SystemState& s = InitialState;
    // The difference is taken in Extended before the cast, since doubles near 0.1 lie about
    // 1.4e-17 apart. The bound allows one unit in the last place here and for w', but none for z',
    // where a unit is about 2.7e-20.
    EXPECT_NEAR(double(DerivY(0, s.Y, s.Z, s.W) - -0.12838484L), 0.0, 2e-20);
    EXPECT_NEAR(double(DerivZ(0, s.Y, s.Z, s.W) - 0.27612222L), 0.0, 2e-20);
    EXPECT_NEAR(double(DerivW(0, s.Y, s.Z, s.W) - 0.15410379L), 0.0, 2e-20);
}

TEST(RightHandSides, SquaresAreSummedYZThenW) {
    // y^2 + z^2 = 1 + 2^-64 is a tie that rounds to 1, and so does adding w^2 = 2^-64; summing
    // z^2 + w^2 first would give 1 + 2^-63 and a different w'.
    const Extended z = 0x1p-32L, w = 0x1p-32L;
    EXPECT_EQ(DerivW(0, 1, z, w), -(1 - 0x1p-32L));
    // Below 1 the extended values are 2^-64 apart, so both expected numbers are exact and differ
    // by two units.
    EXPECT_NE(DerivW(0, 1, z, w), -(1 - 0x1p-32L + 0x1p-63L));
}

}  // namespace
