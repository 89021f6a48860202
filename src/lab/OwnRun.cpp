/*
 * Carries a planned run of a typed system from its start values to finished table text. Rows go to
 * the caller's sink as the integrator reaches each output point, with accuracy estimates, exact
 * solutions and proven boxes attached where they exist. Collected rows are kept in flat arrays and
 * turned back into rows when the whole table is written. The accuracy study runs on a basis
 * prepared beforehand, so that its cases share one compiled system and one reference solution.
 */
#include "OwnRun.h"

#include <cmath>
#include <limits>
#include <optional>

#include "AccuracyJudge.h"
#include "FloatingPointFaults.h"
#include "LanguageError.h"
#include "MirroredSystem.h"
#include "OwnSystemTexts.h"
#include "Program.h"
#include "ProvenStart.h"
#include "ProvenText.h"
#include "SystemRun.h"
#include "SystemTableText.h"

std::string OwnProven::StopText() const {
    return ProvenStopText(Solution, Rule);
}

// The rule handed to the solver is kept beside the solution, because StopText needs both.
OwnProven ProveOwnPlan(const OwnPlan& Plan, const std::function<void(Extended X)>& Poll) {
    OwnProven P;
    P.Solution = SolveProvenSystem(Plan.System, Plan.Points, P.Rule, Poll);
    P.Start = EncloseInitialValues(Plan.System);
    return P;
}

double OwnProvenErrorBound(Extended Value, const Interval* Box) {
    if (!Box) return std::numeric_limits<double>::quiet_NaN();
    const double Bound = double(ProvenErrorBound(Value, *Box));
    // NaN stands for "no usable bound": a missing box, a bound of zero, an infinite one, or one
    // that becomes zero or infinite when narrowed to double. A NaN bound fails the first
    // comparison and ends up here as well.
    return Bound > 0 && std::isfinite(Bound) ? Bound : std::numeric_limits<double>::quiet_NaN();
}

void RunOwnPlan(const OwnPlan& Plan, PassWatch& Watch, const OwnRowSink& OnRow, bool Estimate,
                const StepSink& OnStep, const OwnProven* Proven) {
    const std::vector<Extended>& Y0 = Plan.System.Initial;
    // Compiled once for the run and its reference.
    const CompiledSystem F = Compile(Plan.System.RightSides);
    const std::size_t N = Y0.size();
    std::vector<ValueAccuracy> Accuracy;
    // The start values are judged against themselves, so row 0 has accuracy entries before any
    // reference exists.
    if (Estimate)
        for (const Extended V : Y0) Accuracy.push_back(JudgeValue(V, V, 0));
    const std::size_t M = Plan.System.ExactOf.size();
    // Both buffers are overwritten for each row, and the row holds pointers into them, so a sink
    // must copy what it wants to keep after it returns.
    std::vector<Extended> Exact(M), TrueError(M);
    const auto Row = [&](std::size_t K, Extended X, const Extended* Values,
                         const ValueAccuracy* Judged, const IntervalStats& Stats) {
        if (M) EvaluateExact(Plan.System, X, Values, Exact.data(), TrueError.data());
        OnRow({K, X, Values, Judged, Stats, M, Exact.data(), TrueError.data(),
               Proven ? Proven->BoxesAt(K) : nullptr});
    };
    // Sent before the judge is built and the run begins, so the start row has already been
    // delivered if either of them throws.
    if (OnRow) Row(0, Plan.Settings.X0, Y0.data(), Estimate ? Accuracy.data() : nullptr, {});
    // The reference goes along with the run, judging each point as it is reached; meanwhile
    // the progress stays at the last point.
    Extended Shown = Plan.Settings.X0;
    // The judge's callback refers to Shown, which is declared first and therefore outlives it.
    std::optional<AccuracyJudge> Judge;
    if (Estimate)
        Judge.emplace(F, Plan.Settings.X0, Y0, Plan.Points, [&] {
            if (Watch.Poll) Watch.Poll(Shown, 0);
        });
    Accuracy.resize(N);
    const SolveSettings Run{Plan.Settings.X0, Plan.Points, Plan.Settings.Eps, Plan.Settings.HMin,
                            Plan.Settings.Method};
    RunSystem(
        F, Run, Y0, Watch,
        [&](std::size_t K, Extended X, const Extended* State, const IntervalStats& Stats) {
            // Updated before judging, so that a poll made while this point is judged already
            // reports it.
            Shown = X;
            // Judging must come before the row is sent, because it fills the Accuracy entries the
            // row points to.
            if (Judge) Judge->Judge(K, State, Accuracy.data());
            // Row 0 is the start, so the point the run numbers 0 becomes row 1, and the proven
            // boxes are looked up by that shifted number.
            if (OnRow) Row(K + 1, X, State, Judge ? Accuracy.data() : nullptr, Stats);
        },
        OnStep);
}

std::string OwnTableHeader(const TypedSystem& System, SystemTableColumns Columns) {
    std::vector<std::string> ExactNames;
    for (const std::size_t C : System.ExactOf) ExactNames.push_back(System.Names[C]);
    return SystemTableHeader(System.Names, Columns, ExactNames);
}

void EvaluateExact(const TypedSystem& System, Extended X, const Extended* Values, Extended* Exact,
                   Extended* TrueError) {
    const std::size_t M = System.ExactOf.size();
    if (M == 0) return;
    // A placeholder passed instead of the variables' values: the formulas have to depend on X
    // alone.
    const Extended NoState[1] = {0};
    // As the right-hand sides evaluate: a fault leaves its infinity or NaN in the cell.
    System.Exact.Evaluate(X, NoState, Exact);
    for (std::size_t I = 0; I < M; ++I) TrueError[I] = Abs(Values[System.ExactOf[I]] - Exact[I]);
    // Comes last because the subtractions can raise faults too, such as infinity minus infinity,
    // and none of them should remain set for the code that runs next.
    ClearFaults();
}

