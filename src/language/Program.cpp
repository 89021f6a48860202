#include "Program.h"

#include "Elementary.h"
#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Program::Program(std::size_t Equations) : Results_(Equations, 0), Slots_(1 + Equations) {}

std::uint32_t Program::AddConstant(Extended Value) {
    Slots_.push_back(Value);
    return static_cast<std::uint32_t>(Slots_.size() - 1);
}

std::uint32_t Program::Add(Operation Code, std::uint32_t A, std::uint32_t B,
                           RealFunction Function) {
    if (A == XSlot || ((Code != Operation::Negate && Code != Operation::Call) && B == XSlot))
        ReadsX_ = true;
    Slots_.push_back(0);
    const auto Target = static_cast<std::uint32_t>(Slots_.size() - 1);
    Code_.push_back({Code, Target, A, B, Function});
    return Target;
}

void Program::SetResult(std::size_t Component, std::uint32_t Slot) {
    if (Slot == XSlot) ReadsX_ = true;
    Results_[Component] = Slot;
}

template <bool Raising>
void Program::Run(Extended X, const Extended* State, Extended* Out) const {
    Extended* V = Slots_.data();
    V[0] = X;
    const std::size_t N = Results_.size();
    for (std::size_t C = 0; C < N; ++C) V[1 + C] = State[C];
    if constexpr (Raising) ClearFaults();
    for (const Instruction& I : Code_) {
        switch (I.Code) {
            case Operation::Add:
                V[I.Target] = V[I.A] + V[I.B];
                break;
            case Operation::Subtract:
                V[I.Target] = V[I.A] - V[I.B];
                break;
            case Operation::Multiply:
                V[I.Target] = V[I.A] * V[I.B];
                break;
            case Operation::Divide:
                V[I.Target] = V[I.A] / V[I.B];
                break;
            case Operation::Negate:
                V[I.Target] = -V[I.A];
                break;
            case Operation::Call:
                V[I.Target] = I.Function(V[I.A]);
                break;
            case Operation::Power:
                V[I.Target] = GeneralPower(V[I.A], V[I.B]);
                break;
        }
        if constexpr (Raising) RaisePendingFault();
    }
    for (std::size_t C = 0; C < N; ++C) Out[C] = V[Results_[C]];
}

Extended GeneralPower(Extended A, Extended B) {
    if (A < 0) {
        const Extended Zero = A - A;
        return Zero / Zero;  // the invalid operation, with the unit's default NaN
    }
    return RoundedExp(B * RoundedLn(A));
}

void Program::Evaluate(Extended X, const Extended* State, Extended* Out) const {
    Run<false>(X, State, Out);
}

void Program::EvaluateRaising(Extended X, const Extended* State, Extended* Out) const {
    Run<true>(X, State, Out);
}

QUORVANE_EXTENDED_NAMESPACE_END
