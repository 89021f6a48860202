// What the own-system page's workers call, the window's own plan (OwnSystemPlan.h): the boxes
// taken from the text and written back into it, the text read (its names, or the place of its
// first error), and the run with the reference's estimates, row by row in the table text of
// `quorvane --system --errors --stats`.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ErrorText.h"
#include "Errors.h"
#include "FloatingPointFaults.h"
#include "OwnFaultText.h"
#include "LanguageError.h"
#include "OwnRun.h"
#include "OwnSystemPlan.h"
#include "OwnSystemTexts.h"
#include "PlotPasses.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "ProvenText.h"
#include "RealToText.h"
#include "RunLimits.h"
#include "SystemTableText.h"
#include "SystemText.h"

using emscripten::val;

namespace {

constexpr SystemTableColumns PageColumns{true, true};

val LanguageErrorValue(const ELanguageError& E) {
    val Error = val::object();
    Error.set("line", E.Line());
    Error.set("column", E.Column());
    Error.set("message", OwnErrorMessage(E.Line(), E.Column(), E.Text()));
    Error.set("place", OwnPlaceText(E.Line(), E.Column()));
    return Error;
}

template <typename T>
val TypedArray(const char* Type, const std::vector<T>& Data) {
    // A copy made by the array's constructor: the vector's memory is gone once the run returns.
    return val::global(Type).new_(emscripten::typed_memory_view(Data.size(), Data.data()));
}

// The passes kept for the plots, as the desktop window draws them: { x, values (the
// variables of each pass in turn), stepX, step, atMinimum (1 for a pass accepted only at the
// minimum step), shortLeftOut }, every pass from x0 (thinned above the cap, keeping peaks).
val PassesValue(const PlotPasses& Kept) {
    const std::vector<Trajectory::Point> Points = Kept.Values().Points();
    const std::vector<Extended> States = Kept.Values().States();
    std::vector<double> X, Values, StepX, Step;
    std::vector<std::uint8_t> AtMinimum;
    X.reserve(Points.size());
    for (const Trajectory::Point& P : Points) X.push_back(double(P.X));
    Values.reserve(States.size());
    for (const Extended& V : States) Values.push_back(double(V));
    for (const Trajectory::Point& P : Kept.Steps().Points()) {
        const double H = double(P.Step);
        if (!(H > 0) || !std::isfinite(H)) continue;  // x0
        StepX.push_back(double(P.X));
        Step.push_back(H);
        AtMinimum.push_back(P.AtMinimumStep ? 1 : 0);
    }
    val Result = val::object();
    Result.set("x", TypedArray("Float64Array", X));
    Result.set("values", TypedArray("Float64Array", Values));
    Result.set("stepX", TypedArray("Float64Array", StepX));
    Result.set("step", TypedArray("Float64Array", Step));
    Result.set("atMinimum", TypedArray("Uint8Array", AtMinimum));
    Result.set("shortLeftOut", static_cast<double>(Kept.ShortLeftOut()));
    return Result;
}

val NamesValue(const std::vector<std::string>& Names) {
    val List = val::array();
    for (const std::string& N : Names) List.call<void>("push", N);
    return List;
}

val BoxesValue(const OwnBoxes& B) {
    val Boxes = val::object();
    Boxes.set("eps", B.Eps);
    Boxes.set("hmin", B.HMin);
    Boxes.set("to", B.To);
    Boxes.set("every", B.Every);
    Boxes.set("method", std::string(SchemeName(B.Method)));
    return Boxes;
}

OwnBoxes BoxesOf(val Boxes) {
    OwnBoxes B;
    B.Eps = Boxes["eps"].as<std::string>();
    B.HMin = Boxes["hmin"].as<std::string>();
    B.To = Boxes["to"].as<std::string>();
    B.Every = Boxes["every"].as<std::string>();
    B.Method = SchemeNamed(Boxes["method"].as<std::string>()).value_or(Scheme::FromHalf);
    return B;
}

const char* BoxName(OwnBox Box) {
    switch (Box) {
        case OwnBox::Eps:
            return "eps";
        case OwnBox::HMin:
            return "hmin";
        case OwnBox::To:
            return "to";
        case OwnBox::Every:
            return "every";
    }
    return "";
}

// The text read: { names, boxes } or { error } with its place.
val CheckText(const std::string& Text) {
    val Result = val::object();
    try {
        Result.set("names", NamesValue(ReadSystem(Text).Names));
        Result.set("boxes", BoxesValue(BoxesOfText(Text)));
        Result.set("error", val::null());
    } catch (const ELanguageError& E) {
        Result.set("error", LanguageErrorValue(E));
        Result.set("boxes", BoxesValue(BoxesOfText(Text)));
    }
    return Result;
}

std::string TextWithBoxesValue(const std::string& Text, val Boxes) {
    return TextWithBoxes(Text, BoxesOf(Boxes));
}

// The proven cells of a row: for each variable [digits proven, tooltip] (the box printed
// outwards, or "?" where nothing is proven), and the --proven cells of the row's text.
val ProvenCellsValue(const OwnRow& Row, std::size_t N) {
    val Cells = val::array();
    for (std::size_t C = 0; C < N; ++C) {
        val Cell = val::array();
        if (!Row.Boxes || IsNothing(Row.Boxes[C])) {
            Cell.call<void>("push", std::string("?"));
            Cell.call<void>("push", std::string(OwnNothingProvenTooltip));
        } else {
            Cell.call<void>("push", std::to_string(ProvenDigits(Row.Values[C], Row.Boxes[C])));
            Cell.call<void>("push", OwnProvenBoxTooltip(OutwardText(Row.Boxes[C].Lo, false),
                                                        OutwardText(Row.Boxes[C].Hi, true)));
        }
        Cells.call<void>("push", Cell);
    }
    val Result = val::object();
    Result.set("cells", Cells);
    Result.set("text", ProvenRowCells(Row.Values, Row.Boxes, N));
    return Result;
}

// The run. OnHeader(CsvHeader, Names, ProvenHeaderCells) once planned; OnRow(K, CsvRow,
// Values, Tooltips, Proven) after each row (K = 0: x0, OwnRun.h), Values being x and the state
// as numbers for the plots, Tooltips the digits cells', Proven null or ProvenCellsValue's;
// OnProgress(Text) with the progress window's text at the desktop's pace. With Prove the
// proven run comes first (a run backwards is refused as a text error at to). Returns
// { error, passes, points, notProven }: error null when the run ended well, else { line,
// column, message, place } for the text, { box, message } for a box, { message, reached, at }
// for the run ("" for a cancel; at, a fault's { line, column, place }, where it has one); notProven from which x nothing is proven ("" where all is).
val SolveOwn(const std::string& Text, val Boxes, bool Prove, val OnHeader, val OnRow, val Clock,
             val OnProgress) {
    val Result = val::object();
    Result.set("error", val::null());
    Result.set("notProven", std::string());
    OwnPlan Plan;
    try {
        Plan = PlanOwnRun(Text, BoxesOf(Boxes));
    } catch (const ELanguageError& E) {
        Result.set("error", LanguageErrorValue(E));
        return Result;
    } catch (const EOwnBoxError& E) {
        val Error = val::object();
        Error.set("box", std::string(BoxName(E.Box())));
        Error.set("message", WholeMessage(E));
        Result.set("error", Error);
        return Result;
    }
    const std::size_t N = Plan.System.Names.size();
    OnHeader(OwnTableHeader(Plan.System, PageColumns), NamesValue(Plan.System.Names),
             Prove ? ProvenHeaderCells(Plan.System.Names) : std::string());

    const double Start = Clock().as<double>();
    ProgressPacer Pacer;
    long Done = 0;
    const long Intervals = static_cast<long>(Plan.Points.size());
    TimeLeftEstimate Estimate(double(Plan.Settings.X0), double(Plan.Points.back()));
    PassWatch Watch;
    Watch.Poll = [&](Extended X, Extended H) {
        const double Now = Clock().as<double>() - Start;
        if (!Pacer.Due(Now)) return;
        const double Seconds = Now / 1000;
        Estimate.Observe(Seconds, double(X));
        OnProgress(
            ProgressText(static_cast<int>(Done), Intervals, X, H, Seconds, Estimate.SecondsLeft()));
    };
    Extended Reached = Plan.Settings.X0;
    long Rows = 0;
    std::vector<double> Values(N + 1);
    // Every accepted pass for the plots, and the estimated error of each variable at each row
    // (NaN where the error plot leaves it out: x0, an unreliable or a zero estimate).
    PlotPasses Kept(N, Plan.Settings.HMin);
    std::vector<double> Errors;
    // With the proof: the bound it puts on each of those errors (OwnProvenErrorBound, NaN where
    // the plot leaves it out), as the desktop's error plot draws it beside the estimate.
    std::vector<double> Bounds;
    std::optional<OwnProven> Proven;
    std::string Stuck;  // OwnStuckText of the first interval that ended stuck
    try {
        // The boxes first, with their progress (the page cancels by ending the worker).
        if (Prove) {
            TimeLeftEstimate Proving(double(Plan.Settings.X0), double(Plan.Points.back()));
            Proven = ProveOwnPlan(Plan, [&](Extended X) {
                const double Now = Clock().as<double>() - Start;
                if (!Pacer.Due(Now)) return;
                const double Seconds = Now / 1000;
                Proving.Observe(Seconds, double(X));
                OnProgress(
                    ProvingProgressText(X, Plan.Points.back(), Seconds, Proving.SecondsLeft()));
            });
            Result.set("notProven", Proven->StopText());
        }
        RunOwnPlan(
            Plan, Watch,
            [&](const OwnRow& Row) {
                if (!Row.IsStart()) Done = static_cast<long>(Row.K);
                Reached = Row.X;
                Rows = static_cast<long>(Row.K) + 1;
                if (Stuck.empty() && Row.Stats.EndedStuckAtMinimumStep) Stuck = OwnStuckText(Row.X);
                Values[0] = double(Row.X);
                val Tooltips = val::array();
                for (std::size_t C = 0; C < N; ++C) {
                    Values[C + 1] = double(Row.Values[C]);
                    const double E = Row.Accuracy ? double(Row.Accuracy[C].Error) : NAN;
                    Errors.push_back(!Row.IsStart() && Row.Accuracy && Row.Accuracy[C].Reliable &&
                                             E > 0 && std::isfinite(E)
                                         ? E
                                         : NAN);
                    if (Proven)
                        Bounds.push_back(Row.IsStart() || !Row.Boxes
                                             ? NAN
                                             : OwnProvenErrorBound(Row.Values[C], Row.Boxes + C));
                    Tooltips.call<void>("push", Row.IsStart() ? std::string(OwnStartValueTooltip)
                                                : Row.Accuracy
                                                    ? OwnErrorTooltip(Row.Accuracy[C], true)
                                                    : OwnErrorTooltip(ValueAccuracy{}, false));
                }
                OnRow(static_cast<double>(Row.K), OwnRowText(Row, N, PageColumns),
                      val::global("Float64Array")
                          .new_(emscripten::typed_memory_view(Values.size(), Values.data())),
                      Tooltips, Proven ? ProvenCellsValue(Row, N) : val::null());
            },
            true, Kept.Sink(), Proven ? &*Proven : nullptr);
    } catch (const std::exception& E) {
        val Error = val::object();
        Error.set("message", OwnRunErrorText(E, Plan.System, ""));
        Error.set("reached", RealToText(Reached));
        // A fault's operation, for the editor to mark as the desktop's does.
        if (const auto Place = OwnRunErrorPlace(E, Plan.System)) {
            val At = val::object();
            At.set("line", Place->first);
            At.set("column", Place->second);
            At.set("place", OwnPlaceText(Place->first, Place->second));
            Error.set("at", At);
        }
        Result.set("error", Error);
    }
    Result.set("warning", Stuck);
    Result.set("plot", PassesValue(Kept));
    Result.set("errors", TypedArray("Float64Array", Errors));
    Result.set("bounds", TypedArray("Float64Array", Bounds));
    Result.set("passes", static_cast<double>(Watch.Passes));
    Result.set("points", static_cast<double>(Rows > 0 ? Rows - 1 : 0));  // x0 is none
    return Result;
}

// The first stretch of a run of Text under Boxes, kept nowhere, as the page's worker gets
// ready: the browser runs new code unoptimised and optimises a busy function in the background
// for its later calls, so that the first Решить would otherwise run much of its way
// unoptimised. Stops after PrepareRunPasses passes or a few milliseconds' work; a text or box
// that does not make a run leaves it to Решить to say so.
constexpr std::uint64_t PrepareRunPasses = 20000;
void PrepareRun(const std::string& Text, val Boxes) {
    try {
        const OwnPlan Plan = PlanOwnRun(Text, BoxesOf(Boxes));
        PassWatch Watch;
        Watch.PollEvery = 1000;
        Watch.Poll = [&Watch](Extended, Extended) {
            if (Watch.Passes >= PrepareRunPasses) throw EAbort();
        };
        RunOwnPlan(Plan, Watch, {}, true);
    } catch (const std::exception&) {
    }
    ClearFaults();
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_own_system) {
    emscripten::function("checkOwnText", &CheckText);
    emscripten::function("ownTextWithBoxes", &TextWithBoxesValue);
    emscripten::function("solveOwn", &SolveOwn);
    emscripten::function("prepareRun", &PrepareRun);
}
