/*
 * Evaluates a system's right-hand sides by generated x87 code where that could be built, and
 * otherwise through the RightHandSides object itself. The constructor decides once; afterwards a
 * null code pointer sends Evaluate or EvaluateScaled to the fallback.
 */
#include "CompiledSystem.h"

#include <utility>
#include <vector>

#include "SystemPassCode.h"
#include "X87Code.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// The evaluation as machine code: Out[c] = f_c, or with Scaled f_c * H (scalar 1).
std::shared_ptr<const X87Code> EvaluationCode(const RightHandSides& F, bool Scaled) {
    const std::size_t N = F.Size();
    Recipe Code;
    std::vector<Recipe::Value> State(N), Out(N);
    for (std::size_t C = 0; C < N; ++C) State[C] = Code.State(static_cast<std::uint32_t>(C));
    const Recipe::Value X = Code.Scalar(0), H = Code.Scalar(1);
    // Right-hand sides that cannot be written as a recipe give no code, and the caller sees null.
    if (!F.WriteEvaluation(Code, X, State.data(), Out.data())) return nullptr;
    for (std::size_t C = 0; C < N; ++C)
        Code.Store(Scaled ? Code.Multiply(Out[C], H) : Out[C], static_cast<std::uint32_t>(C));
    return X87Code::Write(Code);
}

}  // namespace

// ReadsX_ is taken through Sides_ because the parameter has been moved from, so Sides_ must be
// declared first in the class.
CompiledSystem::CompiledSystem(std::shared_ptr<const RightHandSides> Sides, MachineCode Use)
    : Sides_(std::move(Sides)), ReadsX_(Sides_->ReadsX()) {
    if (Use == MachineCode::None || !QUORVANE_HAVE_X87_CODE) return;
    // Right-hand sides too long for code are known before a recipe of them is written.
    const std::size_t Bound = Sides_->WrittenOperationsAtMost();
    // A bound of 0 does not rule code out; writing is still attempted.
    if (Bound == 0 || Bound <= MaxRecipeOperations) {
        Plain_ = EvaluationCode(*Sides_, false);
        if (Plain_) Scaled_ = EvaluationCode(*Sides_, true);
        // Plain and scaled code are kept as a pair: if either is missing, both evaluations use the
        // fallback.
        if (!Scaled_) Plain_ = nullptr;
    }
    Pass_[0] = SystemPassCode::Make(*Sides_, Scheme::FromHalf);
    Pass_[1] = SystemPassCode::Make(*Sides_, Scheme::FromStart);
}

void CompiledSystem::Evaluate(Extended X, const Extended* State, Extended* Out) const {
    if (Plain_) {
        // The plain code never multiplies by H, so 0 merely fills scalar 1.
        const Extended Scalars[2] = {X, 0};
        Plain_->Run(State, Scalars, Out);
        return;
    }
    Sides_->Evaluate(X, State, Out);
}

void CompiledSystem::EvaluateScaled(Extended X, const Extended* State, Extended H,
                                    Extended* Out) const {
    if (Scaled_) {
        const Extended Scalars[2] = {X, H};
        Scaled_->Run(State, Scalars, Out);
        return;
    }
    Sides_->EvaluateScaled(X, State, H, Out);
}

QUORVANE_EXTENDED_NAMESPACE_END
