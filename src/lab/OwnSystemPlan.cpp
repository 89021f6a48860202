#include "OwnSystemPlan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "DecimalSeparator.h"
#include "Expression.h"
#include "AccuracyJudge.h"
#include "LanguageError.h"
#include "OwnSystemTexts.h"
#include "RealToText.h"

namespace {

struct SettingLine {
    std::size_t Begin = 0, End = 0;  // the value's bytes in the text
    bool Found = false;
};

constexpr std::array<const char*, 5> SettingNames{"eps", "hmin", "to", "every", "method"};

std::string_view Trimmed(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r'))
        S.remove_suffix(1);
    return S;
}

// The value of each setting line "name = value  # comment", the last of each name.
std::array<SettingLine, 5> SettingLines(std::string_view Text) {
    std::array<SettingLine, 5> Found{};
    std::size_t Start = 0;
    while (Start <= Text.size()) {
        std::size_t Stop = Text.find('\n', Start);
        if (Stop == std::string_view::npos) Stop = Text.size();
        const std::string_view Line = Text.substr(Start, Stop - Start);
        std::size_t At = 0;
        SkipSpaces(Line, At);
        const std::string_view Name = ReadName(Line, At);
        SkipSpaces(Line, At);
        if (!Name.empty() && At < Line.size() && Line[At] == '=') {
            const auto It = std::find(SettingNames.begin(), SettingNames.end(), Name);
            if (It != SettingNames.end()) {
                const std::size_t Comment = std::min(Line.find('#', At + 1), Line.size());
                const std::string_view Raw = Line.substr(At + 1, Comment - At - 1);
                const std::string_view Value = Trimmed(Raw);
                SettingLine& S = Found[It - SettingNames.begin()];
                S.Found = true;
                S.Begin = static_cast<std::size_t>(Value.data() - Text.data());
                S.End = S.Begin + Value.size();
            }
        }
        if (Stop == Text.size()) break;
        Start = Stop + 1;
    }
    return Found;
}

const char* BoxLabel(OwnBox Box) {
    switch (Box) {
        case OwnBox::Eps:
            return OwnEpsLabel;
        case OwnBox::HMin:
            return OwnHMinLabel;
        case OwnBox::To:
            return OwnToLabel;
        case OwnBox::Every:
            return OwnEveryLabel;
    }
    return "";
}

Extended BoxValue(OwnBox Box, const std::string& Text) {
    try {
        return ReadConstantText(Text);
    } catch (const ELanguageError& E) {
        throw EOwnBoxError(Box, E.Text());
    }
}

// Whether a box's text gives the same number as Written (both read as the language reads).
bool SameValue(const std::string& Box, std::string_view Written) {
    try {
        return ReadConstantText(Box) == ReadConstantText(Written);
    } catch (const ELanguageError&) {
        return Box == Written;
    }
}

}  // namespace

EOwnBoxError::EOwnBoxError(OwnBox Box, const std::string& Message)
    : Exception(OwnBoxError(BoxLabel(Box), Message)), Box_(Box) {}

OwnBoxes BoxesOfText(std::string_view Text) {
    const auto Lines = SettingLines(Text);
    const auto Value = [&](std::size_t I, std::string Default) {
        std::string V =
            Lines[I].Found ? std::string(Text.substr(Lines[I].Begin, Lines[I].End - Lines[I].Begin))
                           : std::move(Default);
        for (char& C : V)
            if (C == '.' || C == ',') C = DecimalSeparator();
        return V;
    };
    std::string To;
    if (!Lines[2].Found) try {
            To = RealToText(SettingsOf(ReadSystem(Text)).To);
        } catch (const ELanguageError&) {
            // Left empty: the text's own error is the one to show.
        }
    OwnBoxes B;
    B.Eps = Value(0, SystemDefaults::EpsText);
    B.HMin = Value(1, SystemDefaults::HMinText);
    B.To = Value(2, To);
    B.Every = Value(3, "1");
    if (Lines[4].Found)
        if (const auto M = SchemeNamed(Text.substr(Lines[4].Begin, Lines[4].End - Lines[4].Begin)))
            B.Method = *M;
    return B;
}

