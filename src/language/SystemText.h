#pragma once
// A student's own system, read from its text: one statement a line, "#" starts a comment.
//   y' = (w - 0.5)*y - z      an equation, one for each variable
//   y(0) = 0.2676             its initial value, all at the same x0
//   to = 101                  the last output point (default x0 + 10)
//   every = 1                 output at x0 + every, x0 + 2*every, ..., to (default 1)
//   eps = 0.000001            the accuracy (default 0.000001)
//   hmin = 0.001              the minimum step (default 0.000001)
//   method = from-half        or from-start (default from-half)
// The values of the settings and the initial values are numbers or expressions without
// variables, evaluated as written.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

struct TypedSystem {
    std::vector<std::string> Names;  // in the order of their equations
    // Where each equation's right-hand side starts (line, column from 1), in the same order:
    // what a run-time fault in it (ESystemFault, SystemFault.h) is placed at.
    std::vector<std::pair<int, int>> EquationPlaces;
    Program RightSides{1};
    std::vector<Extended> Initial;  // in the same order
    Extended X0 = 0;
    // The settings the text gives; those it leaves out stay empty.
    std::optional<Extended> To, Every, Eps, HMin;
    std::optional<Scheme> Method;
};

// Raises ELanguageError with the place of the first error.
TypedSystem ReadSystem(std::string_view Text);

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

// "from-half", "from-start".
const char* SchemeName(Scheme S);
std::optional<Scheme> SchemeNamed(std::string_view Name);

QUORVANE_EXTENDED_NAMESPACE_END
