// The own-system page's texts, the window's own (OwnSystemTexts.h) and the page's
// (OwnPageTexts.h): the constants for the build that writes them into the page, the texts
// made from values for its script; and the plots' styles (PlotStyle.h), the desktop's.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "HelpText.h"
#include "OwnPageTexts.h"
#include "OwnPlotTexts.h"
#include "OwnSystemTexts.h"
#include "PlotStyle.h"
#include "ProgressText.h"
#include "ShownTexts.h"

using emscripten::val;

namespace {

// The desktop's menu texts mark their key letter with "&".
std::string WithoutKeyMark(const char* Text) {
    // Drops each "&" wherever it stands, a doubled one included, so "&Examples" becomes "Examples"
    // and "A&&B" becomes "AB". A text without the mark comes back unchanged, an empty one empty.
    std::string Plain;
    // Walks to the closing NUL, so Text must be a NUL-ended string and not null.
    for (const char* C = Text; *C; ++C)
        if (*C != '&') Plain += *C;
    return Plain;
}

// Builds a new flat object on each call, keyed by the constants' own C++ names. The keys are thus
// part of what the script relies on: renaming a constant here renames its key there, and the C++
// compiler can't notice a reader left behind.
val OwnTexts() {
    val T = val::object();
// #Name turns the identifier itself into the key, while std::string(Name) takes the constant's
// value, so key and text can't drift apart. The macro writes into the local T and is undefined
// again after the list.
#define QUORVANE_TEXT(Name) T.set(#Name, std::string(Name))
    // A constant that is removed or misspelt stops the build here, but a newly added one reaches
    // the object only once it has its own line.
    QUORVANE_TEXT(OwnWindowTitle);
    QUORVANE_TEXT(OwnStartText);
    QUORVANE_TEXT(OwnEditorLabel);
    QUORVANE_TEXT(OwnEditorName);
    QUORVANE_TEXT(OwnMessageName);
    QUORVANE_TEXT(OwnPlaceName);
    QUORVANE_TEXT(OwnTextReads);
    QUORVANE_TEXT(OwnEpsLabel);
    QUORVANE_TEXT(OwnHMinLabel);
    QUORVANE_TEXT(OwnToLabel);
    QUORVANE_TEXT(OwnEveryLabel);
    QUORVANE_TEXT(OwnSchemeLabel);
    QUORVANE_TEXT(OwnToStartText);
    QUORVANE_TEXT(OwnEveryStartText);
    QUORVANE_TEXT(OwnSchemeFromHalf);
    QUORVANE_TEXT(OwnSchemeFromStart);
    QUORVANE_TEXT(OwnSolveButton);
    QUORVANE_TEXT(OwnTableTab);
    QUORVANE_TEXT(OwnCurvesTab);
    QUORVANE_TEXT(OwnPhaseTab);
    QUORVANE_TEXT(OwnStudyTab);
    QUORVANE_TEXT(OwnTableName);
    QUORVANE_TEXT(OwnXHeader);
    QUORVANE_TEXT(OwnPassesHeader);
    QUORVANE_TEXT(OwnRejectedHeader);
    QUORVANE_TEXT(OwnSmallestStepHeader);
    QUORVANE_TEXT(OwnLargestStepHeader);
    QUORVANE_TEXT(OwnAtMinimumStepHeader);
    QUORVANE_TEXT(OwnClosingStepHeader);
    QUORVANE_TEXT(OwnSaveTableButton);
    QUORVANE_TEXT(OwnCopyButton);
    QUORVANE_TEXT(OwnRunCancelled);
    QUORVANE_TEXT(OwnStartValueTooltip);
    QUORVANE_TEXT(OwnCurvesName);
    QUORVANE_TEXT(OwnPhaseName);
    QUORVANE_TEXT(OwnStudyName);
    QUORVANE_TEXT(OwnPlotAlternative);
    QUORVANE_TEXT(OwnPhaseXLabel);
    QUORVANE_TEXT(OwnPhaseYLabel);
    QUORVANE_TEXT(OwnSavePlotButton);
    QUORVANE_TEXT(OwnStudyHint);
    QUORVANE_TEXT(OwnStudyButton);
    QUORVANE_TEXT(OwnStudyXAxis);
    QUORVANE_TEXT(OwnStudyYAxis);
    QUORVANE_TEXT(DefaultEpsText);
    QUORVANE_TEXT(DefaultHMinText);
    QUORVANE_TEXT(ProgressCaption);
    QUORVANE_TEXT(OwnPageToMain);
    QUORVANE_TEXT(OwnPageShareButton);
    QUORVANE_TEXT(OwnPageShareLabel);
    QUORVANE_TEXT(OwnPageShareCopied);
    QUORVANE_TEXT(OwnPageExampleNone);
    QUORVANE_TEXT(OwnPageTableCut);
    QUORVANE_TEXT(OwnPageCsvName);
    QUORVANE_TEXT(OwnPageCancel);
    QUORVANE_TEXT(OwnXHeaderTip);
    QUORVANE_TEXT(OwnValueHeaderTip);
    QUORVANE_TEXT(OwnDigitsHeaderTip);
    QUORVANE_TEXT(OwnProvenHeaderTip);
    QUORVANE_TEXT(OwnProveTip);
    QUORVANE_TEXT(OwnProveLabel);
    QUORVANE_TEXT(OwnPassesHeaderTip);
    QUORVANE_TEXT(OwnRejectedHeaderTip);
    QUORVANE_TEXT(OwnSmallestStepHeaderTip);
    QUORVANE_TEXT(OwnLargestStepHeaderTip);
    QUORVANE_TEXT(OwnAtMinimumStepHeaderTip);
    QUORVANE_TEXT(OwnClosingStepHeaderTip);
    QUORVANE_TEXT(OwnExactHeaderTip);
    QUORVANE_TEXT(OwnTrueErrorHeaderTip);
    QUORVANE_TEXT(OwnSlopeFewPoints);
    QUORVANE_TEXT(OwnSlopeStopped);
    QUORVANE_TEXT(OwnPageHelpButton);
    QUORVANE_TEXT(OwnPageHelpClose);
    QUORVANE_TEXT(OwnPageStale);
    QUORVANE_TEXT(OwnPageLinkDamaged);
    QUORVANE_TEXT(OwnPageTableCopied);
    QUORVANE_TEXT(OwnPageStatsSwitch);
    QUORVANE_TEXT(OwnPageSaveSvgButton);
    QUORVANE_TEXT(OwnCurvesHint);
    QUORVANE_TEXT(OwnStartMark);
    QUORVANE_TEXT(OwnOutputMarks);
    QUORVANE_TEXT(OwnErrorTab);
    QUORVANE_TEXT(OwnErrorName);
    QUORVANE_TEXT(OwnErrorAxis);
    QUORVANE_TEXT(OwnErrorHint);
    QUORVANE_TEXT(OwnStepTab);
    QUORVANE_TEXT(OwnStepName);
    QUORVANE_TEXT(OwnStepAxis);
    QUORVANE_TEXT(OwnStepLine);
    QUORVANE_TEXT(OwnMinimumStepMarks);
    QUORVANE_TEXT(OwnStepHint);
    QUORVANE_TEXT(HelpCaption);
    QUORVANE_TEXT(HelpOwnSystemSection);
#undef QUORVANE_TEXT
    // Set by hand because the value has to pass through WithoutKeyMark first; the key still
    // follows the rule of the list above.
    T.set("OwnExamplesMenu", WithoutKeyMark(OwnExamplesMenu));
    return T;
}

// The words are what the script receives as a line's marker, so a new PlotMarker needs a case here
// and a shape of that name where the plots are drawn.
const char* MarkerName(PlotMarker M) {
    switch (M) {
        case PlotMarker::Square:
            return "square";
        case PlotMarker::Circle:
            return "circle";
        case PlotMarker::Triangle:
            return "triangle";
        case PlotMarker::Diamond:
            return "diamond";
        case PlotMarker::Star:
            return "star";
        case PlotMarker::Pentagon:
            return "pentagon";
    }
    // Reached only by a value that none of the cases names; it then gets the square.
    return "square";
}

// Shared by the lines and the minimum-step mark, so both reach the script with the same three
// keys.
val LineStyleValue(const PlotLineStyle& Style) {
    val Line = val::object();
    Line.set("colour", Style.Colour.Hex());
    // A style without dashes gives an empty array, not null, so the script can take its length
    // without a check.
    val Dash = val::array();
    for (double D : Style.Dash) Dash.call<void>("push", D);
    Line.set("dash", Dash);
    Line.set("marker", std::string(MarkerName(Style.Marker)));
    return Line;
}

// The plots' styles, the desktop's: { lines (the first DistinctPlotLines lines' styles, then
// they repeat), minimumStep (the step plot's marks), margin }.
val PlotStyleValue() {
    val Style = val::object();
    val Lines = val::array();
    for (std::size_t I = 0; I < DistinctPlotLines; ++I)
        Lines.call<void>("push", LineStyleValue(PlotLine(I)));
    Style.set("lines", Lines);
    Style.set("minimumStep", LineStyleValue(MinimumStepMark()));
    Style.set("margin", PlotMargin);
    return Style;
}

}  // namespace

