#pragma once
// Systems written by hand for the tests of the reference solution, and MPFR as the oracle of
// their closed-form solutions.
#include <cstddef>
#include <utility>

#include <mpfr.h>

#include "Extended.h"
#include "FloatingPointFaults.h"
#include "RightHandSides.h"

// A system from a function (X, State, Out) of n components.
template <class Function>
class HandSystem : public RightHandSides {
public:
    HandSystem(std::size_t Size, bool ReadsX, Function F)
        : Size_(Size), ReadsX_(ReadsX), F_(std::move(F)) {}
    std::size_t Size() const override { return Size_; }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override {
        F_(X, State, Out);
    }
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override {
        ClearFaults();
        F_(X, State, Out);
        RaisePendingFault();
    }
    bool ReadsX() const override { return ReadsX_; }

private:
    std::size_t Size_;
    bool ReadsX_;
    Function F_;
};

template <class Function>
HandSystem<Function> MakeSystem(std::size_t Size, bool ReadsX, Function F) {
    return HandSystem<Function>(Size, ReadsX, std::move(F));
}

// A real of 256 bits, for the closed forms and for the errors measured against them.
class Exact {
public:
    Exact() { mpfr_init2(V, 256); }
    explicit Exact(Extended X) : Exact() { mpfr_set_ld(V, static_cast<long double>(X), MPFR_RNDN); }
    Exact(const Exact& O) : Exact() { mpfr_set(V, O.V, MPFR_RNDN); }
    Exact& operator=(const Exact& O) {
        mpfr_set(V, O.V, MPFR_RNDN);
        return *this;
    }
    ~Exact() { mpfr_clear(V); }
    mpfr_t V;
};

inline Exact operator-(const Exact& A, const Exact& B) {
    Exact R;
    mpfr_sub(R.V, A.V, B.V, MPFR_RNDN);
    return R;
}

// |Size| / max(|Of|, 1): a size set against a value, with relative and absolute tolerance alike.
inline double Scaled(const Exact& Size, const Exact& Of) {
    Exact R, Scale;
    mpfr_abs(R.V, Size.V, MPFR_RNDN);
    mpfr_abs(Scale.V, Of.V, MPFR_RNDN);
    if (mpfr_cmp_ui(Scale.V, 1) < 0) mpfr_set_ui(Scale.V, 1, MPFR_RNDN);
    mpfr_div(R.V, R.V, Scale.V, MPFR_RNDN);
    return mpfr_get_d(R.V, MPFR_RNDN);
}

// The error of A against the true B, scaled as above.
inline double ScaledError(const Exact& A, const Exact& B) {
    return Scaled(A - B, B);
}
