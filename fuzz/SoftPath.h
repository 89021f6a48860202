#pragma once
// The number conversions, the exponential and the correctly rounded functions of the software extended real's build of the
// runtime (SoftPath.cpp, compiled for that type), in plain types, so that a fuzz target built
// for the x87 unit can run both paths on the same input.
#include <cstdint>
#include <string>

struct SoftPathReal {
    std::uint16_t SignExponent = 0;
    std::uint64_t Significand = 0;
    unsigned Faults = 0;  // the software type's fault flags raised on the way
};

// TextToReal; false with the error's message in Message when the text is refused.
bool SoftPathTextToReal(const std::string& Text, char Separator, SoftPathReal& Result,
                        std::string& Message);
std::string SoftPathRealToText(std::uint16_t SignExponent, std::uint64_t Significand,
                               char Separator);
SoftPathReal SoftPathExp(std::uint16_t SignExponent, std::uint64_t Significand);

// The correctly rounded functions (Elementary.h) by their place in ElementaryNames.
inline constexpr const char* ElementaryNames[] = {"sqrt", "exp",  "ln",   "sin",  "cos",
                                                  "tan",  "atan", "sinh", "cosh", "tanh"};
SoftPathReal SoftPathElementary(int Function, std::uint16_t SignExponent,
                                std::uint64_t Significand);