// Registration runs as the module starts, so the script can call these names only after the module
// is initialised.
EMSCRIPTEN_BINDINGS(quorvane_own_texts) {
    emscripten::function("ownTexts", &OwnTexts);
    emscripten::function("plotStyle", &PlotStyleValue);
    // Bound by address with no wrapper: the parameters and results must stay types embind can
    // convert, and a second overload of such a function would make its address ambiguous.
    emscripten::function("ownDigitsHeader", &OwnDigitsHeader);
    emscripten::function("ownProvenHeader", &OwnProvenHeader);
    emscripten::function("ownProvenBoundLine", &OwnProvenBoundLine);
    emscripten::function("ownShortStep", &OwnShortStep);
    emscripten::function("ownExactHeader", &OwnExactHeader);
    emscripten::function("ownTrueErrorHeader", &OwnTrueErrorHeader);
    // The wrapper takes the counts as doubles, which is how solveOwn returns its points and
    // passes, so the script can hand them straight on without a BigInt for the 64-bit one.
    emscripten::function(
        "ownRunSummary",
        emscripten::optional_override([](double Points, double Passes, double Seconds) {
            // The casts cut off any fraction and need finite counts within the target's range,
            // with Passes not negative. A double holds whole numbers exactly up to 2^53.
            return OwnRunSummary(long(Points), static_cast<unsigned long long>(Passes), Seconds);
        }));
    emscripten::function("ownRunStopped", &OwnRunStopped);
}