std::string OwnRowText(const OwnRow& Row, std::size_t N, SystemTableColumns Columns) {
    // Default entries fill the error columns of a row that was not estimated. The vector stays
    // empty when the row has its own accuracy or the columns are off.
    const std::vector<ValueAccuracy> None(Row.Accuracy || !Columns.Errors ? 0 : N);
    const ValueAccuracy* Accuracy = Row.Accuracy ? Row.Accuracy : None.data();
    const ExactCells Exact{Row.ExactCount, Row.Exact, Row.TrueError};
    if (Row.IsStart()) return SystemTableStartRow(Row.X, Row.Values, N, Columns, Accuracy, Exact);
    return SystemTableRow(Row.X, Row.Values, N, Columns, Accuracy, Row.Stats, Exact);
}

OwnResults::OwnResults(const TypedSystem& System, bool WithEstimates, bool WithProven)
    : Names(System.Names), Estimated(WithEstimates), Proven(WithProven) {
    for (const std::size_t C : System.ExactOf) ExactNames.push_back(System.Names[C]);
}

// Each row adds a fixed number of entries to every array in use, so row K starts at K * N in the
// per-variable ones: with two variables, row 3 takes entries 6 and 7. Missing data is therefore
// padded, not skipped.
void OwnResults::Add(const OwnRow& R) {
    const std::size_t N = Names.size();
    X.push_back(R.X);
    Values.insert(Values.end(), R.Values, R.Values + N);
    Stats.push_back(R.Stats);
    if (!ExactNames.empty()) {
        Exact.insert(Exact.end(), R.Exact, R.Exact + ExactNames.size());
        TrueError.insert(TrueError.end(), R.TrueError, R.TrueError + ExactNames.size());
    }
    if (Proven) {
        // Recorded separately, since the padding below would otherwise look like boxes that came
        // out as Nothing.
        HasBoxes.push_back(R.Boxes != nullptr);
        if (R.Boxes)
            Boxes.insert(Boxes.end(), R.Boxes, R.Boxes + N);
        else
            Boxes.insert(Boxes.end(), N, Interval::Nothing());
    }
    if (Estimated) {
        if (R.Accuracy)
            Accuracy.insert(Accuracy.end(), R.Accuracy, R.Accuracy + N);
        else
            Accuracy.resize(Accuracy.size() + N);
    }
}

// Both objects must have the same variables, exact solutions and flags, because nothing is checked
// and a difference would shift the later rows' entries. More must be a different object, as a
// vector cannot insert its own range. A start row in More is appended like any other.
void OwnResults::Append(const OwnResults& More) {
    X.insert(X.end(), More.X.begin(), More.X.end());
    Values.insert(Values.end(), More.Values.begin(), More.Values.end());
    Stats.insert(Stats.end(), More.Stats.begin(), More.Stats.end());
    Accuracy.insert(Accuracy.end(), More.Accuracy.begin(), More.Accuracy.end());
    Exact.insert(Exact.end(), More.Exact.begin(), More.Exact.end());
    TrueError.insert(TrueError.end(), More.TrueError.begin(), More.TrueError.end());
    Boxes.insert(Boxes.end(), More.Boxes.begin(), More.Boxes.end());
    HasBoxes.insert(HasBoxes.end(), More.HasBoxes.begin(), More.HasBoxes.end());
}

std::string OwnTableText(const OwnResults& Results) {
    const std::size_t N = Results.Names.size();
    std::string Text =
        SystemTableHeader(Results.Names, SystemTableColumns{true, true}, Results.ExactNames);
    // With a proven run, its cells at the end of each line, as --proven prints them.
    if (Results.Proven) Text.insert(Text.size() - 1, ProvenHeaderCells(Results.Names));
    for (std::size_t K = 0; K < Results.Count(); ++K) {
        const OwnRow Row = Results.At(K);
        std::string Line = OwnRowText(Row, N);
        // Inserting before the last character keeps the line break at the end, which relies on the
        // break being a single character.
        if (Results.Proven) Line.insert(Line.size() - 1, ProvenRowCells(Row.Values, Row.Boxes, N));
        Text += Line;
    }
    return Text;
}

OwnStudyBasis OwnStudyBasisOf(OwnPlan Plan, const std::function<void()>& Poll) {
    OwnStudyBasis B;
    // Plan is moved from first, so everything after this reads B.Plan.
    B.Plan = std::move(Plan);
    B.System = std::make_shared<const CompiledSystem>(Compile(B.Plan.System.RightSides));
    B.Reference =
        SolveReference(*B.System, B.Plan.Settings.X0, B.Plan.System.Initial, B.Plan.Points, Poll);
    return B;
}

// Runs a single case with the same reference and pass budget as the full study, so its result can
// stand beside those of RunOwnStudy. The basis is only read.
StudyResult RunOwnStudyCase(const OwnStudyBasis& B, std::size_t Index,
                            const std::atomic<bool>* Cancel) {
    return RunStudyCase(*B.System, B.Plan.Settings.X0, B.Plan.System.Initial, B.Plan.Points,
                        B.Reference, StudyCases().at(Index), StudyPassBudget, Cancel);
}

std::vector<StudyResult> RunOwnStudy(const OwnStudyBasis& B, const StudyWatch& Watch) {
    return RunStudy(*B.System, B.Plan.Settings.X0, B.Plan.System.Initial, B.Plan.Points,
                    B.Reference, 0, StudyPassBudget, Watch);
}
