// The portrait's coordinates for its fixed scales and offsets take a short road for ordinary
// state values: the same result and the same error as the general rule for every value, at the
// edge of that road and far beyond it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "Errors.h"
#include "ExtendedTesting.h"
#include "FloatingPointFaults.h"
#include "PlotCoordinate.h"

namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

Extended FromBits(std::uint16_t SignExponent, std::uint64_t Significand) {
    Extended Value{};
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    std::memcpy(&Value, Bytes, sizeof Value);
    return Value;
}

Extended NextAwayFromZero(Extended Value) {
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, &Value, 8);
    std::memcpy(&SignExponent, reinterpret_cast<const unsigned char*>(&Value) + 8, 2);
    if (Significand == ~std::uint64_t{0}) return FromBits(SignExponent + 1, IntegerBit);
    return FromBits(SignExponent, Significand + 1);
}

// What one coordinate came to: its value, or the kind and message of its error.
struct Outcome {
    std::int32_t Value = 0;
    std::string Error;
    bool operator==(const Outcome&) const = default;
};

template <class Fn>
Outcome Run(Fn&& Coordinate) {
    ClearFaults();
    Outcome O;
    try {
        O.Value = Coordinate();
    } catch (const Exception& E) {
        O.Error = std::string(typeid(E).name()) + ": " + E.Message();
    }
    return O;
}

template <int Scale, int Offset>
void ExpectSameAsTheRule(const std::vector<Extended>& Values, const char* Set) {
    for (std::size_t i = 0; i < Values.size(); ++i) {
        const Extended V = Values[i];
        const Outcome Rule = Run([&] { return PlotCoordinate(Scale, V, Offset); });
        const Outcome Short = Run([&] { return PlotCoordinateOf<Scale, Offset>(V); });
        EXPECT_EQ(Short, Rule) << Set << " value #" << i << " (" << double(V) << ") with scale "
                               << Scale << ", offset " << Offset << ": short road gives "
                               << Short.Value << Short.Error << ", the rule " << Rule.Value
                               << Rule.Error;
    }
}

// Every projection of the drawing, and the largest scales and offsets the short road allows,
// where the product comes closest to the end of 32 bits.
void ExpectSameAsTheRuleEverywhere(const std::vector<Extended>& Values, const char* Set) {
    ExpectSameAsTheRule<300, 210>(Values, Set);
    ExpectSameAsTheRule<150, 110>(Values, Set);
    ExpectSameAsTheRule<150, 320>(Values, Set);
    ExpectSameAsTheRule<200, 430>(Values, Set);
    ExpectSameAsTheRule<1024, (1 << 20)>(Values, Set);
    ExpectSameAsTheRule<-1024, -(1 << 20)>(Values, Set);
    ExpectSameAsTheRule<1, 0>(Values, Set);
}

std::vector<Extended> WithNegatives(std::vector<Extended> Values) {
    const std::size_t N = Values.size();
    for (std::size_t i = 0; i < N; ++i) Values.push_back(-Values[i]);
    return Values;
}

const Extended Bound = 1048576.0L;  // 2^20, the first value past the short road

TEST(PlotCoordinateShortRoad, TakenExactlyBelowTwoToTheTwentieth) {
    using PlotCoordinateDetail::IsModestNormal;
    EXPECT_TRUE(IsModestNormal(NextTowardZero(Bound)));
    EXPECT_TRUE(IsModestNormal(-NextTowardZero(Bound)));
    EXPECT_FALSE(IsModestNormal(Bound));
    EXPECT_FALSE(IsModestNormal(-Bound));
    EXPECT_TRUE(IsModestNormal(std::numeric_limits<Extended>::min()));  // the least normal
    EXPECT_TRUE(IsModestNormal(0.5591L));
    EXPECT_FALSE(IsModestNormal(Extended(0)));
    EXPECT_FALSE(IsModestNormal(std::numeric_limits<Extended>::denorm_min()));
    EXPECT_FALSE(IsModestNormal(FromBits(16383, IntegerBit >> 1)));  // no integer bit
}

TEST(PlotCoordinateShortRoad, SameAsTheRuleAroundTheBound) {
    std::vector<Extended> Values;
    for (Extended Edge : {Bound, Bound / 2, Bound * 2, Extended(2147483648.0L / 1024)}) {
        Extended Below = Edge, Above = Edge;
        for (int i = 0; i < 3; ++i) {
            Below = NextTowardZero(Below);
            Above = NextAwayFromZero(Above);
            Values.push_back(Below);
            Values.push_back(Above);
        }
        Values.push_back(Edge);
        Values.push_back(Edge - 0.5L);
        Values.push_back(Edge + 0.5L);
    }
    ExpectSameAsTheRuleEverywhere(WithNegatives(Values), "bound");
}

TEST(PlotCoordinateShortRoad, SameAsTheRuleAtHalfPixels) {
    // Exact ties of each scale (300/8 = 37.5, 200/16 = 12.5, 150/4 = 37.5, and for scale 1 the
    // halves themselves), the values just either side, and products that only round onto a tie.
    std::vector<Extended> Values;
    for (Extended Tie : {0.125L, 0.375L, 0.0625L, 0.1875L, 0.25L, 0.75L, 0.5L, 1.5L, 2.5L,
                         1048575.5L, 12.5L / 200, 37.5L / 300}) {
        Values.push_back(Tie);
        Values.push_back(NextTowardZero(Tie));
        Values.push_back(NextAwayFromZero(Tie));
        Values.push_back(NextTowardZero(NextTowardZero(Tie)));
        Values.push_back(NextAwayFromZero(NextAwayFromZero(Tie)));
    }
    ExpectSameAsTheRuleEverywhere(WithNegatives(Values), "ties");
}

TEST(PlotCoordinateShortRoad, SameAsTheRuleForSpecialValues) {
    using L = std::numeric_limits<Extended>;
    const std::vector<Extended> Values = WithNegatives({
        Extended(0),
        L::denorm_min(),
        FromBits(0, IntegerBit - 1),  // the largest denormal
        FromBits(0, IntegerBit),      // a pseudo-denormal
        L::min(),
        L::max(),
        NextTowardZero(L::max()),
        L::infinity(),
        L::quiet_NaN(),
        FromBits(0x7FFF, IntegerBit | 1),  // a signalling NaN
        FromBits(16383, IntegerBit >> 1),  // an unnormal of the size of 0.5
        FromBits(0x7FFF, 0),               // a pseudo-infinity
        9223372036854775807.0L,            // products beyond 64 bits
        1e17L,
        2147483648.0L,  // and beyond 32 bits
        7158279.0L,
        1e9L,
    });
    ExpectSameAsTheRuleEverywhere(Values, "special");
}

TEST(PlotCoordinateShortRoad, SameAsTheRuleForRandomValues) {
    // Seeded patterns with exponents from far below one pixel to far beyond 32 bits, integer
    // bit mostly set, either sign.
    std::mt19937_64 Random(20240611);
    std::vector<Extended> Values;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t R = Random();
        const unsigned Exponent = 16383 - 80 + unsigned(R % 120);
        std::uint64_t Significand = Random();
        if ((R >> 8) % 16 != 0) Significand |= IntegerBit;
        const bool Negative = (R >> 12) & 1;
        Values.push_back(FromBits(std::uint16_t((Negative ? 0x8000u : 0) | Exponent), Significand));
    }
    ExpectSameAsTheRuleEverywhere(Values, "random");
}

}  // namespace
