/*
 * Builds and evaluates straight-line programs for a machine with one accumulator, a stack,
 * numbered temporaries and constants. The building calls append steps through Emit, which also
 * counts on Uses, Push and the popping calls to keep what an evaluation needs to know: whether x
 * is read and how deep the stack grows. Where the extended real is software, a second list of
 * steps on unpacked reals grows alongside, with constant operations folded. Evaluate and
 * EvaluateScaled try that list first and fall back to the packed steps; the checking evaluations
 * run the packed steps alone, and WriteEvaluation replays them into a Recipe.
 */
#include "Program.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "Elementary.h"
#include "FloatingPointFaults.h"
#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Program::Program(std::size_t Equations) : Equations_(Equations), Values_(1) {
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // Values_ starts with one element, so the index list starts with one too: entry K of
    // UnpackedIndex_ belongs to Values_[K].
    UnpackedIndex_.push_back(AddUnpackedConstant(0));
#endif
}

// Equal values are not merged: each call adds an entry. The first constant gets index 1, after the
// element the constructor made.
std::uint32_t Program::AddConstant(Extended Value) {
    Values_.push_back(Value);
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    UnpackedIndex_.push_back(AddUnpackedConstant(Value));
#endif
    return static_cast<std::uint32_t>(Values_.size() - 1);
}

// Numbers count from 0, while the temporary's slot in the scratch is its number plus 1, since slot
// 0 holds x.
std::uint32_t Program::AddTemporary() {
    return static_cast<std::uint32_t>(Temporaries_++);
}

// Code_ and Columns_ grow together, so that Fault can find the column of a step by the step's
// index. EmitUnpacked takes a copy, whose index it may change without touching the packed step.
void Program::Emit(Step Code, std::uint32_t Index, RealFunction Function) {
    Code_.push_back({Code, Index, Function});
    Columns_.push_back(Column_);
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    EmitUnpacked(Code_.back());
#endif
}

