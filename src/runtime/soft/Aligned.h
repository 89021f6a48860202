#pragma once
// The exact sum or difference of two significands whose exponents lie D places apart, the
// larger first, before any rounding, for the alignments the common path of a sum leaves
// aside: shared by the packed software real's sum of normal numbers and by the real taken
// apart (SoftUnpacked.h), which differ only in how they round, pack and leave the range.
#include <cstdint>

#include "Wide.h"

namespace soft_extended_detail {

// Keep x 2^Shift + Rest / 2^64 (plus a little more when Sticky): the sum, Keep with its leading
// bit at 63, Shift 1 after a carry and 0 otherwise.
struct AlignedSum {
    std::uint64_t Keep, Rest, Shift;
    bool Sticky;
};

// MA + MB / 2^D for D below 65.
[[gnu::always_inline]] constexpr AlignedSum AddAligned(std::uint64_t MA, std::uint64_t MB,
                                                       unsigned D) {
    // MB / 2^D = Shifted + Guard / 2^64 exactly.
    const std::uint64_t Shifted = (MB >> (D & 63)) & (0 - static_cast<std::uint64_t>(D < 64));
    const std::uint64_t Guard = D != 0 ? MB << ((64 - D) & 63) : 0;
    std::uint64_t Sum = MA + Shifted;
    // A carry: one place to the right, the bit of Guard pushed out kept as the sticky one.
    const std::uint64_t Carry = Sum < MA;
    const std::uint64_t Sticky = Guard & Carry;
    const std::uint64_t Rest = (Guard >> Carry) | ((Sum << 63) & (0 - Carry));
    Sum = (Sum >> Carry) | (Carry << 63);
    return {Sum, Rest, Carry, Sticky != 0};
}

// MA x 2^D - MB for D of 0 or 1 and MA x 2^D at least MB, exactly: the cancellation of a
// difference, in units of MB's last place, below 2^65. Where the 128-bit integer is composed
// (WebAssembly among others), of 64-bit operations: a shift of 128 bits by a variable count is
// a call there (the portrait's call in WebAssembly about 10 % faster).
struct ShortDifference {
    std::uint64_t High, Low;
};

[[gnu::always_inline]] constexpr ShortDifference SubtractNear(std::uint64_t MA, std::uint64_t MB,
                                                              unsigned D) {
#if QUORVANE_SOFT_WIDE_HALVES
    const std::uint64_t Shifted = MA << D;
    return {((MA >> 63) & D) - static_cast<std::uint64_t>(Shifted < MB), Shifted - MB};
#else
    const U128 Exact = (U128(MA) << D) - MB;
    return {static_cast<std::uint64_t>(Exact >> 64), static_cast<std::uint64_t>(Exact)};
#endif
}

// Wide x 2^(E + Up - 127), E the exponent of MA's integer bit and Wide's leading bit 127 or
// 126: the difference.
struct WideDifference {
    U128 Wide;
    int Up;
};

// MA - MB / 2^D for D of 64 or 65 and MA normal, everything below the wide result folded into
// its last bit.
[[gnu::always_inline]] constexpr WideDifference SubtractFar(std::uint64_t MA, std::uint64_t MB,
                                                            unsigned D) {
    const U128 WA = U128(MA) << 63;
    U128 WB = U128(MB) << 63;
    const bool Lost = (WB << (128 - D)) != 0;
    WB >>= D;
    if (Lost) WB |= 1;
    // The difference exceeds 2^125: its leading bit is 126 or 125.
    U128 Difference = WA - WB;
    int Up = 1;
    if ((Difference >> 126) == 0) {
        Difference <<= 1;
        Up = 0;
    }
    return {Difference, Up};
}

}  // namespace soft_extended_detail
