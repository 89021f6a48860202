#include "PlotTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// 1, 2 or 5 times a power of ten, the least at or above Raw (> 0).
double RoundStep(double Raw) {
    const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
    for (const double M : {1.0, 2.0, 5.0, 10.0})
        if (M * Power >= Raw * (1 - 1e-12)) return M * Power;
    return 10 * Power;
}

// printf's exponent ("1e+06", "1E-04") in the program's form ("1E6", "1E-4").
std::string ProgramExponent(const std::string& Printed) {
    const std::size_t Mark = Printed.find_first_of("eE");
    if (Mark == std::string::npos) return Printed;
    const int Exponent = std::atoi(Printed.c_str() + Mark + 1);
    return Printed.substr(0, Mark) + "E" + std::to_string(Exponent);
}

}  // namespace

PlotAxis PlotTicks(double Low, double High) {
    if (!(High > Low) || !std::isfinite(Low) || !std::isfinite(High)) {
        const double Half = std::isfinite(Low) && Low != 0 ? std::abs(Low) / 10 : 1;
        const double Middle = std::isfinite(Low) ? Low : 0;
        Low = Middle - Half;
        High = Middle + Half;
    }
    // At most 10 ticks, and at least 4 for a step of 1, 2 or 5.
    const double Step = RoundStep((High - Low) / 10);
    double First = std::ceil(Low / Step - 1e-9) * Step;
    if (std::abs(First) < Step * 1e-9) First = 0;
    const int Decimals = static_cast<int>(std::max(0.0, -std::floor(std::log10(Step) + 1e-9)));
    return {Low, High, First, Step, Decimals};
}

PlotAxis LinearPlotAxis(double DataLow, double DataHigh) {
    if (DataHigh > DataLow && std::isfinite(DataLow) && std::isfinite(DataHigh)) {
        const double Margin = (DataHigh - DataLow) * PlotMargin;
        return PlotTicks(DataLow - Margin, DataHigh + Margin);
    }
    return PlotTicks(DataLow, DataLow);
}

PlotLogAxis LogPlotAxis(double DataLow, double DataHigh) {
    const bool LowOk = DataLow > 0 && std::isfinite(DataLow);
    const bool HighOk = DataHigh > 0 && std::isfinite(DataHigh);
    if (!LowOk && !HighOk) return {0.1, 10, 10};
    if (!LowOk) DataLow = DataHigh;
    if (!HighOk) DataHigh = DataLow;
    // A hair of slack, so that a value that is a power itself stays one.
    const double Low = std::floor(std::log10(DataLow) + 1e-12);
    const double High = std::ceil(std::log10(DataHigh) - 1e-12);
    if (High - Low >= 2) return {std::pow(10.0, Low), std::pow(10.0, High), 10};
    const double Low2 = std::floor(std::log2(DataLow) + 1e-12);
    double High2 = std::ceil(std::log2(DataHigh) - 1e-12);
    if (High2 <= Low2) High2 = Low2 + 1;
    return {std::exp2(Low2), std::exp2(High2), 2};
}

std::string LogTickLabel(int Base, int Power) {
    if (Base == 10) return "1E" + std::to_string(Power);
    // A power of two of one or more is a whole number, written whole: 1024 rather than 1.02E3.
    const double Value = std::exp2(Power);
    char Text[32];
    std::snprintf(Text, sizeof Text, Value >= 1 && Value < 1e15 ? "%.0f" : "%.3g", Value);
    return ProgramExponent(Text);
}

int LogLabelStride(int Powers) {
    for (int Stride = 1;; Stride *= 10)
        for (const int M : {1, 2, 5})
            if ((Powers + M * Stride - 1) / (M * Stride) <= LogLabelsAtMost) return M * Stride;
}

std::string PlotLabelFormat(const PlotAxis& Axis) {
    const double Largest = std::max(std::abs(Axis.Low), std::abs(Axis.High));
    if (Largest < 1e6 && Axis.Decimals <= 5) return "%." + std::to_string(Axis.Decimals) + "f";
    const int Significant =
        static_cast<int>(std::floor(std::log10(Largest)) - std::floor(std::log10(Axis.Step))) + 1;
    return "%." + std::to_string(std::clamp(Significant, 1, 15)) + "g";
}

std::string PlotTickLabel(const PlotAxis& Axis, double Value) {
    // A tick a rounding away from 0 is 0, not "-0,0" or "1E-17".
    if (std::abs(Value) < Axis.Step * 1e-9) Value = 0;
    char Text[64];
    std::snprintf(Text, sizeof Text, PlotLabelFormat(Axis).c_str(), Value);
    return ProgramExponent(Text);
}