// The column holds for each step emitted from here on, until the next call.
void Program::PlaceAt(int Column) {
    Column_ = Column;
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// Besides the value, notes in Divisors_ the integer it equals, from 1 to 2^31 - 1, or 0 for any
// other value. Shifting out the E + 1 integer bits must leave nothing: 3 has E = 1 and a
// significand of 11 followed by zeros, so two shifts leave 0 and the shift right by 62 gives 3;
// 2.5 has E = 1 too, but its bits 101 leave a 1 behind, so it gets 0.
std::uint32_t Program::AddUnpackedConstant(Extended Value) {
    const SoftUnpacked U = Value;
    UnpackedValues_.push_back(U);
    const int E = U.Exponent;
    const bool Integer =
        U.In() && U.Sign == 0 && E >= 0 && E <= 30 && (U.Significand << E << 1) == 0;
    Divisors_.push_back(Integer ? static_cast<int>(U.Significand >> (63 - E)) : 0);
    return static_cast<std::uint32_t>(UnpackedValues_.size() - 1);
}

// A constant's operation on a constant (8/3 in 8/3*c) is its result, loaded.
void Program::EmitUnpacked(Instruction I) {
    // Up to RDivT the steps come in threes from LoadS, so the remainder by 3 is the operand kind.
    // The later steps have no such operand and must be ruled out first.
    const auto OnValue = [](Step Code) {
        return Code <= Step::RDivT &&
               (static_cast<int>(Code) - static_cast<int>(Step::LoadS)) % 3 ==
                   static_cast<int>(Operand::Value);
    };
    // Folding adds results to UnpackedValues_ that Values_ does not have, so the two lists number
    // the same constant differently.
    if (OnValue(I.Code)) I.Index = UnpackedIndex_[I.Index];
    Extended A, B;
    // Folds only when the step before is a load of a constant, which makes the accumulator known
    // here. The emptiness test must precede back(), and the two Pack calls also fill A, the
    // accumulator, and B, the operand.
    if (!OnValue(I.Code) || I.Code == Step::LoadV || UnpackedCode_.empty() ||
        UnpackedCode_.back().Code != Step::LoadV ||
        !UnpackedValues_[UnpackedCode_.back().Index].Pack(A) || !UnpackedValues_[I.Index].Pack(B)) {
        UnpackedCode_.push_back(I);
        return;
    }
    // The caller's sticky flags are set aside, so that building a program does not change them and
    // the test below sees this operation's faults alone.
    const unsigned Flags = SoftFaultFlags;
    SoftFaultFlags = 0;
    Extended R = 0;
    switch (I.Code) {
        case Step::AddV:
            R = A + B;
            break;
        case Step::SubV:
            R = A - B;
            break;
        case Step::RSubV:
            R = B - A;
            break;
        case Step::MulV:
            R = A * B;
            break;
        case Step::DivV:
            R = A / B;
            break;
        default:  // RDivV
            R = B / A;
            break;
    }
    // An operation that faults, such as 1/0, or whose result is not in, keeps its own step, so
    // that the fault arises when the program is evaluated.
    const bool Clean = SoftFaultFlags == 0 && SoftUnpacked(R).In();
    SoftFaultFlags = Flags;
    if (!Clean) {
        UnpackedCode_.push_back(I);
        return;
    }
    // The load now fetches the result and no step is added. It is still a LoadV, so a chain folds
    // one step at a time: 2*3*4 loads 2, then 6, then 24.
    UnpackedCode_.back().Index = AddUnpackedConstant(R);
}
#endif

// Must see the operand before Of does, since Of turns x into a temporary and its kind no longer
// tells it apart.
void Program::Uses(Operand Kind, std::uint32_t Index) {
    if (Kind == Operand::Value && Index == XIndex) ReadsX_ = true;
}

namespace {

// The step of an operation for an operand kind: the steps come in threes, S, V, T. x is read
// from the scratch's slot 0, a temporary from the slot after its number.
Step Of(Step First, Operand Kind, std::uint32_t& Index) {
    // x keeps its index as its slot number, so XIndex has to be 0, the slot where Run puts x.
    if (Kind == Operand::Value && Index == Program::XIndex) {
        Kind = Operand::Temporary;
    } else if (Kind == Operand::Temporary) {
        ++Index;
    }
    // Relies on Operand having the order of the steps in each three: AddS with a Value operand
    // gives AddV.
    return static_cast<Step>(static_cast<int>(First) + static_cast<int>(Kind));
}

}  // namespace

void Program::Load(Operand Kind, std::uint32_t Index) {
    Uses(Kind, Index);
    // Of changes Index, and the arguments of a call are evaluated in no fixed order, so it needs a
    // statement of its own before Emit.
    const Step Code = Of(Step::LoadS, Kind, Index);
    Emit(Code, Index);
}

// The accumulator is the left operand, or the right one when Reversed: with 2 in the accumulator
// and 6 as the operand, Divide gives 2/6, and reversed 6/2.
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
    const Step Code = Of(First, Kind, Index);
    Emit(Code, Index);
}

// The popped value is the left operand: for a*b - c*d, a*b is pushed, c*d is computed, and SubPop
// takes the second from the first. Steps is indexed by Arithmetic, so its order must follow that
// enumeration.
void Program::ApplyToPopped(Arithmetic Op) {
    static constexpr Step Steps[] = {Step::AddPop, Step::SubPop, Step::MulPop, Step::DivPop};
    Emit(Steps[static_cast<int>(Op)]);
    --Depth_;
}

// StackSize_ keeps the greatest depth reached, and Run sizes the scratch by it. The steps do not
// check the stack's bounds, so each push and pop has to be counted here as it is emitted.
void Program::Push() {
    Emit(Step::Push);
    StackSize_ = std::max(StackSize_, ++Depth_);
}

// The popped value is the base and the accumulator the exponent.
void Program::PowerOfPopped() {
    Emit(Step::PowerPop);
    --Depth_;
}

// The accumulator keeps its value after the store. A temporary must be stored before a step reads
// it: a long double scratch on the heap starts with no defined values.
void Program::StoreTemporary(std::uint32_t Index) {
    Emit(Step::StoreT, Index + 1);
}

