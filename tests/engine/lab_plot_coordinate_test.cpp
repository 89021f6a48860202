// The portrait's coordinate rule: scale times value, rounded ties to even, plus the offset,
// narrowed to 32 bits, with an error for each way it can fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "PlotCoordinate.h"

namespace {

// One coordinate that must come out: Scale times Value, rounded, plus Offset gives Expected.
// Offset has 64 bits because a case may need one that does not fit in 32, as OffsetBringsBack does
// with -4294967296.
struct Case {
    const char* Name;
    Extended Scale;
    Extended Value;
    std::int64_t Offset;
    std::int32_t Expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's bytes.
[[maybe_unused]] void PrintTo(const Case& C, std::ostream* Out) {
    *Out << C.Name;
}

class PlotCoordinateValue : public ::testing::TestWithParam<Case> {};

TEST_P(PlotCoordinateValue, RoundsAndAddsTheOffset) {
    const Case& C = GetParam();
    ClearFaults();
    EXPECT_EQ(PlotCoordinate(C.Scale, C.Value, C.Offset), C.Expected);
}

// The rounding comes before the offset: 300 * 0.2676 = 80.28 goes to 80, and 80 + 210 = 290.
// LargestCoordinate lands exactly on the limit, 2147483547 + 100 = 2147483647; one more is the
// AboveInt32 failure further down.
INSTANTIATE_TEST_SUITE_P(
    Rule, PlotCoordinateValue,
    ::testing::Values(
        // The starting state (0.2676, 0.1442, 0.5591) in each projection.
        Case{"StartRedX", 300, 0.2676L, 210, 290},    // 80.28
        Case{"StartRedY", 300, 0.1442L, 210, 253},    // 43.26
        Case{"StartBlueX", 200, 0.5591L, 430, 542},   // 111.82
        Case{"StartBlueY", 150, 0.2676L, 110, 150},   // 40.14
        Case{"StartGreenY", 150, 0.1442L, 320, 342},  // 21.63
        Case{"NegativeValue", 300, -0.5L, 210, 60}, Case{"TieDownToEven", 2, 1.25L, 0, 2},  // 2.5
        Case{"TieUpToEven", 2, 1.75L, 0, 4},                                                // 3.5
        Case{"NegativeTieToEven", 2, -1.25L, 0, -2},                                        // -2.5
        Case{"AboveTieRoundsUp", 2, 1.2500000001L, 0, 3},
        Case{"LargestCoordinate", 1, 2147483547.0L, 100, std::numeric_limits<std::int32_t>::max()},
        Case{"SmallestCoordinate", 1, -2147483648.0L, 0, std::numeric_limits<std::int32_t>::min()},
        // A product far outside 32 bits is still fine once the offset brings it back.
        Case{"OffsetBringsBack", 1, 4294967296.0L, -4294967296LL, 0}),
    [](const ::testing::TestParamInfo<Case>& Info) { return std::string(Info.param.Name); });

TEST(PlotCoordinate, AFaultLeftByEarlierWorkIsNotItsOwn) {
    // Without volatile the compiler could work out the product itself, and no flag would be raised
    // when the test runs.
    volatile Extended Big = std::numeric_limits<Extended>::max();
    volatile Extended Lost = Big * 2;  // raises the overflow flag, and nothing else
    (void)Lost;
    // If the setup left no flag, the expectation below would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(FaultRaised());
    EXPECT_EQ(PlotCoordinate(200, 0.5591L, 430), 542);
    // The flag would otherwise stay raised for whatever test runs next in this process.
    ClearFaults();
}

// The kinds of failure follow the stages of the rule: the product leaves the extended range, the
// product has no 64-bit integer, the sum with the offset leaves 64 bits, the sum does not fit in
// 32 bits.
enum class Failure { Overflow, InvalidOp, IntOverflow, RangeError };

struct FailCase {
    const char* Name;
    Extended Scale;
    Extended Value;
    std::int64_t Offset;
    Failure Expected;
};
[[maybe_unused]] void PrintTo(const FailCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class PlotCoordinateFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(PlotCoordinateFailure, RaisesItsError) {
    const FailCase& C = GetParam();
    ClearFaults();
    // EXPECT_THROW needs the exception type at compile time, so the enum value from the table is
    // turned into a type here. A new Failure value needs its own case, or the switch checks
    // nothing for it.
    switch (C.Expected) {
        case Failure::Overflow:
            EXPECT_THROW(PlotCoordinate(C.Scale, C.Value, C.Offset), EOverflow);
            break;
        case Failure::InvalidOp:
            EXPECT_THROW(PlotCoordinate(C.Scale, C.Value, C.Offset), EInvalidOp);
            break;
        case Failure::IntOverflow:
            EXPECT_THROW(PlotCoordinate(C.Scale, C.Value, C.Offset), EIntOverflow);
            break;
        case Failure::RangeError:
            EXPECT_THROW(PlotCoordinate(C.Scale, C.Value, C.Offset), ERangeError);
            break;
    }
    // Whatever the failure left in the floating-point flags, the next coordinate is not
    // blamed for it.
    EXPECT_EQ(PlotCoordinate(300, 0.5L, 210), 360);
}

// Several cases sit right at a limit. ProductJustBeyond64Bits is 2^63, one above the largest
// signed 64-bit integer. SumBeyond64Bits passes that integer by 1024, though its product still
// fits. AboveInt32 makes 2147483547 + 101 = 2147483648, one too many, and BelowInt32 makes 300 *
// -7158279 = -2147483700, 52 below the least value.
INSTANTIATE_TEST_SUITE_P(
    Rule, PlotCoordinateFailure,
    ::testing::Values(
        FailCase{"ProductBeyondExtendedRange", 300, std::numeric_limits<Extended>::max(), 210,
                 Failure::Overflow},
        FailCase{"ProductBeyond64Bits", 300, 1e17L, 210, Failure::InvalidOp},
        FailCase{"ProductJustBeyond64Bits", 1, 9223372036854775808.0L, 0, Failure::InvalidOp},
        FailCase{"NegativeProductBeyond64Bits", 300, -1e17L, 210, Failure::InvalidOp},
        FailCase{"NotANumber", 300, std::numeric_limits<Extended>::quiet_NaN(), 210,
                 Failure::InvalidOp},
        FailCase{"Infinity", 200, std::numeric_limits<Extended>::infinity(), 430,
                 Failure::InvalidOp},
        FailCase{"SumBeyond64Bits", 1, 9223372036854775807.0L - 1024.0L, 2048,
                 Failure::IntOverflow},
        FailCase{"NegativeSumBeyond64Bits", 1, -9223372036854775808.0L, -1, Failure::IntOverflow},
        FailCase{"AboveInt32", 1, 2147483547.0L, 101, Failure::RangeError},
        FailCase{"BelowInt32", 300, -7158279.0L, 0, Failure::RangeError},
        FailCase{"LargeStateValue", 150, 1e9L, 110, Failure::RangeError}),
    [](const ::testing::TestParamInfo<FailCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
