#pragma once
// What the own-system window's plots draw, from a run's rows and its kept trajectory: each
// variable against x and the phase plane as lines through every accepted pass from x0 with the
// output points marked, the estimated error and the accepted step against x on logarithmic
// axes, and the convergence study. Styles and axes as src/lab/PlotStyle.h gives them.
#include <cstddef>
#include <vector>

#include "OwnRun.h"
#include "Study.h"
#include "Trajectory.h"

class TPlotView;

// Series of the plot of each variable against x: N lines (one a variable, in the legend), then
// N mark series of the output points (not in the legend). Without a trajectory yet (a run
// under way), the lines join the output points.
void DrawVariables(TPlotView* View, const OwnResults& Rows, const Trajectory* Steps,
                   std::size_t Stride);
// The rows From ... of a run under way added to the plot DrawVariables made (every Stride-th).
void AddVariableRows(TPlotView* View, const OwnResults& Rows, std::size_t From, std::size_t Stride);
// The phase plane of variables A (across) and B (up): the line, the output points' marks and
// x0's mark, in that order.
void DrawPhasePlane(TPlotView* View, const OwnResults& Rows, const Trajectory* Steps, int A, int B,
                    std::size_t Stride);
void AddPhaseRows(TPlotView* View, const OwnResults& Rows, std::size_t From, std::size_t Stride,
                  int A, int B);
// One line a variable: its estimated error at each output point where it is reliable and above
// zero, and with a proven run one more a variable, the bound it proves; each thinned above
// PlotPassesCap points as the passes are, keeping every column's smallest and largest error.
void DrawErrors(TPlotView* View, const OwnResults& Rows);
// The accepted step of each pass (x0 has none), and the passes accepted only at the minimum
// step as marks (a series of their own, left out when there is none).
void DrawSteps(TPlotView* View, const Trajectory* Steps);
// The four lines of the study, apart by colour, dash and marker; a slope that cannot be fitted
// says why in its name.
void DrawStudyLines(TPlotView* View, const std::vector<StudyResult>& Results);
