#pragma once
// A program seen as right-hand sides that are only called, and evaluated by its steps alone:
// the integrator then runs its C++ pass on the program's own interpretation, with no machine
// code anywhere. What the machine code made for a program is held against, bit for bit.
#include "Program.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class InterpretedProgram final : public RightHandSides {
public:
    explicit InterpretedProgram(const Program& P) : P_(P) {}
    std::size_t Size() const override { return P_.Size(); }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override {
        P_.Interpret(X, State, 0, false, Out);
    }
    void EvaluateScaled(Extended X, const Extended* State, Extended H,
                        Extended* Out) const override {
        P_.Interpret(X, State, H, true, Out);
    }
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override {
        P_.EvaluateRaising(X, State, Out);
    }
    bool ReadsX() const override { return P_.ReadsX(); }

private:
    const Program& P_;
};

QUORVANE_EXTENDED_NAMESPACE_END
