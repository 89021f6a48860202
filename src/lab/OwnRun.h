#pragma once
// A student's own system run as every front end runs it: the command line, the desktop window
// (on its worker thread) and the page's workers. The plan's run under a watch that shows its
// progress and may cancel it, each point judged against the reference as it is reached, and
// the rows: the first for x0, then one for each output point with what its interval took; and
// the convergence study of the same plan, with its progress and cancel. This file is the one
// place of the lab that calls the core's run and the study. No toolkit.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Accuracy.h"
#include "CompiledSystem.h"
#include "Interval.h"
#include "OwnSystemPlan.h"
#include "ProvenSolve.h"
#include "Reference.h"
#include "Study.h"
#include "SystemSolve.h"
#include "SystemTableText.h"

// One row of a run, as it is reached. Row 0 is x0: the initial values as the language read
// them, each judged exact (error 0, and 15 correct digits, the most the 15-digit text has: the
// run starts from exactly these values, whatever decimal they were typed as), and no interval
// led to it (no passes, no steps). Then one row for each output point reached.
struct OwnRow {
    std::size_t K = 0;
    Extended X = 0;
    const Extended* Values = nullptr;         // one for each variable
    const ValueAccuracy* Accuracy = nullptr;  // as Values; nullptr when not estimated
    IntervalStats Stats;
    // Where the text gives exact solutions (exact y = ..., TypedSystem::ExactOf): for each of
    // those variables, in their order, the exact solution at X and the true error |value -
    // exact| (each rounded once; x0's row too). ExactCount 0: none.
    std::size_t ExactCount = 0;
    const Extended* Exact = nullptr;
    const Extended* TrueError = nullptr;
    // With a proven run (OwnProven): the box of each variable at X (x0's row: the initial
    // values' enclosure); nullptr where nothing is proven there, or without one.
    const Interval* Boxes = nullptr;
    bool IsStart() const { return K == 0; }
};

// The validated run of a plan (src/proven), made before the plan's own run and shown beside
// it: the boxes proven to hold the true solution at x0 and at every output point up to where
// proving stopped, forwards or backwards in x.
struct OwnProven {
    ProvenSettings Rule;
    std::vector<Interval> Start;  // the initial values' enclosure, x0's row
    ProvenSolution Solution;
    // The boxes of row K (OwnRow::K), or nullptr where nothing is proven.
    const Interval* BoxesAt(std::size_t K) const {
        if (K == 0) return Start.data();
        return K - 1 < Solution.Boxes.size() ? Solution.Boxes[K - 1].data() : nullptr;
    }
    bool Stopped() const { return Solution.Stop != ProvenStop::None; }
    // From which x nothing is proven and why (ProvenStopText); empty where every point is.
    std::string StopText() const;
};

// Plan's proven run. Poll, when given, hears the x reached after every step of it and may throw
// EAbort to cancel it midway, as the run's own poll does.
OwnProven ProveOwnPlan(const OwnPlan& Plan, const std::function<void(Extended X)>& Poll = {});

// The bound a proven run puts on the error of Value, as the error plot draws it beside the
// estimate (ProvenErrorBound: the box's farther end from the value, rounded upwards); NaN where
// the plot leaves it out: no box (nothing proven there, or no proven run), or a bound of 0,
// which a logarithmic axis cannot show.
double OwnProvenErrorBound(Extended Value, const Interval* Box);

// Called after each row, on the thread that runs; the row's pointers hold for the call only.
using OwnRowSink = std::function<void(const OwnRow&)>;

// Runs the plan under Watch: Watch.Poll shows the progress and may throw EAbort to cancel.
// With Estimate, every value is judged as it is reached against a reference computed along
// (polled through Watch as at the last point reached), as the command line's --errors judges
// it. The rows reached are given before an error ends the run; it is raised after.
// OnStep, when given, hears every accepted pass (SystemSolve.h), for the plots.
// With Proven (of the same plan), each row carries its boxes.
void RunOwnPlan(const OwnPlan& Plan, PassWatch& Watch, const OwnRowSink& OnRow,
                bool Estimate = true, const StepSink& OnStep = {},
                const OwnProven* Proven = nullptr);

