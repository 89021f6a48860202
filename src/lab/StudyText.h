#pragma once
// The study as the command line prints it: "sweep;method;eps;hmin;passes;rejected;max_error",
// then a row per run; a run that did not finish shows "-" as its error, one whose error the
// reference cannot judge "?".
#include <string>

#include "Study.h"

std::string StudyHeader();
std::string StudyRow(const StudyResult& Result);
// "step", "eps".
const char* SweepName(Sweep Kind);
