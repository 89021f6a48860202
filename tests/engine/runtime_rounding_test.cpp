/*
 * Checks the checked integer conversions and sums: rounding an Extended to 64 bits, guarded 64-bit
 * addition, narrowing to 32 bits and writing an integer as text. Valid inputs go through tables
 * that pair operands with the exact result. Inputs that do not fit go through separate suites that
 * expect a particular exception type and its exact message. The tables concentrate on the ends of
 * the integer ranges, where a wrapped or truncated result could look plausible.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>

#include "Errors.h"
#include "Rounding.h"

namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;
using Int32Limits = std::numeric_limits<std::int32_t>;
using RealLimits = std::numeric_limits<Extended>;

struct RoundCase {
    Extended Value;
    std::int64_t Rounded;
};

// 21 digits are needed to show operands such as 9223372036854775806.5 without losing the half that
// makes them ties.
std::ostream& operator<<(std::ostream& Out, const RoundCase& Case) {
    return Out << std::setprecision(21) << Case.Value << " -> " << Case.Rounded;
}

class RoundToInt64Table : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt64Table, GivesNearestTiesToEven) {
    EXPECT_EQ(RoundToInt64(GetParam().Value), GetParam().Rounded);
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, and the negative side mirrors
// this. In the last row the spacing of extended values is 1/2, which makes it the largest tie
// whose result still fits.
INSTANTIATE_TEST_SUITE_P(
    Ties, RoundToInt64Table,
    testing::Values(RoundCase{0.5L, 0}, RoundCase{1.5L, 2}, RoundCase{2.5L, 2}, RoundCase{3.5L, 4},
                    RoundCase{-0.5L, 0}, RoundCase{-1.5L, -2}, RoundCase{-2.5L, -2},
                    RoundCase{-3.5L, -4},
                    RoundCase{4503599627370496.5L, 4503599627370496},  // 2^52 + 1/2
                    RoundCase{9223372036854775806.5L, 9223372036854775806}));

// The first value is 1/2 - 2^-65. Adding 1/2 to it and cutting would fail, because the sum 1 -
// 2^-65 itself rounds to 1. The values around 2.5 differ from the tie in the last bit of the
// significand only.
INSTANTIATE_TEST_SUITE_P(NearTies, RoundToInt64Table,
                         testing::Values(RoundCase{0x1.fffffffffffffffep-2L, 0},  // just below 1/2
                                         RoundCase{0x1.4000000000000002p+1L, 3},  // just above 2.5
                                         RoundCase{-0x1.4000000000000002p+1L, -3},
                                         RoundCase{2.4999L, 2}, RoundCase{-7.6L, -8}));

// Both ends of the range are whole numbers that a 64-bit significand holds exactly, so they must
// come back unchanged and without an error.
INSTANTIATE_TEST_SUITE_P(
    Whole, RoundToInt64Table,
    testing::Values(RoundCase{0.0L, 0}, RoundCase{-0.0L, 0}, RoundCase{RealLimits::denorm_min(), 0},
                    RoundCase{101.0L, 101},
                    RoundCase{9007199254740993.0L,
                              9007199254740993},  // 2^53 + 1, beyond double precision
                    RoundCase{9223372036854775807.0L, Int64Limits::max()},
                    RoundCase{-9223372036854775808.0L, Int64Limits::min()}));

class RoundToInt64Invalid : public testing::TestWithParam<Extended> {};

// The failure line is reached only if the call returns. An exception of another type is not caught
// here and fails the test through GoogleTest.
TEST_P(RoundToInt64Invalid, RaisesInvalidOperation) {
    try {
        RoundToInt64(GetParam());
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOp& Error) {
        EXPECT_EQ(Error.Message(), "Invalid floating point operation");
    }
}

// The range is not symmetric: -2^63 fits and 2^63 does not. 9223372036854775807.5 is a tie whose
// even neighbour is 2^63, so the range has to be judged on the rounded result, not on the operand.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, RoundToInt64Invalid,
    testing::Values(
        RealLimits::quiet_NaN(), RealLimits::infinity(), -RealLimits::infinity(),
        9223372036854775808.0L,  // 2^63
        9223372036854775807.5L,  // rounds to 2^63
        9223372036854775807.4L,  // the nearest extended is ...807.5, which rounds to 2^63
        -9223372036854775809.0L, 1e19L, -1e19L, RealLimits::max()));

struct AddCase {
    std::int64_t A;
    std::int64_t B;
    std::int64_t Sum;
};

std::ostream& operator<<(std::ostream& Out, const AddCase& Case) {
    return Out << Case.A << " + " << Case.B << " = " << Case.Sum;
}

class AddGuardedTable : public testing::TestWithParam<AddCase> {};

TEST_P(AddGuardedTable, AddsWithinRange) {
    EXPECT_EQ(AddGuarded(GetParam().A, GetParam().B), GetParam().Sum);
}

// Sums that land exactly on a limit are still valid. Operands of opposite sign can never overflow,
// even at the extremes: the minimum plus the maximum is -1.
INSTANTIATE_TEST_SUITE_P(Sums, AddGuardedTable,
                         testing::Values(AddCase{1, 2, 3}, AddCase{-5, 3, -2},
                                         AddCase{Int64Limits::max(), 0, Int64Limits::max()},
                                         AddCase{Int64Limits::max() - 1, 1, Int64Limits::max()},
                                         AddCase{Int64Limits::min(), 0, Int64Limits::min()},
                                         AddCase{Int64Limits::min() + 1, -1, Int64Limits::min()},
                                         AddCase{Int64Limits::min(), Int64Limits::max(), -1}));

// Has no expected sum, because the true sum does not fit in 64 bits.
struct OverflowCase {
    std::int64_t A;
    std::int64_t B;
};

std::ostream& operator<<(std::ostream& Out, const OverflowCase& Case) {
    return Out << Case.A << " + " << Case.B;
}

class AddGuardedOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(AddGuardedOverflow, RaisesIntegerOverflow) {
    try {
        AddGuarded(GetParam().A, GetParam().B);
        ADD_FAILURE() << "no error";
    } catch (const EIntOverflow& Error) {
        EXPECT_EQ(Error.Message(), "Integer overflow");
    }
}

// Covers both directions and both operand orders. With wrapping, the minimum plus itself would
// give 0 and the maximum plus itself -2, results that look harmless.
INSTANTIATE_TEST_SUITE_P(Edges, AddGuardedOverflow,
                         testing::Values(OverflowCase{Int64Limits::max(), 1},
                                         OverflowCase{1, Int64Limits::max()},
                                         OverflowCase{Int64Limits::min(), -1},
                                         OverflowCase{Int64Limits::max(), Int64Limits::max()},
                                         OverflowCase{Int64Limits::min(), Int64Limits::min()}));

TEST(NarrowToInt32, KeepsValuesThatFit) {
    EXPECT_EQ(NarrowToInt32(0), 0);
    EXPECT_EQ(NarrowToInt32(-1), -1);
    EXPECT_EQ(NarrowToInt32(Int32Limits::max()), Int32Limits::max());
    EXPECT_EQ(NarrowToInt32(Int32Limits::min()), Int32Limits::min());
}

class NarrowToInt32Range : public testing::TestWithParam<std::int64_t> {};

TEST_P(NarrowToInt32Range, RaisesRangeError) {
    try {
        NarrowToInt32(GetParam());
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& Error) {
        EXPECT_EQ(Error.Message(), "Range check error");
    }
}

// The limits are widened to 64 bits before 1 is added or taken away; in 32 bits that step would
// itself overflow. The low 32 bits of the two 64-bit limits are -1 and 0, so plain truncation
// would pass them off as small numbers.
INSTANTIATE_TEST_SUITE_P(Edges, NarrowToInt32Range,
                         testing::Values(std::int64_t{Int32Limits::max()} + 1,
                                         std::int64_t{Int32Limits::min()} - 1,
                                         std::int64_t{4294967296},  // would wrap to 0
                                         Int64Limits::max(), Int64Limits::min()));

struct IntTextCase {
    std::int64_t Value;
    const char* Text;
};

std::ostream& operator<<(std::ostream& Out, const IntTextCase& Case) {
    return Out << Case.Value << " -> \"" << Case.Text << '"';
}

class IntToTextTable : public testing::TestWithParam<IntTextCase> {};

TEST_P(IntToTextTable, PlainDecimal) {
    EXPECT_EQ(IntToText(GetParam().Value), GetParam().Text);
}

// The minimum has no positive counterpart in 64 bits, so its digits cannot be had by negating it
// in the same type. Large values get no group separators.
INSTANTIATE_TEST_SUITE_P(Values, IntToTextTable,
                         testing::Values(IntTextCase{0, "0"}, IntTextCase{7, "7"},
                                         IntTextCase{-7, "-7"}, IntTextCase{101, "101"},
                                         IntTextCase{1000000, "1000000"},
                                         IntTextCase{Int64Limits::max(), "9223372036854775807"},
                                         IntTextCase{Int64Limits::min(), "-9223372036854775808"}));

}  // namespace
