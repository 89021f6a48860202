// What the own-system page's workers call: a typed system read (its settings, or the place of
// its first error) and solved over its output points, row by row in the table text the
// command line prints. The boxes of the page replace the text's settings when not empty.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "ErrorText.h"
#include "Expression.h"
#include "LanguageError.h"
#include "ProgressText.h"
#include "RealToText.h"
#include "RunLimits.h"
#include "SystemRun.h"
#include "SystemTableText.h"
#include "SystemText.h"

using emscripten::val;

namespace {

// The table's columns on the page and in its CSV file.
constexpr SystemTableColumns PageColumns{false, true};

val LanguageErrorValue(const ELanguageError& E, const std::string& Field) {
    val Error = val::object();
    Error.set("line", E.Line());
    Error.set("column", E.Column());
    Error.set("message", E.Text());
    Error.set("field", Field);  // "" for the text, else the box whose text is wrong
    return Error;
}

val NamesValue(const std::vector<std::string>& Names) {
    val List = val::array();
    for (const std::string& N : Names) List.call<void>("push", N);
    return List;
}

// The text's settings as the boxes would show them, or its first error.
val SystemSettings(const std::string& Text) {
    val Result = val::object();
    try {
        const TypedSystem System = ReadSystem(Text);
        const RunSettings S = SettingsOf(System);
        Result.set("names", NamesValue(System.Names));
        Result.set("x0", RealToText(S.X0));
        Result.set("to", RealToText(S.To));
        Result.set("every", RealToText(S.Every));
        Result.set("eps", RealToText(S.Eps));
        Result.set("hmin", RealToText(S.HMin));
        Result.set("method", std::string(SchemeName(S.Method)));
        Result.set("error", val::null());
    } catch (const ELanguageError& E) {
        Result.set("error", LanguageErrorValue(E, ""));
    }
    return Result;
}

// The run. OnHeader(CsvHeader, Names) once the text has been read; OnRow(K, CsvRow, Values)
// after each interval, Values being x and the state as numbers for the plots; OnProgress(Text)
// with the progress window's text by the desktop's rules. Returns { error } (null when the
// run ended well), the error a language error with its place or { message } of the run.
val SolveSystem(const std::string& Text, const std::string& ToText, const std::string& EveryText,
                const std::string& EpsText, const std::string& HMinText,
                const std::string& MethodName, val OnHeader, val OnRow, val Clock, val OnProgress) {
    val Result = val::object();
    Result.set("error", val::null());
    TypedSystem System;
    RunSettings Settings;
    std::vector<Extended> Points;
    const char* Field = "";
    try {
        System = ReadSystem(Text);
        Settings = SettingsOf(System);
        const std::pair<Extended*, std::pair<const std::string*, const char*>> Boxes[] = {
            {&Settings.To, {&ToText, "to"}},
            {&Settings.Every, {&EveryText, "every"}},
            {&Settings.Eps, {&EpsText, "eps"}},
            {&Settings.HMin, {&HMinText, "hmin"}}};
        for (const auto& [Setting, Box] : Boxes) {
            Field = Box.second;
            if (!Box.first->empty()) *Setting = ReadConstantText(*Box.first);
        }
        Field = "";
        if (!MethodName.empty()) {
            if (const std::optional<Scheme> M = SchemeNamed(MethodName)) Settings.Method = *M;
        }
        Points = OutputPoints(Settings);
    } catch (const ELanguageError& E) {
        Result.set("error", LanguageErrorValue(E, Field));
        return Result;
    }
    const std::size_t N = System.Names.size();
    OnHeader(SystemTableHeader(System.Names, PageColumns), NamesValue(System.Names));

    const double Start = Clock().as<double>();
    double LastRefresh = -1;
    long Done = 0;
    const long Intervals = static_cast<long>(Points.size());
    TimeLeftEstimate Estimate(double(Settings.X0), double(Points.back()));
    PassWatch Watch;
    Watch.Poll = [&](Extended X, Extended H) {
        const double Now = Clock().as<double>() - Start;
        if (Now < ProgressShowAfterMs ||
            (LastRefresh >= 0 && Now - LastRefresh < ProgressRefreshEveryMs))
            return;
        LastRefresh = Now;
        const double Seconds = Now / 1000;
        Estimate.Observe(Seconds, double(X));
        OnProgress(
            ProgressText(static_cast<int>(Done), Intervals, X, H, Seconds, Estimate.SecondsLeft()));
    };
    std::vector<double> Values(N + 1);
    Extended Reached = Settings.X0;
    try {
        RunSystem(
            System.RightSides, Settings.Method, Settings.X0, System.Initial, Points, Settings.Eps,
            Settings.HMin, Watch,
            [&](std::size_t K, Extended X, const Extended* State, const IntervalStats& Stats) {
                Done = static_cast<long>(K) + 1;
                Reached = X;
                Values[0] = double(X);
                for (std::size_t C = 0; C < N; ++C) Values[C + 1] = double(State[C]);
                OnRow(static_cast<double>(K),
                      SystemTableRow(X, State, N, PageColumns, nullptr, Stats),
                      val::global("Float64Array")
                          .new_(emscripten::typed_memory_view(Values.size(), Values.data())));
            });
    } catch (const std::exception& E) {
        val Error = val::object();
        Error.set("message", ShownErrorText(E));
        Error.set("reached", RealToText(Reached));  // the last point written
        Result.set("error", Error);
    }
    Result.set("passes", static_cast<double>(Watch.Passes));
    Result.set("points", static_cast<double>(Done));
    return Result;
}

// "?" until the reference solution judges the values.
std::string UnknownDigitsText() {
    return DigitsText(ShownAccuracy{});
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_own_system) {
    emscripten::function("systemSettings", &SystemSettings);
    emscripten::function("solveSystem", &SolveSystem);
    emscripten::function("unknownDigitsText", &UnknownDigitsText);
}
