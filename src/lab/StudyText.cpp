/*
 * Writes a study's results as semicolon-separated rows, followed by one slope line for each
 * pairing of sweep and scheme. The slope comes from FittedSlope; when that yields none, the line
 * gives the reason worked out from the same results.
 */
#include "StudyText.h"

#include <algorithm>

#include "RealToText.h"
#include "StudyFit.h"
#include "SystemTableText.h"
#include "SystemText.h"

std::string StudyHeader() {
    return "sweep;method;eps;hmin;passes;rejected;max_error\n";
}

const char* SweepName(Sweep Kind) {
    return Kind == Sweep::Step ? "step" : "eps";
}

std::string StudyRow(const StudyResult& R) {
    std::string Error = "-";
    // Only a finished run has an error to show; ErrorKnown then chooses between the figure and
    // "?". The last member, 0, is not read by ErrorFigureText.
    if (R.Finished) Error = ErrorFigureText({R.ErrorKnown, R.MaxError, 0});
    return std::string(SweepName(R.Case.Kind)) + ";" + SchemeName(R.Case.Method) + ";" +
           RealToText(R.Case.Eps) + ";" + RealToText(R.Case.HMin) + ";" + std::to_string(R.Passes) +
           ";" + std::to_string(R.Rejected) + ";" + Error + "\n";
}

std::string StudySlopeLines(const std::vector<StudyResult>& Results) {
    std::string Text;
    for (const Sweep Kind : {Sweep::Step, Sweep::Eps})
        for (const Scheme Method : {Scheme::FromHalf, Scheme::FromStart}) {
            Text += std::string("# slope ") + SweepName(Kind) + " " + SchemeName(Method) + ": ";
            if (const std::optional<Extended> Slope = FittedSlope(Results, Kind, Method))
                Text += RealToText(*Slope) + "\n";
            else
                Text += "? " + StudySlopeMissing(Results, Kind, Method) + "\n";
        }
    return Text;
}

std::string StudySlopeMissing(const std::vector<StudyResult>& Results, Sweep Kind, Scheme Method) {
    // One unfinished run of this sweep and scheme is enough to name stopping as the reason, even
    // if other points were also too small to use.
    const bool Stopped = std::any_of(Results.begin(), Results.end(), [&](const auto& R) {
        return R.Case.Kind == Kind && R.Case.Method == Method && !R.Finished;
    });
    return Stopped ? "расчёты остановлены"
                   : std::string("меньше трёх точек выше ") + StudyErrorFloorText;
}