void Program::Negate() {
    Emit(Step::Negate);
}

void Program::Call(RealFunction Function) {
    Emit(Step::Call, 0, Function);
}

// Fault names the equation by the next Out step, so the steps of an equation must come before its
// own Out and after that of the equation before.
void Program::SetResult(std::size_t Component) {
    Emit(Step::Out, static_cast<std::uint32_t>(Component));
}

// An evaluation's scratch on the stack up to this many slots (a few kilobytes), of which only
// the slots the program uses are made: a software real's are set to zero when made, and making
// all of them took longer than a small system's evaluation.
constexpr std::size_t ScratchOnStack = 256;

template <class Real>
class OnStack {
public:
    explicit OnStack(std::size_t Used) { std::uninitialized_value_construct_n(Slots(), Used); }
    // The storage is declared as bytes, so launder is needed to get a valid pointer to the reals
    // constructed in it.
    Real* Slots() { return std::launder(reinterpret_cast<Real*>(Raw_)); }
    Real& operator[](std::size_t I) { return Slots()[I]; }

private:
    // Nothing destroys the elements when the scratch goes out of scope, which is correct only for
    // a type whose destructor does nothing.
    static_assert(std::is_trivially_destructible_v<Real>);
    alignas(Real) unsigned char Raw_[ScratchOnStack * sizeof(Real)];
};

// Lays out the scratch as x, the temporaries, then the stack. With 2 temporaries and a stack of 3
// that is 6 slots: x in 0, temporaries in 1 and 2, the stack from 3 to 5. RunOn counts on the same
// layout.
template <Program::Checking Check, bool Scaled>
void Program::Run(Extended X, const Extended* S, Extended H, Extended* Out) const {
    const std::size_t Slots = 1 + Temporaries_ + StackSize_;
    if (Slots <= ScratchOnStack) {
        OnStack<Extended> Scratch(Slots);
        Scratch[0] = X;
        RunOn<Check, Scaled>(Scratch.Slots(), S, H, Out);
    } else {
        const std::unique_ptr<Extended[]> Scratch(new Extended[Slots]);
        Scratch[0] = X;
        RunOn<Check, Scaled>(Scratch.get(), S, H, Out);
    }
}

// The steps on any real with the extended real's operations: the extended real itself, or the
// software one taken apart (SoftUnpacked), whose Ops do the operations it lacks on the packed
// real. Ops provides Divide(A, B), DivideByValue(K, A, V) (A / V[K], the value's index K given
// so that a quotient by an integer constant may take a road of its own), Power(A, B) and
// Call(Function, A); After(I) runs after each step. The accumulator and the stack pointer stay
// in registers.
template <bool Scaled, class Real, class Ops, class AfterStep>
inline void RunSteps(const std::vector<Instruction>& Code, Real* T, const Real* S, const Real* V,
                     Real* Stack, Real H, Real* Out, const Ops& O, const AfterStep& After) {
    // The number of values on the stack, and so the index of the next free slot.
    std::size_t Sp = 0;
    Real Top{};
    for (const Instruction& I : Code) {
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
                Top = O.Divide(Top, S[K]);
                break;
            case Step::DivV:
                // Only this division passes the value's index, because only here is a constant the
                // divisor; RDivV has the constant as its dividend.
                Top = O.DivideByValue(K, Top, V[K]);
                break;
            case Step::DivT:
                Top = O.Divide(Top, T[K]);
                break;
            case Step::RDivS:
                Top = O.Divide(S[K], Top);
                break;
            case Step::RDivV:
                Top = O.Divide(V[K], Top);
                break;
            case Step::RDivT:
                Top = O.Divide(T[K], Top);
                break;
            case Step::AddPop:
                Top = Stack[--Sp] + Top;
                break;
            case Step::SubPop:
                Top = Stack[--Sp] - Top;
                break;
            case Step::MulPop:
                Top = Stack[--Sp] * Top;
                break;
            case Step::DivPop:
                Top = O.Divide(Stack[--Sp], Top);
                break;
            case Step::PowerPop:
                Top = O.Power(Stack[--Sp], Top);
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
                Top = O.Call(I.Function, Top);
                break;
            case Step::Out:
                // The scaling is one more rounded product, made after the whole expression. It
                // goes into the result alone; the accumulator stays unscaled.
                if constexpr (Scaled) {
                    Out[K] = Top * H;
                } else {
                    Out[K] = Top;
                }
                break;
        }
        After(I);
    }
}

