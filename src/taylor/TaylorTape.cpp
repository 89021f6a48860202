/*
 * Translates right-hand sides into a flat list of nodes that the Taylor recurrences can walk in
 * order. Of lets F write its evaluation as a recipe, adds one Store per equation, then turns each
 * operation into nodes, with NodeOf leading from a recipe value to its node. The single pass
 * relies on operands coming before their users. Anything without a recurrence here yields no tape
 * at all, rather than a partial one.
 */
#include "TaylorTape.h"

#include <string_view>

#include "Functions.h"
#include "Program.h"
#include "Recipe.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// The language's functions by the recurrence each has here.
struct KnownFunction {
    std::string_view Name;
    TaylorOp Op;
};
constexpr KnownFunction Known[] = {
    {"abs", TaylorOp::Abs},   {"sqrt", TaylorOp::Sqrt}, {"exp", TaylorOp::Exp},
    {"ln", TaylorOp::Ln},     {"sin", TaylorOp::Sin},   {"cos", TaylorOp::Cos},
    {"tan", TaylorOp::Tan},   {"atan", TaylorOp::Atan}, {"sinh", TaylorOp::Sinh},
    {"cosh", TaylorOp::Cosh}, {"tanh", TaylorOp::Tanh},
};

// A recipe's call holds only a function's address, so it is matched against the address each known
// name resolves to. No match makes Of give up.
std::optional<TaylorOp> OpOf(void* Function) {
    for (const KnownFunction& F : Known)
        if (reinterpret_cast<void*>(FindFunction(F.Name)) == Function) return F.Op;
    return std::nullopt;
}

}  // namespace

// These recurrences keep a second series beside their own, such as the cosine for a sine, or the
// slope for abs. TaylorSeries gives a slot only to the operations listed here. For the others the
// companion address is that of node 0, so a recurrence that writes a companion must be listed or
// it would overwrite that node's series.
bool TaylorTape::HasCompanion(TaylorOp Op) {
    switch (Op) {
        case TaylorOp::Abs:
        case TaylorOp::Sin:
        case TaylorOp::Cos:
        case TaylorOp::Tan:
        case TaylorOp::Atan:
        case TaylorOp::Sinh:
        case TaylorOp::Cosh:
        case TaylorOp::Tanh:
            return true;
        default:
            return false;
    }
}

std::optional<TaylorTape> TaylorTape::Of(const RightHandSides& F) {
    Recipe Code;
    const std::size_t N = F.Size();
    std::vector<Recipe::Value> State(N), Out(N);
    for (std::size_t C = 0; C < N; ++C) State[C] = Code.State(static_cast<std::uint32_t>(C));
    const Recipe::Value X = Code.Scalar(0);
    if (!F.WriteEvaluation(Code, X, State.data(), Out.data())) return std::nullopt;
    for (std::size_t C = 0; C < N; ++C) Code.Store(Out[C], static_cast<std::uint32_t>(C));

    TaylorTape Tape;
    Tape.Equations_ = N;
    // Copied whole and in order, so the recipe's constant indices stay valid in the nodes.
    Tape.Constants_ = Code.Constants();
    // The node of each of the recipe's values.
    std::vector<std::uint32_t> NodeOf(Code.Size());
    // Appends a node and returns its index. Fixed means that the value depends on neither x nor
    // the state: 2 * 3 is fixed, 2 * x is not. TaylorSeries computes such nodes at order 0 only,
    // Store excepted.
    const auto Add = [&Tape](TaylorNode Node) {
        if (Node.Op == TaylorOp::Constant) {
            Node.Fixed = true;
        } else if (Node.Op != TaylorOp::State && Node.Op != TaylorOp::X) {
            const bool Binary = Node.Op == TaylorOp::Add || Node.Op == TaylorOp::Subtract ||
                                Node.Op == TaylorOp::Multiply || Node.Op == TaylorOp::Divide;
            // A node with one operand has no meaningful B, so only the binary operations may
            // consult it.
            Node.Fixed = Tape.Nodes_[Node.A].Fixed && (!Binary || Tape.Nodes_[Node.B].Fixed);
        }
        if (Node.Op == TaylorOp::Abs) Tape.HasAbs_ = true;
        Tape.Nodes_.push_back(Node);
        return static_cast<std::uint32_t>(Tape.Nodes_.size() - 1);
    };
    const std::vector<Recipe::Operation>& Ops = Code.Operations();
    for (std::size_t I = 0; I < Ops.size(); ++I) {
        const Recipe::Operation& O = Ops[I];
        const std::uint32_t A = NodeOf[O.A], B = NodeOf[O.B];
        std::uint32_t Node = 0;
        switch (O.What) {
            case Recipe::Kind::State:
                Node = Add({TaylorOp::State, 0, 0, O.Index});
                break;
            case Recipe::Kind::Scalar:
                // Scalar 0 is the x handed to WriteEvaluation above; no other scalar has a node.
                if (O.Index != 0) return std::nullopt;
                Node = Add({TaylorOp::X});
                break;
            case Recipe::Kind::Constant:
                Node = Add({TaylorOp::Constant, 0, 0, O.Index});
                break;
            case Recipe::Kind::Add:
                Node = Add({TaylorOp::Add, A, B});
                break;
            case Recipe::Kind::Subtract:
                Node = Add({TaylorOp::Subtract, A, B});
                break;
            case Recipe::Kind::Multiply:
                Node = Add({TaylorOp::Multiply, A, B});
                break;
            case Recipe::Kind::Divide:
                Node = Add({TaylorOp::Divide, A, B});
                break;
            case Recipe::Kind::Negate:
                Node = Add({TaylorOp::Negate, A});
                break;
            case Recipe::Kind::Magnitude:
                Node = Add({TaylorOp::Abs, A});
                break;
            case Recipe::Kind::Call1: {
                const std::optional<TaylorOp> Op = OpOf(O.Function);
                if (!Op) return std::nullopt;
                Node = Add({*Op, A});
                break;
            }
            case Recipe::Kind::Call2:
                // a^b as GeneralPower computes it: exp(b * ln a).
                if (O.Function != reinterpret_cast<void*>(&GeneralPower)) return std::nullopt;
                // The inner calls run first, so Ln, Multiply and Exp are appended in that order
                // and the recipe's one value becomes three nodes. NodeOf gets the last, the Exp.
                // This is why recipe indices cannot serve as node indices.
                Node = Add({TaylorOp::Exp, Add({TaylorOp::Multiply, B, Add({TaylorOp::Ln, A})})});
                break;
            case Recipe::Kind::Store:
                Add({TaylorOp::Store, A, 0, O.Index});
                break;
            case Recipe::Kind::ZeroGuard:
                return std::nullopt;
        }
        NodeOf[I] = Node;
    }
    return Tape;
}

QUORVANE_EXTENDED_NAMESPACE_END
