// The convergence study on the page: the browser gives no threads to one module, so each of
// the page's workers runs some of the study's cases (RunStudyCase, as the command line's
// threads do) against the reference it computed once for the text and boxes in hand (OwnRun.h), and
// one of them fits the slopes from all the results. A result's largest error crosses between
// workers as the bits of the extended real, so the fit is that of the command line.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "ErrorText.h"
#include "OwnRun.h"
#include "OwnSystemPlan.h"
#include "OwnSystemTexts.h"
#include "Study.h"
#include "StudyFit.h"
#include "StudyText.h"

using emscripten::val;

namespace {

// The plan and reference of the last text and boxes, kept for the next cases of the same.
struct StudyBasis {
    std::string Key;
    OwnStudyBasis Basis;
};

const OwnStudyBasis& BasisFor(const std::string& Text, val Boxes) {
    static StudyBasis Kept;
    OwnBoxes B;
    B.Eps = Boxes["eps"].as<std::string>();
    B.HMin = Boxes["hmin"].as<std::string>();
    B.To = Boxes["to"].as<std::string>();
    B.Every = Boxes["every"].as<std::string>();
    B.Method = SchemeNamed(Boxes["method"].as<std::string>()).value_or(Scheme::FromHalf);
    const std::string Key = B.Eps + '\n' + B.HMin + '\n' + B.To + '\n' + B.Every + '\n' + Text;
    if (Key != Kept.Key) {
        Kept.Key.clear();
        Kept.Basis = OwnStudyBasisOf(PlanOwnRun(Text, B));
        Kept.Key = Key;
    }
    return Kept.Basis;
}

int StudyCaseCount() {
    return static_cast<int>(StudyCases().size());
}

// The cases' indices in the order the workers are to take them, as the command line's threads
// take them (StudyCaseInTurn): the longest first.
val StudyCaseOrder() {
    val Order = val::array();
    const std::size_t Count = StudyCases().size();
    for (std::size_t I = 0; I < Count; ++I)
        Order.call<void>("push", static_cast<int>(StudyCaseInTurn(I, Count)));
    return Order;
}

// Case Index of the study of Text under Boxes (which PlanOwnRun has accepted already):
// { index, row (the command line's), finished, errorKnown, passes, bits of the largest error }.
val RunStudyCaseValue(const std::string& Text, val Boxes, int Index) {
    val Out = val::object();
    const OwnStudyBasis* Basis = nullptr;
    try {
        Basis = &BasisFor(Text, Boxes);
    } catch (const std::exception& E) {
        // The text or a box that does not make a run, or a reference that cannot start: the
        // run itself says which.
        Out.set("error", WholeMessage(E));
        return Out;
    }
    const StudyResult R = RunOwnStudyCase(*Basis, static_cast<std::size_t>(Index));
    Out.set("index", Index);
    Out.set("row", StudyRow(R));
    Out.set("finished", R.Finished);
    Out.set("errorKnown", R.ErrorKnown);
    Out.set("passes", static_cast<double>(R.Passes));
    Out.set("rejected", static_cast<double>(R.Rejected));
    Out.set("signExponent", static_cast<int>(R.MaxError.SignExponent));
    Out.set("high", static_cast<double>(R.MaxError.Significand >> 32));
    Out.set("low", static_cast<double>(R.MaxError.Significand & 0xFFFFFFFFu));
    return Out;
}

// Made ready for a study of Text under Boxes before it is asked for, while the student looks
// at the study's tab: the plan and reference kept (BasisFor), and the shortest case run once
// and dropped. The browser runs new code unoptimised at first and optimises a busy function in
// the background for its later calls, for every worker of the page at once: without this the
// first study's long cases ran much of their way unoptimised (5.8 s against 3.0 s for the
// second study of the built-in system). A text or box that does not make a run leaves it to
// the study to say so.
void PrepareStudy(const std::string& Text, val Boxes) {
    try {
        const OwnStudyBasis& Basis = BasisFor(Text, Boxes);
        const std::size_t Count = StudyCases().size();
        RunOwnStudyCase(Basis, StudyCaseInTurn(Count - 1, Count));
    } catch (const std::exception&) {
    }
}

// The four lines' names with their fitted slopes, in the order step/from-half,
// step/from-start, eps/from-half, eps/from-start.
val StudyLines(val Results) {
    std::vector<StudyResult> All;
    const std::vector<StudyCase> Cases = StudyCases();
    const int Count = Results["length"].as<int>();
    for (int I = 0; I < Count; ++I) {
        const val V = Results[I];
        StudyResult R;
        R.Case = Cases.at(V["index"].as<std::size_t>());
        R.Finished = V["finished"].as<bool>();
        R.ErrorKnown = V["errorKnown"].as<bool>();
        R.Passes = static_cast<std::uint64_t>(V["passes"].as<double>());
        R.Rejected = static_cast<std::uint64_t>(V["rejected"].as<double>());
        R.MaxError = Extended::FromBits(static_cast<std::uint16_t>(V["signExponent"].as<int>()),
                                        (static_cast<std::uint64_t>(V["high"].as<double>()) << 32) |
                                            static_cast<std::uint64_t>(V["low"].as<double>()));
        All.push_back(R);
    }
    val Lines = val::array();
    for (const Sweep Kind : {Sweep::Step, Sweep::Eps})
        for (const Scheme Method : {Scheme::FromHalf, Scheme::FromStart}) {
            const std::optional<Extended> Slope = FittedSlope(All, Kind, Method);
            val Line = val::object();
            Line.set("sweep", std::string(SweepName(Kind)));
            Line.set("method", std::string(SchemeName(Method)));
            Line.set(
                "name",
                OwnStudyLineName(
                    Method == Scheme::FromHalf ? OwnSchemeFromHalf : OwnSchemeFromStart,
                    SweepName(Kind), OwnSlopeText(Slope.has_value(), Slope ? double(*Slope) : 0)));
            Lines.call<void>("push", Line);
        }
    return Lines;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_own_study) {
    emscripten::function("studyCaseCount", &StudyCaseCount);
    emscripten::function("studyCaseOrder", &StudyCaseOrder);
    emscripten::function("runStudyCase", &RunStudyCaseValue);
    emscripten::function("prepareStudy", &PrepareStudy);
    emscripten::function("studyLines", &StudyLines);
    emscripten::constant("studyHeader", StudyHeader());
}