// The extended real's own operations.
struct ExtendedOps {
    Extended Divide(Extended A, Extended B) const { return A / B; }
    Extended DivideByValue(std::uint32_t, Extended A, Extended V) const { return A / V; }
    Extended Power(Extended A, Extended B) const { return GeneralPower(A, B); }
    Extended Call(RealFunction F, Extended A) const { return F(A); }
};

// The flags are sticky, so a checked run clears them first; otherwise a fault from before would be
// blamed on the first step. An unchecked run leaves them to accumulate.
template <Program::Checking Check, bool Scaled>
void Program::RunOn(Extended* T, const Extended* S, Extended H, Extended* Out) const {
    if constexpr (Check != Checking::None) ClearFaults();
    RunSteps<Scaled>(Code_, T, S, Values_.data(), T + 1 + Temporaries_, H, Out, ExtendedOps{},
                     [&](const Instruction& I) {
                         if constexpr (Check == Checking::Raising) RaisePendingFault();
                         if constexpr (Check == Checking::Finding) {
                             // T[0] still holds x here, since a StoreT writes to slot 1 or above.
                             if (FaultRaised())
                                 Fault(static_cast<std::size_t>(&I - Code_.data()), T[0]);
                         }
                     });
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
namespace {

// Makes a value marked as not in, which stands for a result that the unpacked real cannot carry on
// with.
SoftUnpacked Outside() {
    SoftUnpacked V;
    V.Exponent = SoftUnpacked::OutExponent;
    return V;
}

// The operations the unpacked real does not have, on the packed real: out operands give an out
// result without the operation, so that no operation is done that the packed steps would not
// do on the same operands.
SoftUnpacked Quotient(SoftUnpacked A, SoftUnpacked B) {
    Extended PA, PB;
    if (!A.Pack(PA) || !B.Pack(PB)) return Outside();
    return PA / PB;
}
SoftUnpacked PowerOf(SoftUnpacked A, SoftUnpacked B) {
    Extended PA, PB;
    if (!A.Pack(PA) || !B.Pack(PB)) return Outside();
    return GeneralPower(PA, PB);
}
SoftUnpacked Called(RealFunction Function, SoftUnpacked A) {
    Extended PA;
    if (!A.Pack(PA)) return Outside();
    return Function(PA);
}

}  // namespace

// Uses the same scratch layout as Run. False means that some result or temporary is not in, so the
// results are not to be taken as the packed steps' own.
template <bool Scaled>
bool Program::RunUnpacked(const SoftUnpacked& X, const SoftUnpacked* S, const SoftUnpacked& H,
                          SoftUnpacked* Out) const {
    const std::size_t Slots = 1 + Temporaries_ + StackSize_;
    if (Slots <= ScratchOnStack) {
        OnStack<SoftUnpacked> Scratch(Slots);
        Scratch[0] = X;
        return RunUnpackedOn<Scaled>(Scratch.Slots(), S, H, Out);
    }
    const std::unique_ptr<SoftUnpacked[]> Scratch(new SoftUnpacked[Slots]);
    Scratch[0] = X;
    return RunUnpackedOn<Scaled>(Scratch.get(), S, H, Out);
}

// The steps on the unpacked real, the quotients by an integer constant by the unpacked real's
// own division.
struct UnpackedOps {
    // K numbers the entries of UnpackedValues_, not of Values_; Divisors_ gains one entry with
    // each of them, so the same index serves both.
    const int* Divisor;  // of each value: the integer it is, or 0
    SoftUnpacked Divide(SoftUnpacked A, SoftUnpacked B) const { return Quotient(A, B); }
    SoftUnpacked DivideByValue(std::uint32_t K, SoftUnpacked A, SoftUnpacked V) const {
        return Divisor[K] != 0 ? A / Divisor[K] : Quotient(A, V);
    }
    SoftUnpacked Power(SoftUnpacked A, SoftUnpacked B) const { return PowerOf(A, B); }
    SoftUnpacked Call(RealFunction F, SoftUnpacked A) const { return Called(F, A); }
};

template <bool Scaled>
bool Program::RunUnpackedOn(SoftUnpacked* T, const SoftUnpacked* S, const SoftUnpacked& H,
                            SoftUnpacked* Out) const {
    RunSteps<Scaled>(UnpackedCode_, T, S, UnpackedValues_.data(), T + 1 + Temporaries_, H, Out,
                     UnpackedOps{Divisors_.data()}, [](const Instruction&) {});
    // Every value computed went into a result or a temporary (a pushed one was popped into
    // the accumulator): all of them in, the packed steps would have raised no flag in the
    // arithmetic done here.
    bool In = true;
    for (std::size_t C = 0; C < Equations_; ++C) In = Out[C].In() && In;
    // Temporaries count even where no result depends on them, since the packed steps would have
    // raised their faults all the same. The count starts at 1 because slot 0 is x, which
    // EvaluatedUnpacked has tested itself.
    for (std::size_t J = 1; J <= Temporaries_; ++J) In = T[J].In() && In;
    return In;
}

// The packed evaluation done on the unpacked real where every value is in, with the packed
// steps' bits and fault flags; otherwise (a denormal, a special value, a fault) by the packed
// steps, with the flags as they were.
template <bool Scaled>
bool Program::EvaluatedUnpacked(Extended X, const Extended* State, Extended H,
                                Extended* Out) const {
    constexpr std::size_t Most = 16;
    // The unpacked copies live in arrays of fixed size on the stack; a system of more than 16
    // equations goes straight to the packed steps.
    if (Equations_ > Most) return false;
    SoftUnpacked UX = X, UH = H, US[Most], UOut[Most];
    if (!(UX.In() && UH.In() && UnpackAll(State, Equations_, US))) return false;
    bool In = true;
    const unsigned Flags = SoftFaultFlags;
    if (RunUnpacked<Scaled>(UX, US, UH, UOut)) {
        // Results are packed into a local array first, so that Out is written only once each of
        // them has packed, and a failed attempt leaves it untouched.
        Extended Packed[Most];
        for (std::size_t C = 0; C < Equations_ && In; ++C) In = UOut[C].Pack(Packed[C]);
        if (In) {
            std::copy(Packed, Packed + Equations_, Out);
            return true;
        }
    }
    // Drops the flags that divisions and calls raised in the abandoned attempt; the packed steps
    // will raise their own.
    SoftFaultFlags = Flags;
    return false;
}

// Unlike EvaluatedUnpacked, this neither falls back to the packed steps nor restores
// SoftFaultFlags; a result that is not in is handed over as such. The empty scale is not read when
// Scaled is false.
void Program::EvaluateUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                               SoftUnpacked* Out) const {
    RunUnpacked<false>(X, State, SoftUnpacked{}, Out);
}

