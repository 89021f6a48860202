#pragma once
// A student's own system, read from its text: one statement a line, "#" starts a comment.
//   y' = (w - 0.5)*y - z      an equation, one for each variable
//   y(0) = 0.2676             its initial value, all at the same x0
//   to = 101                  the last output point (default x0 + 10)
//   every = 1                 output at x0 + every, x0 + 2*every, ..., to (default 1)
//   eps = 0.000001            the accuracy (default 0.000001)
//   hmin = 0.001              the minimum step (default 0.000001)
//   method = from-half        or from-start (default from-half)
//   mu = 2                    a named constant (any other name), read in the equations, the
//                             initial values and the constants below it; not in a setting
//   exact y = exp(-x)         the exact solution of y (optional, at most one a variable): in x,
//                             the constants and the functions, no variable; evaluated as
//                             written, each operation rounded once
// With to below x0 the run goes backwards: the points x0 - every, x0 - 2*every, ..., to.
// A constant is evaluated once, as written, and stands for exactly that value; one defined
// twice, one no line reads, one read above its line is an error with its place.
// The values of the settings and the initial values are numbers or expressions without
// variables, evaluated as written.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Expression.h"
#include "Extended.h"
#include "Program.h"
#include "SolveSettings.h"
#include "SystemSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

inline constexpr std::size_t MaxEquations = MaxComponents;
inline constexpr long MaxOutputPoints = 1'000'000;

struct SystemDefaults {
    static constexpr const char* EpsText = "0.000001";
    static constexpr const char* HMinText = "0.000001";
};

// The settings by name, in the order of the comment above.
enum class Setting : std::uint8_t { To, Every, Eps, HMin, Method };
inline constexpr std::size_t SettingCount = 5;
inline constexpr std::array<Setting, SettingCount> AllSettings{
    Setting::To, Setting::Every, Setting::Eps, Setting::HMin, Setting::Method};
const char* SettingText(Setting S);  // "to", "every", ...

// Where a setting's value is written: its bytes in the whole text as given (a byte-order mark
// and the line breaks before it counted), without the spaces around it and the comment after
// it, so that a front end can show it and write another value in its place.
struct SettingPlace {
    int Line = 0;    // from 1; 0 where the text leaves the setting out
    int Column = 0;  // of the value, in characters from 1
    std::size_t Begin = 0, End = 0;
    bool Written() const { return Line > 0; }
};
using SettingPlaces = std::array<SettingPlace, SettingCount>;  // indexed by Setting

struct TypedSystem {
    std::vector<std::string> Names;  // in the order of their equations
    // Where each equation's right-hand side starts (line, column from 1), in the same order:
    // what a run-time fault in it (ESystemFault, SystemFault.h) is placed at.
    std::vector<std::pair<int, int>> EquationPlaces;
    Program RightSides{1};
    std::vector<Extended> Initial;  // in the same order
    // The expressions they were evaluated from, in the same order: what an enclosure of the
    // true initial values (the text's exact decimals) is computed from.
    std::vector<ExpressionTree> InitialExpressions;
    // The exact solutions typed (exact y = ...): the variables they are of (indices into Names,
    // increasing) and one program of x alone giving them in that order (its state unused).
    std::vector<std::size_t> ExactOf;
    Program Exact{1};
    // The equations' right-hand sides as read, in the order of Names, and the named constants'
    // expressions in the order they are defined, each constant read in them a Number node with
    // its index here (ExpressionTree::Node::Named): what the true values of the text's
    // constants (its decimals exact) are enclosed from.
    std::vector<ExpressionTree> RightExpressions;
    std::vector<ExpressionTree> ConstantExpressions;
    Extended X0 = 0;
    // The settings the text gives; those it leaves out stay empty.
    std::optional<Extended> To, Every, Eps, HMin;
    std::optional<Scheme> Method;
    SettingPlaces Places;
};

// Raises ELanguageError with the place of the first error.
TypedSystem ReadSystem(std::string_view Text);

// The setting lines of a text read as ReadSystem reads them, each line on its own, so that an
// error elsewhere (a text half typed) hides none: a setting's place is kept even where its
// value is wrong, and of a setting written twice the first, which ReadSystem reads before it
// stops at the second. Empty for a text that SplitSourceLines refuses.
struct WrittenSettings {
    SettingPlaces Places;
    std::optional<Scheme> Method;  // where the text names a scheme that exists
    std::string_view ValueOf(std::string_view Text, Setting S) const;  // as written, or empty
};
WrittenSettings ReadSettings(std::string_view Text);

// The settings of a run, the text's own or the defaults, each of which a caller may replace.
struct RunSettings {
    Extended X0 = 0;
    Extended To = 10;
    Extended Every = 1;
    Extended Eps = 0;
    Extended HMin = 0;
    Scheme Method = Scheme::FromHalf;
};
RunSettings SettingsOf(const TypedSystem& System);

// What the integrator is given of the settings (SolveSettings.h): x0, the output points, the
// accuracy, the minimum step and the scheme.
SolveSettings SolveSettingsOf(const RunSettings& Settings);

// The output points x0 + k * every, k = 1 ... K, with K = (to - x0) / every a whole number
// (up to the rounding of the decimals given) of at most MaxOutputPoints. Raises
// ELanguageError (line 0) when the settings do not make such a grid, or a step or accuracy
// is not a number.
std::vector<Extended> OutputPoints(const RunSettings& Settings);
// The same, its error placed at the value of the setting it is about (every, or to where the
// end point is wrong) where Places says the text writes it.
std::vector<Extended> OutputPoints(const RunSettings& Settings, const SettingPlaces& Places);

// Raises ELanguageError where a run of the settings over Points can never end
// (RefuseEndlessSystemRun, SystemRun.h), placed at the value of the setting that makes it so,
// where Places says the text writes it: eps, else hmin, where no pass can ever be accepted
// (neither above 0); hmin, else eps, where the step at the minimum cannot move x; every, else
// to, where output points coincide in 80 bits. A caller leaves out of Places a setting it has
// replaced (an option); with no place the message comes as the run's own (ENeverEnds).
void RefuseEndlessSettings(const RunSettings& Settings, const std::vector<Extended>& Points,
                           const SettingPlaces& Places);

// "from-half", "from-start".
const char* SchemeName(Scheme S);
std::optional<Scheme> SchemeNamed(std::string_view Name);

QUORVANE_EXTENDED_NAMESPACE_END
