/*
 * Wraps a system so that a caller stepping forward in t walks down in x. Each evaluation hands -T
 * to the wrapped system, leaves the state values as they are and turns the sign of the results.
 * WriteEvaluation does the same with recorded operations instead of numbers.
 */
#include "MirroredSystem.h"

#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

void MirroredSides::Evaluate(Extended T, const Extended* State, Extended* Out) const {
    F_.Evaluate(-T, State, Out);
    for (std::size_t C = 0; C < F_.Size(); ++C) Out[C] = -Out[C];
}

void MirroredSides::EvaluateScaled(Extended T, const Extended* State, Extended H,
                                   Extended* Out) const {
    // The minus goes on H, so no sign loop follows: with f = 3 and H = 0.5, 3 * -0.5 gives the
    // same -1.5 as -3 * 0.5.
    F_.EvaluateScaled(-T, State, -H, Out);
}

void MirroredSides::EvaluateRaising(Extended T, const Extended* State, Extended* Out) const {
    F_.EvaluateRaising(-T, State, Out);
    for (std::size_t C = 0; C < F_.Size(); ++C) Out[C] = -Out[C];
}

void MirroredSides::EvaluateFindingFault(Extended T, const Extended* State, Extended* Out) const {
    try {
        F_.EvaluateFindingFault(-T, State, Out);
    } catch (const ESystemFault& Fault) {
        // F_ places its fault at -T; the caller works in t, so the error is thrown anew at T.
        throw ESystemFault(Fault.Kind(), T, Fault.Equation());
    }
    for (std::size_t C = 0; C < F_.Size(); ++C) Out[C] = -Out[C];
}

bool MirroredSides::WriteEvaluation(Recipe& Code, Recipe::Value T, const Recipe::Value* State,
                                    Recipe::Value* Out) const {
    // x = -t only where some f reads it: a value no operation uses is none of the recipe's.
    const Recipe::Value X = F_.ReadsX() ? Code.Negate(T) : T;
    // On false the values in Out may not have been written, so they are not negated.
    if (!F_.WriteEvaluation(Code, X, State, Out)) return false;
    for (std::size_t C = 0; C < F_.Size(); ++C) Out[C] = Code.Negate(Out[C]);
    return true;
}

std::vector<Extended> Negated(const std::vector<Extended>& Xs) {
    std::vector<Extended> Out;
    Out.reserve(Xs.size());
    for (const Extended X : Xs) Out.push_back(-X);
    return Out;
}

QUORVANE_EXTENDED_NAMESPACE_END