void Program::EvaluateScaledUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                                     const SoftUnpacked& H, SoftUnpacked* Out) const {
    RunUnpacked<true>(X, State, H, Out);
}
#endif

// Learns the kind of the pending fault by raising it and catching the exception, then makes it
// more specific by the step that caused it. At must be an index into Code_, which the unpacked
// list does not share.
void Program::Fault(std::size_t At, Extended X) const {
    FaultKind Kind = FaultKind::InvalidOperation;
    try {
        RaisePendingFault();
    } catch (const EMathError& E) {
        Kind = FaultKindOf(E);
    }
    const Instruction& I = Code_[At];
    static const RealFunction Ln = FindFunction("ln"), Root = FindFunction("sqrt");
    // Functions are told apart by address, so this holds for the pointers FindFunction gives. For
    // ln, a fault of any kind but overflow is put down to its argument.
    if (I.Code == Step::Call && I.Function == Ln && Kind != FaultKind::Overflow)
        Kind = FaultKind::LogarithmOfNonPositive;
    else if (I.Code == Step::Call && I.Function == Root && Kind == FaultKind::InvalidOperation)
        Kind = FaultKind::RootOfNegative;
    else if (I.Code == Step::PowerPop && Kind == FaultKind::InvalidOperation)
        Kind = FaultKind::PowerOfNegative;
    // The equation is the one whose result the steps were computing.
    std::size_t Equation = NoEquation;
    // Searches forward from the faulty step, itself included: with Out steps for equation 0 at
    // step 2 and equation 1 at step 4, a fault at step 3 belongs to equation 1. With no Out ahead,
    // it stays NoEquation.
    for (std::size_t J = At; J < Code_.size() && Equation == NoEquation; ++J)
        if (Code_[J].Code == Step::Out) Equation = Code_[J].Index;
    throw ESystemFault(Kind, X, Equation, Columns_[At]);
}

