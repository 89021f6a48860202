/*
 * Gives each distinct constant one operation in the list, found again by its bit pattern.
 */
#include "Recipe.h"

#include <cstring>

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// Only the ten bytes of the value are taken: the padding of a long double is unspecified and could
// make equal constants differ.
std::pair<std::uint64_t, std::uint16_t> BitsOf(Extended V) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, &V, 8);
    std::memcpy(&SignExponent, reinterpret_cast<const char*>(&V) + 8, 2);
    return {Significand, SignExponent};
#else
    return {V.Significand, V.SignExponent};
#endif
}

}  // namespace

Recipe::Value Recipe::Constant(Extended V) {
    // Compared by bits, 0 and -0 stay two constants, though == calls them equal.
    const auto Bits = BitsOf(V);
    const auto Known = ConstantValues_.find(Bits);
    if (Known != ConstantValues_.end()) return Known->second;
    Constants_.push_back(V);
    const Value Made =
        Push({Kind::Constant, 0, 0, static_cast<std::uint32_t>(Constants_.size() - 1)});
    ConstantValues_.emplace(Bits, Made);
    return Made;
}

QUORVANE_EXTENDED_NAMESPACE_END
