/*
 * Wraps the software real's conversions and functions in plain integers and strings, so a caller
 * needs none of that type's headers; each numeric call clears the fault flags, computes, then
 * returns the bits and flags together.
 */
#include "SoftPath.h"

#include "Elementary.h"
#include "Errors.h"
#include "Exponential.h"
#include "RealToText.h"
#include "TextToReal.h"

static_assert(ExtendedIsSoftware, "SoftPath.cpp must be compiled with QUORVANE_SOFT_EXTENDED");

bool SoftPathTextToReal(const std::string& Text, char Separator, SoftPathReal& Result,
                        std::string& Message) {
    // Cleared first, so that Result reports only the faults of this conversion and none left by an
    // earlier call.
    SoftFaultFlags = 0;
    try {
        const Extended R = TextToReal(Text, Separator);
        Result = {R.SignExponent, R.Significand, SoftFaultFlags};
        return true;
    } catch (const Exception& E) {
        // Result stays untouched here; only Message is set.
        Message = E.Message();
        return false;
    }
}

std::string SoftPathRealToText(std::uint16_t SignExponent, std::uint64_t Significand,
                               char Separator) {
    return RealToText(Extended::FromBits(SignExponent, Significand), Separator);
}

SoftPathReal SoftPathExp(std::uint16_t SignExponent, std::uint64_t Significand) {
    SoftFaultFlags = 0;
    const Extended R = Exp(Extended::FromBits(SignExponent, Significand));
    return {R.SignExponent, R.Significand, SoftFaultFlags};
}

SoftPathReal SoftPathElementary(int Function, std::uint16_t SignExponent,
                                std::uint64_t Significand) {
    // The order must match ElementaryNames, because Function indexes both; it must lie between 0
    // and 9.
    static Extended (*const Functions[])(Extended) = {
        Sqrt,       RoundedExp,  RoundedLn,   RoundedSin,  RoundedCos,
        RoundedTan, RoundedAtan, RoundedSinh, RoundedCosh, RoundedTanh};
    SoftFaultFlags = 0;
    const Extended R = Functions[Function](Extended::FromBits(SignExponent, Significand));
    return {R.SignExponent, R.Significand, SoftFaultFlags};
}
