#pragma once
// A run towards smaller x, made of the forward one: with t = -x the system y' = f(x, y) is
// u' = g(t, u) = -f(-t, u), the same state, and its forward run in t is the run in x with every
// step negative. Negation is exact and rounding to nearest is the same on both sides of zero,
// so each operation of the forward run in t gives the bits of the one with a negative step in
// x: -t is x, h * g(t, u) is (-h) * f(x, u), a sum in t is the negated sum in x. The forward
// code is left as it is (not a bit of a forward run changes); the integrator, the reference
// solution and the Taylor reference go backwards by being given the mirrored system.
#include <cstddef>
#include <vector>

#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// g(t, u) = -f(-t, u). Keeps a reference to F, which must outlive it. A fault found by
// EvaluateFindingFault is placed at t, as the integrator of the mirrored system places its own;
// the run turns both back into x (SystemRun.cpp).
class MirroredSides final : public RightHandSides {
public:
    explicit MirroredSides(const RightHandSides& F) : F_(F) {}

    std::size_t Size() const override { return F_.Size(); }
    void Evaluate(Extended T, const Extended* State, Extended* Out) const override;
    // f(-t, u) * (-H): the scaled evaluation of the forward system with the step negated.
    void EvaluateScaled(Extended T, const Extended* State, Extended H,
                        Extended* Out) const override;
    void EvaluateRaising(Extended T, const Extended* State, Extended* Out) const override;
    void EvaluateFindingFault(Extended T, const Extended* State, Extended* Out) const override;
    bool ReadsX() const override { return F_.ReadsX(); }
    bool WriteEvaluation(Recipe& Code, Recipe::Value T, const Recipe::Value* State,
                         Recipe::Value* Out) const override;
    std::size_t WrittenOperationsAtMost() const override {
        const std::size_t Inner = F_.WrittenOperationsAtMost();
        return Inner == 0 ? 0 : Inner + F_.Size() + 1;
    }

private:
    const RightHandSides& F_;
};

// Whether the points lie below X0 (the language makes them all on one side of it).
inline bool RunsBackwards(Extended X0, const std::vector<Extended>& Points) {
    return !Points.empty() && Points.front() < X0;
}

// -X for a whole list (x0 and the points of a backward run in t), and for one value with 0
// kept as +0 (a step or an x of 0 printed as "0", never "-0").
std::vector<Extended> Negated(const std::vector<Extended>& Xs);
inline Extended Mirror(Extended X) {
    return X == 0 ? Extended(0) : -X;
}

QUORVANE_EXTENDED_NAMESPACE_END
