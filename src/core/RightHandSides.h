#pragma once
// The right-hand sides of a system of first-order equations y_c' = f_c(x, y_1 ... y_n), as the
// integrator for any system (SystemSolve.h, through CompiledSystem.h) and the reference solution
// see them: a typed system, or any other. Every operation rounded once in the extended format.
// An implementation keeps no state that an evaluation changes: one object serves any number
// of threads at once.
#include <cstddef>

#include "Extended.h"
#include "Recipe.h"
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
#include "SoftUnpacked.h"
#endif

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class RightHandSides;
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The unpacked evaluation by the packed one (the default of RightHandSides, below): H null
// for Evaluate, else EvaluateScaled with it.
void EvaluatePacked(const RightHandSides& F, SoftUnpacked X, const SoftUnpacked* State,
                    const SoftUnpacked* H, SoftUnpacked* Out);
#endif

class RightHandSides {
public:
    virtual ~RightHandSides() = default;

    // n, the number of equations (at least 1).
    virtual std::size_t Size() const = 0;

    // Out[c] = f_c(X, State) for c = 0 ... n - 1, each in its written order. State and Out
    // hold n values each and do not overlap. A fault (division by zero, an invalid operation,
    // an overflow) raises its sticky flag and leaves an infinity or NaN, as the unit does with
    // its exceptions masked; nothing is thrown.
    virtual void Evaluate(Extended X, const Extended* State, Extended* Out) const = 0;

    // Out[c] = f_c(X, State) * H, the product rounded once as the last operation; the same as
    // Evaluate followed by the products.
    virtual void EvaluateScaled(Extended X, const Extended* State, Extended H,
                                Extended* Out) const {
        Evaluate(X, State, Out);
        for (std::size_t C = 0; C < Size(); ++C) Out[C] = Out[C] * H;
    }

    // The same as Evaluate, but an operation that faults raises its error (EZeroDivide, EInvalidOp,
    // EOverflow) at once, so that the first fault of an evaluation is the one reported. The
    // flags are cleared first.
    virtual void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const = 0;

    // The same as EvaluateRaising, but the error raised is an ESystemFault (SystemFault.h)
    // naming X, the kind and, where the right-hand sides know it, the equation. By default the
    // error of EvaluateRaising with no equation named.
    virtual void EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const;

    // Whether any f_c reads x: when none does, an evaluation at another x gives the same bits.
    virtual bool ReadsX() const = 0;

    // Writes Evaluate's operations into Code, so that machine code can be made of them
    // (CompiledSystem.h): X and State name x and the state values in Code, Out receives the
    // value of each f_c. False (the default) for right-hand sides that can only be called.
    virtual bool WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                                 Recipe::Value* Out) const {
        (void)Code, (void)X, (void)State, (void)Out;
        return false;
    }

    // An upper bound of the operations WriteEvaluation writes, so that right-hand sides too long
    // for machine code are known before a recipe of them is written; 0: not known.
    virtual std::size_t WrittenOperationsAtMost() const { return 0; }

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // Evaluate and EvaluateScaled on the software real taken apart (SoftUnpacked.h), for the
    // integrator's pass: a result is out where any operand it depends on is out or where the
    // packed evaluation would give a value the unpacked real does not hold; every result that
    // is in has the packed evaluation's bits. Fault flags may be raised (by the operations
    // done on the packed real); the pass that sees an out result restores them and is done
    // again on the packed real. By default the values are packed, evaluated and taken apart.
    // x and h by reference: in WebAssembly a value of two words goes through memory, copied
    // again at each call it passes through.
    virtual void EvaluateUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                                  SoftUnpacked* Out) const {
        EvaluatePacked(*this, X, State, nullptr, Out);
    }
    virtual void EvaluateScaledUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                                        const SoftUnpacked& H, SoftUnpacked* Out) const {
        EvaluatePacked(*this, X, State, &H, Out);
    }
#endif
};

QUORVANE_EXTENDED_NAMESPACE_END
