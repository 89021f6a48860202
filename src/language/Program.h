#pragma once
// A compiled system of right-hand sides: one straight list of steps for an accumulator machine
// whose accumulator (Top) is an extended real, each arithmetic step rounded once and done in
// the order the text wrote it. An operand is a state value, one of the program's values (x and
// the constants) or a temporary; what the accumulator must keep while another operand is
// computed goes on a small stack. The steps run on every platform; where the x87 unit can run
// machine code, Evaluate and EvaluateScaled run code made of them (X87Code.h), and the
// integrator makes code of its whole pass with them written in (WriteEvaluation), both with the
// steps' bits and flags. Evaluating allocates nothing: the stack and the temporaries are the
// program's own, so one program serves one thread at a time (copy it for another).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Functions.h"
#include "RightHandSides.h"
#include "X87Code.h"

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

    std::size_t Size() const override { return Equations_; }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override;
    void EvaluateScaled(Extended X, const Extended* State, Extended H,
                        Extended* Out) const override;
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override;
    bool ReadsX() const override { return ReadsX_; }
    bool WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                         Recipe::Value* Out) const override;

    // Evaluate (or, Scaled, EvaluateScaled) by the steps alone, never by the machine code made
    // of them: what that code is held against.
    void Interpret(Extended X, const Extended* State, Extended H, bool Scaled, Extended* Out) const;
    // Whether Evaluate runs machine code made of the steps (where the x87 unit can run it).
    bool RunsMadeCode() const;

private:
    template <bool Raising, bool Scaled>
    void Run(Extended X, const Extended* State, Extended H, Extended* Out) const;
    void Emit(Step Code, std::uint32_t Index = 0, RealFunction Function = nullptr);
    void Uses(Operand Kind, std::uint32_t Index);

    std::size_t Equations_;
    std::vector<Instruction> Code_;
    mutable std::vector<Extended> Values_;  // x, then the constants
    mutable std::vector<Extended> Temporaries_;
    mutable std::vector<Extended> Stack_;
    std::size_t Depth_ = 0;  // of the stack, as the steps so far leave it
    bool ReadsX_ = false;

    // Evaluate and EvaluateScaled as machine code, made at the first evaluation where the
    // unit can run it; the steps above where it cannot (and for EvaluateRaising).
    struct MadeEvaluations {
        std::shared_ptr<const X87Code> Plain, Scaled;
        bool Tried = false;
    };
    void MakeEvaluations() const;
    mutable MadeEvaluations Made_;
};

// a^b for a b that is not an integer literal: exp(b * ln a), each of ln, the product and exp
// rounded once; a < 0 is an invalid operation, and a = 0 the division by zero of ln 0.
Extended GeneralPower(Extended A, Extended B);

QUORVANE_EXTENDED_NAMESPACE_END
