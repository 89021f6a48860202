#include "StudyText.h"

#include "RealToText.h"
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
    if (R.Finished) Error = ErrorFigureText({R.ErrorKnown, R.MaxError, 0});
    return std::string(SweepName(R.Case.Kind)) + ";" + SchemeName(R.Case.Method) + ";" +
           RealToText(R.Case.Eps) + ";" + RealToText(R.Case.HMin) + ";" + std::to_string(R.Passes) +
           ";" + std::to_string(R.Rejected) + ";" + Error + "\n";
}
