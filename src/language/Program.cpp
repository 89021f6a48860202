/*
 * Keeps a system of equations as a list of steps over one accumulator, with a stack, temporaries
 * and a table of values, and evaluates it. The building methods append steps and track the stack's
 * depth. The first evaluation tries to turn the list into machine code through a Recipe, in a
 * plain and a scaled form; where there is none, Run interprets the steps. Runs write x,
 * temporaries and the stack into storage owned by the object, so two runs of one Program must not
 * overlap in time.
 */
#include "Program.h"

#include "Elementary.h"
#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Program::Program(std::size_t Equations) : Equations_(Equations), Values_(1) {}

// The constructor's single element is the place of x, so the first constant gets index 1. Equal
// constants are not merged.
std::uint32_t Program::AddConstant(Extended Value) {
    Values_.push_back(Value);
    return static_cast<std::uint32_t>(Values_.size() - 1);
}

std::uint32_t Program::AddTemporary() {
    Temporaries_.push_back(0);
    return static_cast<std::uint32_t>(Temporaries_.size() - 1);
}

void Program::Emit(Step Code, std::uint32_t Index, RealFunction Function) {
    Code_.push_back({Code, Index, Function});
    // Made code stands for the list as it was. Clearing Made_ also clears Tried, so the next
    // evaluation makes the code anew.
    Made_ = {};
    ForgetMadeCode();
}

void Program::Uses(Operand Kind, std::uint32_t Index) {
    if (Kind == Operand::Value && Index == XIndex) ReadsX_ = true;
}

namespace {

// The step of an operation for an operand kind: the steps come in threes, S, V, T.
Step Of(Step First, Operand Kind) {
    // Relies on the order of both enumerations: with AddS first, a Value operand must land on
    // AddV. WriteEvaluation undoes the same sum by subtraction.
    return static_cast<Step>(static_cast<int>(First) + static_cast<int>(Kind));
}

}  // namespace

void Program::Load(Operand Kind, std::uint32_t Index) {
    Uses(Kind, Index);
    Emit(Of(Step::LoadS, Kind), Index);
}

// Reversed puts the operand on the left: operand minus accumulator, or operand over accumulator.
// It has no effect on sums and products.
void Program::Apply(Arithmetic Op, Operand Kind, std::uint32_t Index, bool Reversed) {
    Uses(Kind, Index);
    // Sums and products are the same either way round, to the bit (NaNs included).
    Step First = Step::AddS;
    switch (Op) {
        case Arithmetic::Add:
            First = Step::AddS;
            break;
        case Arithmetic::Subtract:
            First = Reversed ? Step::RSubS : Step::SubS;
            break;
        case Arithmetic::Multiply:
            First = Step::MulS;
            break;
        case Arithmetic::Divide:
            First = Reversed ? Step::RDivS : Step::DivS;
            break;
    }
    Emit(Of(First, Kind), Index);
}

void Program::ApplyToPopped(Arithmetic Op) {
    // Indexed by Arithmetic, so the entries must keep its order.
    static constexpr Step Steps[] = {Step::AddPop, Step::SubPop, Step::MulPop, Step::DivPop};
    Emit(Steps[static_cast<int>(Op)]);
    --Depth_;
}

void Program::Push() {
    Emit(Step::Push);
    // Depth_ follows the stack while the steps are being built and Stack_ grows to the deepest
    // point, which is why Run pushes without a check.
    if (++Depth_ > Stack_.size()) Stack_.resize(Depth_);
}

void Program::PowerOfPopped() {
    Emit(Step::PowerPop);
    --Depth_;
}

void Program::StoreTemporary(std::uint32_t Index) {
    // The accumulator keeps its value, which an integer power relies on: it stores the base and
    // goes on multiplying.
    Emit(Step::StoreT, Index);
}

void Program::Negate() {
    Emit(Step::Negate);
}

void Program::Call(RealFunction Function) {
    Emit(Step::Call, 0, Function);
}

void Program::SetResult(std::size_t Component) {
    Emit(Step::Out, static_cast<std::uint32_t>(Component));
}

