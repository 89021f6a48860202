#pragma once
// The 128-bit unsigned integer the software extended real computes its wide results in, and
// the two operations on it that a processor may lack: the 64 x 64-bit product and the division
// of 128 bits by 64.
#include <bit>
#include <cstdint>
#include <type_traits>

// Where the processor has neither (WebAssembly among others), both are composed of 32-bit
// halves with 64-bit operations, which beats the compiler's 128-bit helper routines.
#ifndef QUORVANE_SOFT_WIDE_HALVES
#if defined(__x86_64__) || defined(__aarch64__)
#define QUORVANE_SOFT_WIDE_HALVES 0
#else
#define QUORVANE_SOFT_WIDE_HALVES 1
#endif
#endif

namespace soft_extended_detail {

using U128 = unsigned __int128;

// std::bit_cast, which not every standard library has yet.
template <class To, class From>
constexpr To BitCast(const From& Value) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, Value);
}

constexpr int Clz128(U128 V) {
    const std::uint64_t High = static_cast<std::uint64_t>(V >> 64);
    return High != 0 ? std::countl_zero(High)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(V));
}

// The whole product of two 64-bit integers from 32-bit halves. The low half is the 64-bit
// product itself. Of the middle column, A0 B1 whole with the low half of A1 B0 and the carry of
// A0 B0 is at most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1: no carry is lost, and two masks and a
// sum fewer than with both middle products split.
constexpr U128 MulWideByHalves(std::uint64_t A, std::uint64_t B) {
    const std::uint64_t A0 = A & 0xFFFFFFFFu, A1 = A >> 32, B0 = B & 0xFFFFFFFFu, B1 = B >> 32;
    const std::uint64_t P00 = A0 * B0, P01 = A0 * B1, P10 = A1 * B0, P11 = A1 * B1;
    const std::uint64_t Middle = (P00 >> 32) + (P10 & 0xFFFFFFFFu) + P01;
    const std::uint64_t High = P11 + (P10 >> 32) + (Middle >> 32);
    return (U128(High) << 64) | (A * B);
}

// The whole product of two 64-bit integers.
constexpr U128 MulWide(std::uint64_t A, std::uint64_t B) {
#if QUORVANE_SOFT_WIDE_HALVES
    return MulWideByHalves(A, B);
#else
    return U128(A) * B;
#endif
}

// Quotient and remainder of High x 2^64 / Divisor, for a Divisor with its top bit set and a
// High below it: two steps of schoolbook division by 32-bit digits, each digit estimated from
// the divisor's upper half and corrected at most twice.
constexpr void DivideWideByHalves(std::uint64_t High, std::uint64_t Divisor,
                                  std::uint64_t& Quotient, std::uint64_t& Remainder) {
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const std::uint64_t V1 = Divisor >> 32, V0 = Divisor & 0xFFFFFFFFu;
    std::uint64_t Q1 = High / V1, Rest = High - Q1 * V1;
    while (Q1 >= Base || Q1 * V0 > (Rest << 32)) {
        --Q1;
        Rest += V1;
        if (Rest >= Base) break;
    }
    const std::uint64_t Partial = (High << 32) - Q1 * Divisor;
    std::uint64_t Q0 = Partial / V1;
    Rest = Partial - Q0 * V1;
    while (Q0 >= Base || Q0 * V0 > (Rest << 32)) {
        --Q0;
        Rest += V1;
        if (Rest >= Base) break;
    }
    Remainder = (Partial << 32) - Q0 * Divisor;
    Quotient = (Q1 << 32) | Q0;
}

// Quotient and remainder of High x 2^64 / Divisor, High below Divisor: the processor's own
// division where it has one for 128 bits by 64.
constexpr void DivideWide(std::uint64_t High, std::uint64_t Divisor, std::uint64_t& Quotient,
                          std::uint64_t& Remainder) {
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
        asm("divq %[d]"
            : "=a"(Quotient), "=d"(Remainder)
            : "a"(std::uint64_t{0}), "d"(High), [d] "r"(Divisor)
            : "cc");
        return;
    }
#endif
#if QUORVANE_SOFT_WIDE_HALVES
    DivideWideByHalves(High, Divisor, Quotient, Remainder);
#else
    const U128 Numerator = U128(High) << 64;
    Quotient = static_cast<std::uint64_t>(Numerator / Divisor);
    Remainder = static_cast<std::uint64_t>(Numerator % Divisor);
#endif
}

}  // namespace soft_extended_detail
