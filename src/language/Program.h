#pragma once
// A compiled system of right-hand sides: one straight list of steps for an accumulator machine
// whose accumulator (Top) is an extended real, each arithmetic step rounded once and done in
// the order the text wrote it. An operand is a state value, one of the program's values (x and
// the constants) or a temporary; what the accumulator must keep while another operand is
// computed goes on a small stack. A program is the steps only, evaluated by them on every
// platform; what is made of it once for its runs (the machine code of its evaluation and of the
// integrator's pass, where the x87 unit can run it) is its CompiledSystem (Compile below).
// Nothing in it changes once built: the stack and the temporaries an evaluation needs are on
// the caller's stack (on the heap only for programs with more than a few hundred of them), so
// one program serves any number of threads at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Functions.h"
#include "CompiledSystem.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Where an operand is: a state value, a value (0: x, then the constants) or a temporary.
enum class Operand : std::uint8_t { State, Value, Temporary };

enum class Step : std::uint8_t {
    // Top = operand; Top = Top op operand; Top = operand op Top (R: reversed).
    LoadS,
    LoadV,
    LoadT,
    AddS,
    AddV,
    AddT,
    SubS,
    SubV,
    SubT,
    RSubS,
    RSubV,
    RSubT,
    MulS,
    MulV,
    MulT,
    DivS,
    DivV,
    DivT,
    RDivS,
    RDivV,
    RDivT,
    // Top = popped op Top.
    AddPop,
    SubPop,
    MulPop,
    DivPop,
    PowerPop,
    Push,    // the stack takes Top
    StoreT,  // temporary Index = Top
    Negate,  // Top = -Top
    Call,    // Top = Function(Top)
    Out,     // f_Index = Top
};

enum class Arithmetic : std::uint8_t { Add, Subtract, Multiply, Divide };

struct Instruction {
    Step Code;
    std::uint32_t Index;
    RealFunction Function;  // Call only
};

class Program final : public RightHandSides {
public:
    enum class Checking { None, Raising, Finding };

    // A program over x and Equations state values, with no steps yet.
    explicit Program(std::size_t Equations);

    static constexpr std::uint32_t XIndex = 0;  // x is value 0
    std::uint32_t AddConstant(Extended Value);  // its value index
    std::uint32_t AddTemporary();
    void Load(Operand Kind, std::uint32_t Index);
    // Top = Top op operand, or with Reversed operand op Top.
    void Apply(Arithmetic Op, Operand Kind, std::uint32_t Index, bool Reversed = false);
    void ApplyToPopped(Arithmetic Op);
    void Push();
    void PowerOfPopped();
    void StoreTemporary(std::uint32_t Index);
    void Negate();
    void Call(RealFunction Function);
    void SetResult(std::size_t Component);  // f_Component = Top
    // The column (from 1, on its equation's line) of the operation the steps emitted next do,
    // 0 for none: where a fault in them is placed (ESystemFault::Column). Kept beside the
    // steps, read only when a fault is reported, so that the steps and their code are the same
    // with or without it.
    void PlaceAt(int Column);

    std::size_t Size() const override { return Equations_; }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override;
    void EvaluateScaled(Extended X, const Extended* State, Extended H,
                        Extended* Out) const override;
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override;
    // The fault's kind from its step (a logarithm, a root, a power or the arithmetic) and its
    // equation from the result the step was computing.
    void EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const override;
    bool ReadsX() const override { return ReadsX_; }
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    void EvaluateUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                          SoftUnpacked* Out) const override;
    void EvaluateScaledUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                                const SoftUnpacked& H, SoftUnpacked* Out) const override;
#endif
    bool WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                         Recipe::Value* Out) const override;
    std::size_t WrittenOperationsAtMost() const override {
        return Code_.size() + 3 * Equations_ + 2;
    }

private:
    template <Checking Check, bool Scaled>
    void Run(Extended X, const Extended* State, Extended H, Extended* Out) const;
    template <Checking Check, bool Scaled>
    void RunOn(Extended* Scratch, const Extended* State, Extended H, Extended* Out) const;
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The steps on the software real taken apart (RightHandSides.h), true when every value
    // computed is in, so that Evaluate can keep the results.
    template <bool Scaled>
    bool RunUnpacked(const SoftUnpacked& X, const SoftUnpacked* State, const SoftUnpacked& H,
                     SoftUnpacked* Out) const;
    template <bool Scaled>
    bool RunUnpackedOn(SoftUnpacked* Scratch, const SoftUnpacked* State, const SoftUnpacked& H,
                       SoftUnpacked* Out) const;
    template <bool Scaled>
    bool EvaluatedUnpacked(Extended X, const Extended* State, Extended H, Extended* Out) const;
#endif
    [[noreturn]] void Fault(std::size_t At, Extended X) const;
    void Emit(Step Code, std::uint32_t Index = 0, RealFunction Function = nullptr);
    void Uses(Operand Kind, std::uint32_t Index);
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    void EmitUnpacked(Instruction I);
    std::uint32_t AddUnpackedConstant(Extended Value);
#endif

    std::size_t Equations_;
    std::vector<Instruction> Code_;
    std::vector<int> Columns_;  // of each step's operation, as PlaceAt gave it
    int Column_ = 0;
    std::vector<Extended> Values_;  // the constants (value 0, x, is read from slot 0 below)
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The steps the unpacked real runs: Code_'s, an operation on two constants replaced by its
    // result where that is normal and raised no flag (the same value at every evaluation), and
    // each constant's index that of UnpackedValues_.
    std::vector<Instruction> UnpackedCode_;
    std::vector<std::uint32_t> UnpackedIndex_;  // of each value, its index in UnpackedValues_
    std::vector<SoftUnpacked> UnpackedValues_;  // the constants taken apart, the folded ones too
    // Of each value, the positive integer below 2^31 it is, or 0: a quotient by it takes the
    // unpacked real's division by an integer, the same bits as the general one.
    std::vector<int> Divisors_;
#endif
    // An evaluation's scratch: slot 0 holds x, the temporaries the slots from 1, the stack the
    // slots after them.
    std::size_t Temporaries_ = 0;
    std::size_t StackSize_ = 0;
    std::size_t Depth_ = 0;  // of the stack, as the steps so far leave it
    bool ReadsX_ = false;
};

// The program compiled once for its runs (CompiledSystem.h): a copy of it with the machine code
// of its evaluation and passes where the x87 unit can run it (Use: or never).
CompiledSystem Compile(const Program& P, MachineCode Use = MachineCode::WhereAvailable);

// a^b for a b that is not an integer literal: exp(b * ln a), each of ln, the product and exp
// rounded once; a < 0 is an invalid operation, and a = 0 the division by zero of ln 0.
Extended GeneralPower(Extended A, Extended B);

QUORVANE_EXTENDED_NAMESPACE_END
