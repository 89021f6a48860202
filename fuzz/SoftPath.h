#pragma once
// The number conversions and the exponential of the software extended real's build of the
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