std::string TextWithBoxes(std::string_view Text, const OwnBoxes& Boxes) {
    const auto Lines = SettingLines(Text);
    const std::array<std::string, 5> Wanted{Boxes.Eps, Boxes.HMin, Boxes.To, Boxes.Every,
                                            SchemeName(Boxes.Method)};
    // What the language takes for a setting left out; "to" depends on x0 and is always written.
    const std::array<const char*, 5> Defaults{SystemDefaults::EpsText, SystemDefaults::HMinText,
                                              nullptr, "1", SchemeName(Scheme::FromHalf)};
    std::string Out(Text);
    // Rewritten from the last value back, so the earlier places stay where they are.
    std::array<std::size_t, 5> Order{0, 1, 2, 3, 4};
    std::sort(Order.begin(), Order.end(),
              [&](std::size_t A, std::size_t B) { return Lines[A].Begin > Lines[B].Begin; });
    std::array<bool, 5> Add{};
    for (std::size_t I : Order) {
        const SettingLine& L = Lines[I];
        const std::string_view Written = Text.substr(L.Begin, L.End - L.Begin);
        const bool Same = I == 4 ? Written == Wanted[I] : SameValue(Wanted[I], Written);
        if (L.Found) {
            if (!Same) Out.replace(L.Begin, L.End - L.Begin, Wanted[I]);
        } else if (!Defaults[I] ||
                   !(I == 4 ? Wanted[I] == Defaults[I] : SameValue(Wanted[I], Defaults[I]))) {
            Add[I] = true;
        }
    }
    // Added in the order the language's comment lists them.
    std::string Added;
    for (std::size_t I : {2, 3, 0, 1, 4})
        if (Add[I]) Added += std::string(SettingNames[I]) + " = " + Wanted[I] + "\n";
    if (!Added.empty()) {
        if (!Out.empty() && Out.back() != '\n') Out += '\n';
        Out += Added;
    }
    return Out;
}

void CheckOwnBoxes(const OwnBoxes& Boxes) {
    BoxValue(OwnBox::Eps, Boxes.Eps);
    BoxValue(OwnBox::HMin, Boxes.HMin);
    BoxValue(OwnBox::To, Boxes.To);
    BoxValue(OwnBox::Every, Boxes.Every);
}

OwnPlan PlanOwnRun(std::string_view Text, const OwnBoxes& Boxes) {
    OwnPlan P;
    P.System = ReadSystem(Text);
    P.Settings = SettingsOf(P.System);
    P.Settings.Eps = BoxValue(OwnBox::Eps, Boxes.Eps);
    P.Settings.HMin = BoxValue(OwnBox::HMin, Boxes.HMin);
    P.Settings.To = BoxValue(OwnBox::To, Boxes.To);
    P.Settings.Every = BoxValue(OwnBox::Every, Boxes.Every);
    P.Settings.Method = Boxes.Method;
    try {
        P.Points = OutputPoints(P.Settings);
    } catch (const ELanguageError& E) {
        // The grid is the end point's and the output step's together.
        throw EOwnBoxError(OwnBox::To, E.Text());
    }
    return P;
}

void RunOwnPlan(const OwnPlan& Plan, PassWatch& Watch, OwnResults& Results,
                const std::function<void(std::size_t K)>& OnPoint, bool Estimate) {
    const std::size_t N = Plan.System.Names.size();
    Results = OwnResults{};
    Results.Names = Plan.System.Names;
    // Compiled once for the run and its reference.
    const CompiledSystem F = Compile(Plan.System.RightSides);
    // The reference goes along with the run, judging each point as it is reached; meanwhile
    // the progress stays at the last point.
    Extended Shown = Plan.Settings.X0;
    std::optional<AccuracyJudge> Judge;
    if (Estimate) {
        Judge.emplace(F, Plan.Settings.X0, Plan.System.Initial, Plan.Points, [&] {
            if (Watch.Poll) Watch.Poll(Shown, 0);
        });
        Results.Estimated = true;
        Results.Accuracy.reserve(Plan.Points.size() * N);
    }
    Results.X.reserve(Plan.Points.size());
    Results.Values.reserve(Plan.Points.size() * N);
    Results.Stats.reserve(Plan.Points.size());
    const SolveSettings Run{Plan.Settings.X0, Plan.Points, Plan.Settings.Eps, Plan.Settings.HMin,
                            Plan.Settings.Method};
    RunSystem(F, Run, Plan.System.Initial, Watch,
              [&](std::size_t K, Extended X, const Extended* State, const IntervalStats& Stats) {
                  Results.X.push_back(X);
                  Results.Values.insert(Results.Values.end(), State, State + N);
                  Results.Stats.push_back(Stats);
                  Shown = X;
                  if (Judge) {
                      Results.Accuracy.resize(Results.Accuracy.size() + N);
                      Judge->Judge(K, State, &Results.Accuracy[Results.Accuracy.size() - N]);
                  }
                  if (OnPoint) OnPoint(K);
              });
}

std::string OwnTableText(const OwnResults& Results) {
    const SystemTableColumns Columns{true, true};
    std::string Text = SystemTableHeader(Results.Names, Columns);
    const std::size_t N = Results.Names.size();
    std::vector<ValueAccuracy> None(N);
    for (std::size_t K = 0; K < Results.Count(); ++K)
        Text += SystemTableRow(Results.X[K], Results.Row(K), N, Columns,
                               Results.Estimated ? Results.Accuracy.data() + K * N : None.data(),
                               Results.Stats[K]);
    return Text;
}
