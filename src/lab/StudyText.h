#pragma once
// The study as the command line prints it: "sweep;method;eps;hmin;passes;rejected;max_error",
// then a row per run; a run that did not finish shows "-" as its error, one whose error the
// reference cannot judge "?"; after the rows, the fitted slopes as lines that start with "# "
// (which CSV readers skip). The study itself is in src/study, below.
#include <string>
#include <vector>

#include "Study.h"

std::string StudyHeader();
std::string StudyRow(const StudyResult& Result);
// One line a sweep and scheme, in the order of the rows:
//   "# slope step from-half: -2.9801..." (of log(max_error) against log(passes), StudyFit.h)
//   "# slope eps from-start: ? меньше трёх точек выше 1E-14" where none can be fitted, or
//   "...: ? расчёты остановлены" where runs were stopped and too few are left.
std::string StudySlopeLines(const std::vector<StudyResult>& Results);
// Why no slope could be fitted for a sweep and scheme: "расчёты остановлены" or "меньше трёх
// точек выше 1E-14", as the lines above and the window's legend say it.
std::string StudySlopeMissing(const std::vector<StudyResult>& Results, Sweep Kind, Scheme Method);
// "step", "eps".
const char* SweepName(Sweep Kind);
