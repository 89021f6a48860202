#include "ProvenStart.h"

#include "IntervalTaylor.h"
#include "Program.h"
#include "TaylorTape.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::vector<Interval> EncloseInitialValues(const TypedSystem& System) {
    std::vector<Interval> Out;
    for (const ExpressionTree& Tree : System.InitialExpressions) {
        // The expression as the right-hand side of one equation without variables, evaluated
        // by the tape's order 0 in intervals (its numbers enclosed, TaylorArithmetic<Interval>);
        // x is 0, as the text's own evaluation has it.
        Program P(1);
        Compile(Tree, P, {}, 0);
        const std::optional<TaylorTape> Tape = TaylorTape::Of(P);
        if (!Tape) {
            Out.push_back(Interval::Nothing());
            continue;
        }
        TaylorSeries<Interval> Series(*Tape, 1);
        const Interval Unused = 0;
        Interval Coefficients[2];
        Series.Coefficients(Interval(0), &Unused, 1, Coefficients);
        Out.push_back(Coefficients[1]);
    }
    return Out;
}

ProvenSolution SolveProvenSystem(const TypedSystem& System, const std::vector<Extended>& Points,
                                 const ProvenSettings& Settings) {
    const std::optional<TaylorTape> Tape = TaylorTape::Of(System.RightSides);
    if (!Tape) {
        ProvenSolution None;
        None.Stop = ProvenStop::Undefined;
        None.LostFrom = System.X0;
        return None;
    }
    return SolveProven(*Tape, System.X0, EncloseInitialValues(System), Points, Settings);
}

QUORVANE_EXTENDED_NAMESPACE_END
