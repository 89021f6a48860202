// The 128-bit operations built from 32-bit halves (for WebAssembly, which has no wide product
// or division) against the compiler's own 128-bit integer: the same product and the same
// quotient and remainder, at the operands where a carry between the halves is largest and on
// random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "soft/Wide.h"

namespace {

using soft_extended_detail::DivideWideByHalves;
using soft_extended_detail::MulWideByHalves;
using soft_extended_detail::U128;

constexpr std::uint64_t Ones = ~std::uint64_t{0};

// Each half all ones, all zeros, one, or its top bit: every carry of the middle column at its
// largest and smallest.
constexpr std::uint64_t Edges[] = {0,
                                   1,
                                   0xFFFFFFFFu,
                                   std::uint64_t{1} << 32,
                                   std::uint64_t{1} << 63,
                                   Ones,
                                   Ones - 1,
                                   Ones << 32,
                                   (std::uint64_t{1} << 63) | 0xFFFFFFFFu,
                                   0x8000000080000000u,
                                   0xFFFFFFFF00000001u,
                                   0x00000001FFFFFFFFu};

TEST(SoftWideHalves, ProductIsTheWholeProduct) {
    for (const std::uint64_t A : Edges)
        for (const std::uint64_t B : Edges)
            EXPECT_TRUE(MulWideByHalves(A, B) == U128(A) * B) << std::hex << A << " * " << B;
    std::mt19937_64 Random(20270103);
    for (int I = 0; I < 1'000'000; ++I) {
        const std::uint64_t A = Random(), B = Random() >> (Random() & 63);
        ASSERT_TRUE(MulWideByHalves(A, B) == U128(A) * B) << std::hex << A << " * " << B;
    }
    static_assert(MulWideByHalves(Ones, Ones) == U128(Ones) * Ones);
}

TEST(SoftWideHalves, QuotientAndRemainderAreExact) {
    std::mt19937_64 Random(3012027);
    const auto Check = [](std::uint64_t High, std::uint64_t Divisor) {
        std::uint64_t Q = 0, R = 0;
        DivideWideByHalves(High, Divisor, Q, R);
        const U128 Numerator = U128(High) << 64;
        return Q == static_cast<std::uint64_t>(Numerator / Divisor) &&
               R == static_cast<std::uint64_t>(Numerator % Divisor);
    };
    // A divisor with its top bit set and a High below it, as the software real's division has.
    for (const std::uint64_t D : Edges) {
        const std::uint64_t Divisor = D | (std::uint64_t{1} << 63);
        for (const std::uint64_t H : Edges)
            if (H < Divisor) {
                EXPECT_TRUE(Check(H, Divisor)) << std::hex << H << " / " << Divisor;
            }
        EXPECT_TRUE(Check(Divisor - 1, Divisor)) << std::hex << Divisor;
    }
    for (int I = 0; I < 1'000'000; ++I) {
        const std::uint64_t Divisor = Random() | (std::uint64_t{1} << 63);
        const std::uint64_t High = Random() % Divisor;
        ASSERT_TRUE(Check(High, Divisor)) << std::hex << High << " / " << Divisor;
    }
}

}  // namespace
