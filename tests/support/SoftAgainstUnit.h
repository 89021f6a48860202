#pragma once
// What the checks of the software extended real against the x87 unit share (the engine test and
// the fuzz target): the same operation written once for both forms, the comparisons on the unit
// with the instructions GCC chooses, and each form's faults. Only where the unit exists.
#include <cfenv>

#include "ExtendedBits.h"
#include "SoftExtended.h"
#include "SoftOperands.h"
#include "UnitFaults.h"

// The faults the software type keeps, with the unit's bit values.
static_assert(SoftInvalid == FE_INVALID && SoftZeroDivide == FE_DIVBYZERO &&
              SoftOverflow == FE_OVERFLOW);

enum class Op { Add, Sub, Mul, Div };

inline const char* SymbolOf(Op Operation) {
    static const char* const Symbols[] = {"+", "-", "*", "/"};
    return Symbols[static_cast<int>(Operation)];
}

// One template for long double and SoftExtended, so that both forms are given the same
// operation by construction.
template <class Real>
Real Apply(Op Operation, Real X, Real Y) {
    switch (Operation) {
        case Op::Add:
            return X + Y;
        case Op::Sub:
            return X - Y;
        case Op::Mul:
            return X * Y;
        case Op::Div:
            break;
    }
    // The software real taken apart has no general quotient, and is never asked for one.
    if constexpr (requires { X / Y; })
        return X / Y;
    else
        __builtin_trap();
}

// The six comparisons, a bit each: < > <= >= == !=. On the unit with the instructions GCC
// writes for them, whatever compiler builds the check (clang tests every ordering quietly):
// fcomi, which signals for every NaN, for < > <= >=; fucomi, which signals only for signalling
// ones, for == and !=. Carry: below, zero: equal, parity: unordered (with both others set).
inline int UnitComparisons(long double X, long double Y) {
    bool C, Z, P;
    asm volatile("fcomi %%st(1), %%st" : "=@ccc"(C), "=@ccz"(Z), "=@ccp"(P) : "t"(X), "u"(Y));
    const int Orderings = (C && !Z && !P) | (!C && !Z) << 1 | ((C || Z) && !P) << 2 | (!C) << 3;
    asm volatile("fucomi %%st(1), %%st" : "=@ccc"(C), "=@ccz"(Z), "=@ccp"(P) : "t"(X), "u"(Y));
    return Orderings | (Z && !P) << 4 | (!Z || P) << 5;
}

inline int SoftComparisons(SoftExtended X, SoftExtended Y) {
    return (X < Y) | (X > Y) << 1 | (X <= Y) << 2 | (X >= Y) << 3 | (X == Y) << 4 | (X != Y) << 5;
}

// The faults that Operation raises with the software type (UnitFaultsOf: on the unit).
template <class F>
int SoftFaultsOf(F Operation) {
    SoftFaultFlags = 0;
    Operation();
    return static_cast<int>(SoftFaultFlags);
}
