#pragma once
// The extended real: the x87 80-bit format, 64-bit significand with explicit leading bit.
// Every digit the program shows depends on this format. Where long double is that format it is
// the type itself; elsewhere (or with QUORVANE_SOFT_EXTENDED) the same format is computed in
// software, operation for operation with the same results.
#include <cmath>
#include <limits>

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384 && \
    !defined(QUORVANE_SOFT_EXTENDED)
#define QUORVANE_EXTENDED_IS_LONG_DOUBLE 1
#else
#define QUORVANE_EXTENDED_IS_LONG_DOUBLE 0
#endif

// Every name whose meaning depends on the type (the state, the integrator, the conversions,
// the fault flags) lives in a namespace of its own for each type, opened inline so that code
// names it without qualification: the runtime and the core built for both types link into one
// program (the benchmarks and the fuzzers time and compare them side by side).
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
#define QUORVANE_EXTENDED_NAMESPACE_BEGIN inline namespace x87 {
#else
#define QUORVANE_EXTENDED_NAMESPACE_BEGIN inline namespace soft {
#include "SoftExtended.h"
#endif
#define QUORVANE_EXTENDED_NAMESPACE_END }

QUORVANE_EXTENDED_NAMESPACE_BEGIN

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE

using Extended = long double;
inline constexpr bool ExtendedIsSoftware = false;

inline Extended Abs(Extended X) {
    return std::fabs(X);
}
inline bool IsFinite(Extended X) {
    return std::isfinite(X);
}
inline bool IsInf(Extended X) {
    return std::isinf(X);
}
inline bool IsNaN(Extended X) {
    return std::isnan(X);
}
inline bool SignBit(Extended X) {
    return std::signbit(X);
}
// fmax: the larger one, a NaN giving way to a number.
inline Extended Max(Extended A, Extended B) {
    return std::fmax(A, B);
}

#else

using Extended = SoftExtended;
inline constexpr bool ExtendedIsSoftware = true;

inline constexpr Extended Abs(Extended X) {
    X.SignExponent &= 0x7FFFu;
    return X;
}
inline constexpr bool IsFinite(Extended X) {
    const auto K = SoftExtended::KindOf(X);
    return K == SoftExtended::Kind::Zero || K == SoftExtended::Kind::Finite;
}
inline constexpr bool IsInf(Extended X) {
    return SoftExtended::KindOf(X) == SoftExtended::Kind::Infinite;
}
inline constexpr bool IsNaN(Extended X) {
    return SoftExtended::KindOf(X) >= SoftExtended::Kind::QNaN;
}
inline constexpr bool SignBit(Extended X) {
    return X.Negative();
}
inline constexpr Extended Max(Extended A, Extended B) {
    if (IsNaN(A)) return B;
    if (IsNaN(B)) return A;
    return A < B ? B : A;
}

#endif

QUORVANE_EXTENDED_NAMESPACE_END

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format (64 significand bits)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