// Runs the steps on Recipe values instead of numbers, writing each operation into Code in the same
// order and with the same operands. Loads, pushes and stores write no operation: they only move
// values between Top, Stack and Temporaries.
bool Program::WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                              Recipe::Value* Out) const {
    std::vector<Recipe::Value> Temporaries(1 + Temporaries_), Stack;
    Temporaries[0] = X;
    Recipe::Value Top = 0;
    // Got minus the first step of its three is the operand kind: MulV less MulS is 1, a Value. x
    // has no case of its own, since its steps read temporary 0.
    const auto Read = [&](Step First, Step Got, std::uint32_t K) {
        switch (static_cast<int>(Got) - static_cast<int>(First)) {
            case static_cast<int>(Operand::State):
                return State[K];
            case static_cast<int>(Operand::Value):
                return Code.Constant(Values_[K]);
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
                // Popped changes the stack but not Top, so the order in which the two arguments
                // are evaluated does not matter.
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

// The flags of a fault are left raised for the caller to test; nothing is thrown for them here.
void Program::Evaluate(Extended X, const Extended* State, Extended* Out) const {
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    if (EvaluatedUnpacked<false>(X, State, 0, Out)) return;
#endif
    Run<Checking::None, false>(X, State, 0, Out);
}

void Program::EvaluateScaled(Extended X, const Extended* State, Extended H, Extended* Out) const {
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    if (EvaluatedUnpacked<true>(X, State, H, Out)) return;
#endif
    Run<Checking::None, true>(X, State, H, Out);
}

// Checks after each step, so the first fault ends the evaluation: results already set stay in Out
// and the later ones are not written.
void Program::EvaluateRaising(Extended X, const Extended* State, Extended* Out) const {
    Run<Checking::Raising, false>(X, State, 0, Out);
}

// Stops at the first faulty step as well, but throws ESystemFault with x, the equation and the
// column.
void Program::EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const {
    Run<Checking::Finding, false>(X, State, 0, Out);
}

// The compiled system shares ownership of a copy of P, so changing or destroying P afterwards does
// not affect it.
CompiledSystem Compile(const Program& P, MachineCode Use) {
    return CompiledSystem(std::make_shared<const Program>(P), Use);
}

// Computes A^B as exp(B ln A), rounding at each of the three operations, so 2^3 taken this way
// need not be exactly 8. A negative base is an invalid operation whatever the exponent, even a
// whole one.
Extended GeneralPower(Extended A, Extended B) {
    if (A < 0) {
        // The zero is computed from A so that the division happens at run time and raises its
        // flag; a quotient of literals could be folded by the compiler. For minus infinity the
        // subtraction is already invalid.
        const Extended Zero = A - A;
        return Zero / Zero;  // the invalid operation, with the unit's default NaN
    }
    return RoundedExp(B * RoundedLn(A));
}

QUORVANE_EXTENDED_NAMESPACE_END
