#pragma once
// The right-hand sides of a system as a list of operations on Taylor series: what the Taylor
// coefficients of its solution are computed from (TaylorSeries.h). Read once from the
// operations the right-hand sides write (RightHandSides::WriteEvaluation, in the order the text
// wrote them), each operation becoming one node whose value is a series; a general power a^b
// becomes the three nodes of exp(b * ln a), as GeneralPower computes it. Nothing in it changes
// after it is read, so one tape serves any number of threads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Extended.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

enum class TaylorOp : std::uint8_t {
    State,     // Index: the state value
    X,         // the independent variable
    Constant,  // Index: into the tape's constants
    Add,
    Subtract,
    Multiply,
    Divide,
    Negate,
    Abs,
    Exp,
    Ln,
    Sin,   // its companion: the cosine of the same argument
    Cos,   // its companion: the sine
    Tan,   // its companion: 1 + tan^2
    Atan,  // its companion: 1 + a^2
    Sinh,  // its companion: the hyperbolic cosine
    Cosh,  // its companion: the hyperbolic sine
    Tanh,  // its companion: 1 - tanh^2
    Sqrt,
    Store,  // f_Index = A (defines no series of its own)
};

struct TaylorNode {
    TaylorOp Op;
    std::uint32_t A = 0, B = 0;  // the operands, by node
    std::uint32_t Index = 0;     // State, Constant, Store
    // Whether the node's value is the same at every x and state (made of constants alone): its
    // coefficients beyond order 0 are zero and are not computed.
    bool Fixed = false;
};

// Where the true value of a constant lies, Lo <= it <= Hi.
struct ConstantBounds {
    Extended Lo, Hi;
};

class TaylorTape {
public:
    // The tape of F, or nothing where F writes no operations or uses one without a recurrence
    // here (a function this tape does not know).
    static std::optional<TaylorTape> Of(const RightHandSides& F);

    std::size_t Equations() const { return Equations_; }
    const std::vector<TaylorNode>& Nodes() const { return Nodes_; }
    const std::vector<Extended>& Constants() const { return Constants_; }
    // The same tape with what is known of its constants' true values, one for each of
    // Constants (the values the program computes with, each some rounding of its true one):
    // an enclosure over intervals starts from these where they are given (TaylorSeries.h).
    // Empty: nothing more is known.
    TaylorTape WithBounds(std::vector<ConstantBounds> Bounds) const {
        TaylorTape T = *this;
        T.Bounds_ = std::move(Bounds);
        return T;
    }
    const std::vector<ConstantBounds>& Bounds() const { return Bounds_; }
    // Whether some node takes |a|, whose series holds only up to the next zero of a: a step of
    // a series method cannot see that zero coming.
    bool HasAbs() const { return HasAbs_; }

    // The node's own series and its companion's (Sin, Cos, Tan, Atan, Sinh, Cosh, Tanh; Abs's
    // companion holds the slope of |a|), by place in the coefficient store.
    static bool HasCompanion(TaylorOp Op);

private:
    std::size_t Equations_ = 0;
    std::vector<TaylorNode> Nodes_;
    std::vector<Extended> Constants_;
    std::vector<ConstantBounds> Bounds_;
    bool HasAbs_ = false;
};

QUORVANE_EXTENDED_NAMESPACE_END