// The one interpreter behind every kind of run. Both switches are fixed at compile time, so a
// plain run has no test for faults or scaling inside the loop.
template <bool Raising, bool Scaled>
void Program::Run(Extended X, const Extended* S, Extended H, Extended* Out) const {
    Extended* V = Values_.data();
    Extended* T = Temporaries_.data();
    Extended* Stack = Stack_.data();
    std::size_t Sp = 0;
    // x takes its slot among the values, so the steps read it just like a constant.
    V[XIndex] = X;
    Extended Top = 0;
    // Drops flags left by earlier arithmetic, which would otherwise be raised as this program's
    // fault.
    if constexpr (Raising) ClearFaults();
    for (const Instruction& I : Code_) {
        const std::uint32_t K = I.Index;
        switch (I.Code) {
            case Step::LoadS:
                Top = S[K];
                break;
            case Step::LoadV:
                Top = V[K];
                break;
            case Step::LoadT:
                Top = T[K];
                break;
            case Step::AddS:
                Top = Top + S[K];
                break;
            case Step::AddV:
                Top = Top + V[K];
                break;
            case Step::AddT:
                Top = Top + T[K];
                break;
            case Step::SubS:
                Top = Top - S[K];
                break;
            case Step::SubV:
                Top = Top - V[K];
                break;
            case Step::SubT:
                Top = Top - T[K];
                break;
            case Step::RSubS:
                Top = S[K] - Top;
                break;
            case Step::RSubV:
                Top = V[K] - Top;
                break;
            case Step::RSubT:
                Top = T[K] - Top;
                break;
            case Step::MulS:
                Top = Top * S[K];
                break;
            case Step::MulV:
                Top = Top * V[K];
                break;
            case Step::MulT:
                Top = Top * T[K];
                break;
            case Step::DivS:
                Top = Top / S[K];
                break;
            case Step::DivV:
                Top = Top / V[K];
                break;
            case Step::DivT:
                Top = Top / T[K];
                break;
            case Step::RDivS:
                Top = S[K] / Top;
                break;
            case Step::RDivV:
                Top = V[K] / Top;
                break;
            case Step::RDivT:
                Top = T[K] / Top;
                break;
            case Step::AddPop:
                // The stack holds the left operand and the accumulator the right one, an order
                // that matters for the difference, quotient and power below.
                Top = Stack[--Sp] + Top;
                break;
            case Step::SubPop:
                Top = Stack[--Sp] - Top;
                break;
            case Step::MulPop:
                Top = Stack[--Sp] * Top;
                break;
            case Step::DivPop:
                Top = Stack[--Sp] / Top;
                break;
            case Step::PowerPop:
                Top = GeneralPower(Stack[--Sp], Top);
                break;
            case Step::Push:
                Stack[Sp++] = Top;
                break;
            case Step::StoreT:
                T[K] = Top;
                break;
            case Step::Negate:
                Top = -Top;
                break;
            case Step::Call:
                Top = I.Function(Top);
                break;
            case Step::Out:
                // Out must not overlap S: later components still read the state after this one is
                // written.
                if constexpr (Scaled) {
                    Out[K] = Top * H;
                } else {
                    Out[K] = Top;
                }
                break;
        }
        // Tested after each step, so the exception comes from the first step that faults, before
        // later ones can add flags of their own.
        if constexpr (Raising) RaisePendingFault();
    }
}

// Walks the same steps as Run, but Top holds a handle to a value of the recipe instead of a
// number. The stack and temporaries exist only while the recipe is written: Push and StoreT just
// move handles and write no operation. Each arithmetic step must keep the operand order it has in
// Run, or the two would differ.
bool Program::WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                              Recipe::Value* Out) const {
    std::vector<Recipe::Value> Temporaries(Temporaries_.size()), Stack;
    Recipe::Value Top = 0;
    const auto Read = [&](Step First, Step Got, std::uint32_t K) {
        // The distance from the first step of a group of three gives the operand's kind: AddT
        // minus AddS gives Temporary.
        switch (static_cast<int>(Got) - static_cast<int>(First)) {
            case static_cast<int>(Operand::State):
                return State[K];
            case static_cast<int>(Operand::Value):
                // x becomes the recipe's scalar, since its slot in Values_ holds only the x of
                // some earlier run; other values are fixed and go in as constants.
                return K == XIndex ? X : Code.Constant(Values_[K]);
            default:
                return Temporaries[K];
        }
    };
    const auto Popped = [&Stack] {
        const Recipe::Value V = Stack.back();
        Stack.pop_back();
        return V;
    };
    for (const Instruction& I : Code_) {
        const std::uint32_t K = I.Index;
        switch (I.Code) {
            case Step::LoadS:
            case Step::LoadV:
            case Step::LoadT:
                Top = Read(Step::LoadS, I.Code, K);
                break;
            case Step::AddS:
            case Step::AddV:
            case Step::AddT:
                Top = Code.Add(Top, Read(Step::AddS, I.Code, K));
                break;
            case Step::SubS:
            case Step::SubV:
            case Step::SubT:
                Top = Code.Subtract(Top, Read(Step::SubS, I.Code, K));
                break;
            case Step::RSubS:
            case Step::RSubV:
            case Step::RSubT:
                Top = Code.Subtract(Read(Step::RSubS, I.Code, K), Top);
                break;
            case Step::MulS:
            case Step::MulV:
            case Step::MulT:
                Top = Code.Multiply(Top, Read(Step::MulS, I.Code, K));
                break;
            case Step::DivS:
            case Step::DivV:
            case Step::DivT:
                Top = Code.Divide(Top, Read(Step::DivS, I.Code, K));
                break;
            case Step::RDivS:
            case Step::RDivV:
            case Step::RDivT:
                Top = Code.Divide(Read(Step::RDivS, I.Code, K), Top);
                break;
            case Step::AddPop:
                Top = Code.Add(Popped(), Top);
                break;
            case Step::SubPop:
                Top = Code.Subtract(Popped(), Top);
                break;
            case Step::MulPop:
                Top = Code.Multiply(Popped(), Top);
                break;
            case Step::DivPop:
                Top = Code.Divide(Popped(), Top);
                break;
            case Step::PowerPop:
                Top = Code.Call(&GeneralPower, Popped(), Top);
                break;
            case Step::Push:
                Stack.push_back(Top);
                break;
            case Step::StoreT:
                Temporaries[K] = Top;
                break;
            case Step::Negate:
                Top = Code.Negate(Top);
                break;
            case Step::Call:
                Top = Code.Call(I.Function, Top);
                break;
            case Step::Out:
                Out[K] = Top;
                break;
        }
    }
    return true;
}