// The header as the command line prints it, with the exact solution's columns where the text
// has exact lines.
std::string OwnTableHeader(const TypedSystem& System, SystemTableColumns Columns);

// The exact solutions of System at X into Exact and |Values - Exact| into TrueError, one for
// each of System.ExactOf; leaves the fault flags clear.
void EvaluateExact(const TypedSystem& System, Extended X, const Extended* Values, Extended* Exact,
                   Extended* TrueError);

// A row as the command line prints it (Columns.Errors without an estimate: "?").
std::string OwnRowText(const OwnRow& Row, std::size_t N,
                       SystemTableColumns Columns = SystemTableColumns{true, true});

// The rows of a run kept, for the window's table and plots.
struct OwnResults {
    std::vector<std::string> Names;
    std::vector<Extended> X;              // x0, then the points reached
    std::vector<Extended> Values;         // Names.size() per row
    std::vector<IntervalStats> Stats;     // one per row
    std::vector<ValueAccuracy> Accuracy;  // as Values, once Estimated
    bool Estimated = false;
    // The variables with an exact solution (exact y = ...) and, per row, their exact values and
    // true errors (ExactNames.size() each), as OwnRow has them.
    std::vector<std::string> ExactNames;
    std::vector<Extended> Exact, TrueError;
    // With a proven run: per row Names.size() boxes, and whether the row has them.
    bool Proven = false;
    std::vector<Interval> Boxes;
    std::vector<char> HasBoxes;

    explicit OwnResults(std::vector<std::string> VariableNames = {}, bool WithEstimates = true)
        : Names(std::move(VariableNames)), Estimated(WithEstimates) {}
    // For the rows of a run of System: its names and those of its exact solutions.
    explicit OwnResults(const TypedSystem& System, bool WithEstimates = true,
                        bool WithProven = false);
    std::size_t Count() const { return X.size(); }
    const Extended* Row(std::size_t K) const { return Values.data() + K * Names.size(); }
    const ValueAccuracy* RowAccuracy(std::size_t K) const {
        return Estimated ? Accuracy.data() + K * Names.size() : nullptr;
    }
    static bool IsStart(std::size_t K) { return K == 0; }  // x0's row
    OwnRow At(std::size_t K) const {
        const std::size_t M = ExactNames.size();
        return {K,
                X[K],
                Row(K),
                RowAccuracy(K),
                Stats[K],
                M,
                M ? Exact.data() + K * M : nullptr,
                M ? TrueError.data() + K * M : nullptr,
                BoxesOf(K)};
    }
    // Row K's boxes, or nullptr where nothing is proven there (or no proven run).
    const Interval* BoxesOf(std::size_t K) const {
        if (!Proven) return nullptr;
        return HasBoxes[K] ? Boxes.data() + K * Names.size() : nullptr;
    }
    void Add(const OwnRow& R);
    void Append(const OwnResults& More);  // rows of the same run that follow these
};

// The whole table as the command line prints it with --errors --stats (and --proven where
// the results have a proven run).
std::string OwnTableText(const OwnResults& Results);

// The study's reference at the plan's points, computed once for all its cases. Poll as
// SolveReference's (it may throw EAbort to cancel).
struct OwnStudyBasis {
    OwnPlan Plan;
    std::shared_ptr<const CompiledSystem> System;  // Plan's, compiled once for every case
    ReferenceSolution Reference;
};
OwnStudyBasis OwnStudyBasisOf(OwnPlan Plan, const std::function<void()>& Poll = {});

// Case Index of StudyCases(); a Cancel set ends it with EAbort.
StudyResult RunOwnStudyCase(const OwnStudyBasis& Basis, std::size_t Index,
                            const std::atomic<bool>* Cancel = nullptr);
// Every case, on all the machine's threads, in the order of StudyCases; Watch as RunStudy's.
std::vector<StudyResult> RunOwnStudy(const OwnStudyBasis& Basis, const StudyWatch& Watch = {});
