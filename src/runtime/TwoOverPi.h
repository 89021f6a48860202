#pragma once
// The binary digits of 2/pi that the exact reduction of the circular functions multiplies by:
// floor(2/pi x 2^TwoOverPiBits) in hexadecimal, most significant first. Enough for the largest
// finite argument (2^16384, whose last significand bit weighs 2^16320) with two thousand bits
// to spare for the reduced argument.
namespace exact_arithmetic {

inline constexpr int TwoOverPiBits = 18560;
extern const char TwoOverPiHex[];

}  // namespace exact_arithmetic
