/*
 * Carries an argument to the exact evaluation and the result back, whichever form the extended
 * real has in this build. ElementaryFallback converts to the software form, counts the call per
 * thread, evaluates, raises the reported faults and converts back.
 */
#include "Elementary.h"

#include <cstring>
#include <limits>

#include "ExactElementary.h"
#include "FastElementary.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

SoftExtended ToSoft(Extended X) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    SoftExtended S;
    // The unit's format holds the significand in the first 8 bytes and sign with exponent in the
    // next 2; the rest is padding. 1.0 gives 2^63 and 0x3FFF.
    unsigned char Bytes[sizeof X];
    std::memcpy(Bytes, &X, sizeof X);
    std::memcpy(&S.Significand, Bytes, 8);
    std::memcpy(&S.SignExponent, Bytes + 8, 2);
    return S;
#else
    return X;
#endif
}

Extended FromSoft(SoftExtended S) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &S.Significand, 8);
    std::memcpy(Bytes + 8, &S.SignExponent, 2);
    Extended X;
    std::memcpy(&X, Bytes, sizeof X);
    return X;
#else
    return S;
#endif
}

// The flags raised as the arithmetic raises them: on the unit by operations that fault.
void RaiseFaults(unsigned Faults) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // Volatile keeps these operations from being folded at compile time, so the unit really
    // executes them and sets its sticky flags.
    volatile Extended Zero = 0, Largest = std::numeric_limits<Extended>::max();
    volatile Extended Result;
    if (Faults & SoftInvalid) Result = Zero / Zero;
    if (Faults & SoftZeroDivide) Result = 1 / Zero;
    if (Faults & SoftOverflow) Result = Largest * Largest;
    (void)Result;
#else
    SoftFaultFlags |= Faults;
#endif
}

thread_local unsigned long SlowPaths = 0;

}  // namespace

Extended ElementaryFallback(ElementaryFunction F, Extended X) {
    const SoftExtended S = ToSoft(X);
    // NaNs take the arithmetic's own rules and are not counted.
    if (SoftExtended::KindOf(S) >= SoftExtended::Kind::QNaN) return X + X;
    ++SlowPaths;
    const ElementaryResult R = ExactElementary(F, S);
    RaiseFaults(R.Faults);
    return FromSoft(R.Value);
}

unsigned long ElementarySlowPaths() {
    return SlowPaths;
}

QUORVANE_EXTENDED_NAMESPACE_END
