/*
 * Replaces the rounded constants of a compiled system by intervals that hold their true values,
 * then hands the system to the validated solver. Named constants are enclosed first, because
 * initial values and right-hand sides both look them up by index. Each constant or initial value
 * is compiled as a tiny equation of its own and read off a Taylor series in intervals. The
 * right-hand sides keep their tape and only have its constants widened. A run to smaller x is
 * solved in t = -x and its stopping place turned back.
 */
#include "ProvenStart.h"

#include <optional>

#include "IntervalTaylor.h"
#include "MirroredSystem.h"
#include "Program.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// What the true value of a number node is known to be.
Interval TrueNumber(const ExpressionTree::Node& N, const std::vector<Interval>& Named) {
    // Tested before Exact, since the node's Value is only the rounded result of the named
    // expression. at() throws for an index not enclosed yet.
    if (N.Named >= 0) return Named.at(static_cast<std::size_t>(N.Named));
    if (N.Exact) return N.Value;
    return Interval::AroundNearest(N.Value);
}

}  // namespace

TaylorTape WithTrueConstants(const TaylorTape& Tape, const std::vector<ExpressionTree>& Trees,
                             const std::vector<Interval>& Named) {
    std::vector<ConstantBounds> Bounds;
    for (const Extended V : Tape.Constants()) {
        std::optional<Interval> Known;
        for (const ExpressionTree& Tree : Trees)
            for (const ExpressionTree::Node& N : Tree.Nodes) {
                if (N.What != ExpressionTree::Kind::Number || !(N.Value == V)) continue;
                const Interval T = TrueNumber(N, Named);
                // Equal values share one tape constant, so its interval must cover every number
                // that rounds to V: 0.1 typed beside a named constant that came out as the same
                // real gives the hull of both.
                Known = Known ? Hull(*Known, T) : T;
            }
        // A constant no number of the text gives is the compiler's own: 1 / a^n's 1, exact.
        // Anything else would be a constant this reading does not know of: taken as rounded.
        const Interval B = Known ? *Known : V == 1 ? Interval(V) : Interval::AroundNearest(V);
        // One entry for each constant, in the tape's order.
        Bounds.push_back({B.Lo, B.Hi});
    }
    return Tape.WithBounds(std::move(Bounds));
}

Interval EncloseConstantExpression(const ExpressionTree& Tree, const std::vector<Interval>& Named) {
    // The expression as the right-hand side of one equation without variables, evaluated by
    // the tape's order 0 in intervals (TaylorArithmetic<Interval>); x is 0, as the text's own
    // evaluation has it.
    Program P(1);
    Compile(Tree, P, {}, 0);
    const std::optional<TaylorTape> Tape = TaylorTape::Of(P);
    if (!Tape) return Interval::Nothing();
    const TaylorTape True = WithTrueConstants(*Tape, {Tree}, Named);
    TaylorSeries<Interval> Series(True, 1);
    const Interval Unused = 0;
    Interval Coefficients[2];
    Series.Coefficients(Interval(0), &Unused, 1, Coefficients);
    // With y' = c and y(0) = 0 the series is 0 + c x, so the order 1 coefficient is the
    // expression's value: 2 + 3 gives {0, 5}.
    return Coefficients[1];
}

std::vector<Interval> EncloseNamedConstants(const TypedSystem& System) {
    std::vector<Interval> Named;
    // Named grows while it is read, so an expression can use only constants listed before it.
    for (const ExpressionTree& Tree : System.ConstantExpressions)
        Named.push_back(EncloseConstantExpression(Tree, Named));
    return Named;
}

std::vector<Interval> EncloseInitialValues(const TypedSystem& System) {
    const std::vector<Interval> Named = EncloseNamedConstants(System);
    std::vector<Interval> Out;
    for (const ExpressionTree& Tree : System.InitialExpressions)
        Out.push_back(EncloseConstantExpression(Tree, Named));
    return Out;
}

ProvenSolution SolveProvenSystem(const TypedSystem& System, const std::vector<Extended>& Points,
                                 const ProvenSettings& Settings,
                                 const std::function<void(Extended X)>& Poll) {
    const bool Backwards = RunsBackwards(System.X0, Points);
    const MirroredSides Mirrored(System.RightSides);
    const RightHandSides& Sides =
        Backwards ? static_cast<const RightHandSides&>(Mirrored) : System.RightSides;
    const std::optional<TaylorTape> Tape = TaylorTape::Of(Sides);
    if (!Tape) {
        ProvenSolution None;
        None.Stop = ProvenStop::Undefined;
        // Already an x, as this return comes before any mirroring.
        None.LostFrom = System.X0;
        return None;
    }
    const TaylorTape True =
        WithTrueConstants(*Tape, System.RightExpressions, EncloseNamedConstants(System));
    const std::vector<Interval> Y0 = EncloseInitialValues(System);
    if (!Backwards) return SolveProven(True, System.X0, Y0, Points, Settings, 2'000'000, Poll);
    // Y0 is passed unchanged because u(-x0) = y(x0). From x0 = 0, points -1 and -2 become t = 1
    // and 2.
    ProvenSolution R = SolveProven(True, Mirror(System.X0), Y0, Negated(Points), Settings,
                                   2'000'000, [&Poll](Extended T) {
                                       // The wrapper is never empty itself, so an empty Poll must
                                       // be caught here; calling it would throw.
                                       if (Poll) Poll(Mirror(T));
                                   });
    R.LostFrom = Mirror(R.LostFrom);
    return R;
}

QUORVANE_EXTENDED_NAMESPACE_END
