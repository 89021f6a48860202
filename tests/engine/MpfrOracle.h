#pragma once
// MPFR as the exact oracle of the correctly rounded functions: precision 64 and the extended
// format's exponent range, denormals by mpfr_subnormalize. The host's long double carries the
// values both ways exactly (on x86-64 it is the format itself).
#include <mpfr.h>

#include "Extended.h"

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

inline Extended MpfrRounded(MpfrFunction Function, Extended X) {
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t A, R;
    mpfr_init2(A, 64);
    mpfr_init2(R, 64);
    mpfr_set_ld(A, static_cast<long double>(X), MPFR_RNDN);
    int Ternary = Function(R, A, MPFR_RNDN);
    mpfr_subnormalize(R, Ternary, MPFR_RNDN);
    const long double Value = mpfr_get_ld(R, MPFR_RNDN);
    mpfr_clear(A);
    mpfr_clear(R);
    return Extended(Value);
}
