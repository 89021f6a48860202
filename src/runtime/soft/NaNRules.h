#pragma once
// The unit's rules for results when an operand is not a number (part of SoftExtended.h).
#include "../SoftExtended.h"

// KA or KB at least QNaN.
constexpr SoftExtended SoftExtended::NaNResult(SoftExtended A, Kind KA, SoftExtended B, Kind KB) {
    if (KA == Kind::Rejected || KB == Kind::Rejected) {
        Raise(SoftInvalid);
        return DefaultNaN();
    }
    if (KA == Kind::SNaN || KB == Kind::SNaN) Raise(SoftInvalid);
    constexpr std::uint64_t Quiet = IntegerBit >> 1;
    const bool NaNA = KA >= Kind::QNaN, NaNB = KB >= Kind::QNaN;
    SoftExtended R = A;
    if (NaNA && NaNB) {
        // A quiet NaN wins over a signalling one, else the larger significand.
        if (KA != KB) {
            if (KB == Kind::QNaN) R = B;
        } else if (B.Significand > A.Significand ||
                   (B.Significand == A.Significand && !B.Negative() && A.Negative())) {
            R = B;
        }
    } else if (NaNB) {
        R = B;
    }
    R.Significand |= Quiet;
    return R;
}