void Program::MakeEvaluations() const {
    // Set before the early return, so a program that gets no code is not tried again at each
    // evaluation. The length bound counts one for each step, three for each equation (its State,
    // the product with H and its Store) and two for the scalars: 100 steps and 4 equations make
    // 114.
    Made_.Tried = true;
    // A step writes at most one operation, so a program too long for code is known to be one
    // before its recipe is written.
    if (!QUORVANE_HAVE_X87_CODE || Code_.size() + 3 * Equations_ + 2 > MaxRecipeOperations) return;
    for (const bool Scaled : {false, true}) {
        Recipe Code;
        std::vector<Recipe::Value> State(Equations_), Out(Equations_);
        for (std::size_t C = 0; C < Equations_; ++C)
            State[C] = Code.State(static_cast<std::uint32_t>(C));
        // Scalar 0 is x and scalar 1 is H, the order in which Evaluate and EvaluateScaled fill
        // their Scalars.
        const Recipe::Value X = Code.Scalar(0), H = Code.Scalar(1);
        WriteEvaluation(Code, X, State.data(), Out.data());
        for (std::size_t C = 0; C < Equations_; ++C)
            Code.Store(Scaled ? Code.Multiply(Out[C], H) : Out[C], static_cast<std::uint32_t>(C));
        (Scaled ? Made_.Scaled : Made_.Plain) = X87Code::Write(Code);
    }
}

void Program::Evaluate(Extended X, const Extended* State, Extended* Out) const {
    if (!Made_.Tried) MakeEvaluations();
    if (Made_.Plain) {
        // The plain recipe does not multiply by H, but it declares that scalar too, so a second
        // entry is passed.
        const Extended Scalars[2] = {X, 0};
        Made_.Plain->Run(State, Scalars, Out);
        return;
    }
    Run<false, false>(X, State, 0, Out);
}

void Program::EvaluateScaled(Extended X, const Extended* State, Extended H, Extended* Out) const {
    if (!Made_.Tried) MakeEvaluations();
    if (Made_.Scaled) {
        const Extended Scalars[2] = {X, H};
        Made_.Scaled->Run(State, Scalars, Out);
        return;
    }
    // Interpretation takes over when no scaled code was made.
    Run<false, true>(X, State, H, Out);
}

void Program::Interpret(Extended X, const Extended* State, Extended H, bool Scaled,
                        Extended* Out) const {
    if (Scaled)
        Run<false, true>(X, State, H, Out);
    else
        Run<false, false>(X, State, 0, Out);
}

bool Program::RunsMadeCode() const {
    // May itself make the code, so the answer does not depend on an earlier evaluation.
    if (!Made_.Tried) MakeEvaluations();
    return Made_.Plain != nullptr;
}

void Program::EvaluateRaising(Extended X, const Extended* State, Extended* Out) const {
    // Goes to the interpreter even when code was made, because faults are tested between the
    // steps.
    Run<true, false>(X, State, 0, Out);
}

// The power for exponents that are not integer literals, as exp(B ln A). A negative base gives NaN
// even for a whole exponent: (-2)^3.0 comes here and is NaN, while (-2)^3 is compiled to products
// and gives -8.
Extended GeneralPower(Extended A, Extended B) {
    if (A < 0) {
        const Extended Zero = A - A;
        return Zero / Zero;  // the invalid operation, with the unit's default NaN
    }
    return RoundedExp(B * RoundedLn(A));
}

QUORVANE_EXTENDED_NAMESPACE_END
