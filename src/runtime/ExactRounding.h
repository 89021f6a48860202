#pragma once
// The arithmetic's own rounding, for the wide results of the exact conversions and the exact
// evaluation of the elementary functions.
#include "SoftExtended.h"

class SoftExactRounding {
public:
    static constexpr SoftExtended RoundPack(bool Sign, int Exponent,
                                            soft_extended_detail::U128 Wide, bool Sticky) {
        return SoftExtended::RoundPack(Sign, Exponent, Wide, Sticky);
    }
};

namespace exact_arithmetic {

// (-1)^Sign x Wide x 2^(Exponent - 127) (+ a nonzero rest below when Sticky), rounded to
// nearest even, without leaving a trace in the fault flags.
inline SoftExtended QuietRoundPack(bool Sign, int Exponent, soft_extended_detail::U128 Wide,
                                   bool Sticky) {
    const unsigned Saved = SoftFaultFlags;
    const SoftExtended R = SoftExactRounding::RoundPack(Sign, Exponent, Wide, Sticky);
    SoftFaultFlags = Saved;
    return R;
}

}  // namespace exact_arithmetic
