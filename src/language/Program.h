#pragma once
// A compiled system of right-hand sides: one straight list of extended-real operations (a
// tape) over numbered slots, each operation rounded once and done in the order the text
// wrote it. Slot 0 holds x, slots 1 ... n the state, then the constants, then the results of
// the operations. Evaluating it allocates nothing: the slots are the program's own, so one
// program serves one thread at a time (copy it for another).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Functions.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

enum class Operation : std::uint8_t { Add, Subtract, Multiply, Divide, Negate, Call, Power };

struct Instruction {
    Operation Code;
    std::uint32_t Target;
    std::uint32_t A;
    std::uint32_t B;        // unused by Negate and Call
    RealFunction Function;  // Call only
};

class Program final : public RightHandSides {
public:
    // A program over x and Equations state values, with no operations yet.
    explicit Program(std::size_t Equations);

    std::uint32_t StateSlot(std::size_t Component) const {
        return static_cast<std::uint32_t>(1 + Component);
    }
    static constexpr std::uint32_t XSlot = 0;
    std::uint32_t AddConstant(Extended Value);
    // Appends an operation; returns the slot of its result.
    std::uint32_t Add(Operation Code, std::uint32_t A, std::uint32_t B = 0,
                      RealFunction Function = nullptr);
    // The slot whose value is f_c.
    void SetResult(std::size_t Component, std::uint32_t Slot);

    std::size_t Size() const override { return Results_.size(); }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override;
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override;
    bool ReadsX() const override { return ReadsX_; }

    std::size_t Operations() const { return Code_.size(); }

private:
    template <bool Raising>
    void Run(Extended X, const Extended* State, Extended* Out) const;

    std::vector<Instruction> Code_;
    std::vector<std::uint32_t> Results_;
    mutable std::vector<Extended> Slots_;
    bool ReadsX_ = false;
};

// a^b for a b that is not an integer literal: exp(b * ln a), each of ln, the product and exp
// rounded once; a < 0 is an invalid operation, and a = 0 the division by zero of ln 0.
Extended GeneralPower(Extended A, Extended B);

QUORVANE_EXTENDED_NAMESPACE_END
