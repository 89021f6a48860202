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

using FastPath = bool (*)(fixed_point::Argument, Extended&);

// The fast path first: it turns down NaNs and the encodings the unit rejects, which take the
// arithmetic's own NaN rules here.
Extended Evaluate(ElementaryFunction F, Extended X, FastPath Fast) {
    const SoftExtended S = ToSoft(X);
    Extended Result;
    if (Fast(fixed_point::Argument(S.Significand, S.SignExponent & 0x7FFF,
                                   (S.SignExponent & 0x8000) != 0),
             Result))
        return Result;
    if (SoftExtended::KindOf(S) >= SoftExtended::Kind::QNaN) return X + X;
    ++SlowPaths;
    const ElementaryResult R = ExactElementary(F, S);
    RaiseFaults(R.Faults);
    return FromSoft(R.Value);
}

}  // namespace

Extended RoundedExp(Extended X) {
    return Evaluate(ElementaryFunction::Exp, X, FastExp);
}
Extended RoundedLn(Extended X) {
    return Evaluate(ElementaryFunction::Ln, X, FastLn);
}
Extended RoundedSin(Extended X) {
    return Evaluate(ElementaryFunction::Sin, X, FastSin);
}
Extended RoundedCos(Extended X) {
    return Evaluate(ElementaryFunction::Cos, X, FastCos);
}
Extended RoundedTan(Extended X) {
    return Evaluate(ElementaryFunction::Tan, X, FastTan);
}
Extended RoundedAtan(Extended X) {
    return Evaluate(ElementaryFunction::Atan, X, FastAtan);
}
Extended RoundedSinh(Extended X) {
    return Evaluate(ElementaryFunction::Sinh, X, FastSinh);
}
Extended RoundedCosh(Extended X) {
    return Evaluate(ElementaryFunction::Cosh, X, FastCosh);
}
Extended RoundedTanh(Extended X) {
    return Evaluate(ElementaryFunction::Tanh, X, FastTanh);
}

unsigned long ElementarySlowPaths() {
    return SlowPaths;
}

QUORVANE_EXTENDED_NAMESPACE_END
