// The plots' tick rule (src/lab/PlotTicks) as a small module of its own for the page's main
// thread, which asks it on every zoom and pan; the engine's workers are too far for that. Plain
// exports over numbers: each call fills one static array and returns its address, a label is a
// NUL-ended string in a static buffer. No imports, so the page instantiates it without glue.
#include <cmath>
#include <cstdio>

#include "PlotTicks.h"

namespace {

double Out[5];
char Label[64];

const double* Filled(const PlotAxis& A) {
    Out[0] = A.Low, Out[1] = A.High, Out[2] = A.First, Out[3] = A.Step, Out[4] = A.Decimals;
    return Out;
}

}  // namespace

extern "C" {

// [Low, High, First, Step, Decimals] of a range shown as it is (zoomed or panned to).
__attribute__((used, visibility("default"))) const double* plot_ticks(double Low, double High) {
    return Filled(PlotTicks(Low, High));
}

// The same for the data's range, with its margin.
__attribute__((used, visibility("default"))) const double* plot_linear_axis(double Low,
                                                                            double High) {
    return Filled(LinearPlotAxis(Low, High));
}

// [Low, High, Base] of a logarithmic axis over positive data.
__attribute__((used, visibility("default"))) const double* plot_log_axis(double Low, double High) {
    const PlotLogAxis A = LogPlotAxis(Low, High);
    Out[0] = A.Low, Out[1] = A.High, Out[2] = A.Base;
    return Out;
}

// A linear axis's tick label, as the desktop's axis writes it (PlotTickLabel).
__attribute__((used, visibility("default"))) const char* plot_tick_label(double Value, double Low,
                                                                         double High, double First,
                                                                         double Step,
                                                                         double Decimals) {
    const PlotAxis A{Low, High, First, Step, static_cast<int>(Decimals)};
    const std::string Text = PlotTickLabel(A, Value);
    std::snprintf(Label, sizeof Label, "%s", Text.c_str());
    return Label;
}

// The label of the tick at Base^Power on a logarithmic axis (LogTickLabel).
__attribute__((used, visibility("default"))) const char* plot_log_label(double Base, double Power) {
    const std::string Text = LogTickLabel(static_cast<int>(Base), static_cast<int>(Power));
    std::snprintf(Label, sizeof Label, "%s", Text.c_str());
    return Label;
}

// Of Powers powers on a logarithmic axis, every how many-th is labelled (LogLabelStride).
__attribute__((used, visibility("default"))) double plot_log_stride(double Powers) {
    return LogLabelStride(static_cast<int>(Powers));
}
}
