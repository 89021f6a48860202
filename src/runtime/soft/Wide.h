#pragma once
// The 128-bit unsigned integer the software extended real computes its wide results in.
#include <bit>
#include <cstdint>

namespace soft_extended_detail {

using U128 = unsigned __int128;

constexpr int Clz128(U128 V)
{
    const std::uint64_t High = static_cast<std::uint64_t>(V >> 64);
    return High != 0 ? std::countl_zero(High) : 64 + std::countl_zero(static_cast<std::uint64_t>(V));
}

}  // namespace soft_extended_detail
