#pragma once
// The plots' axes, for the desktop window and the page alike: the ranges shown and the round
// ticks in them. Plain double arithmetic and the C library only, so that the page builds this
// file alone into the small module its main thread asks on every zoom (web/engine/TicksModule).
#include <string>

// An axis of numbers: the data's range with a small margin each side, and round ticks inside it
// (1, 2 or 5 times a power of ten, 4 to 10 of them), labelled with Decimals digits after the
// separator. [0, 101] is shown as -3,03 … 104,03 with ticks at 0, 20 … 100; a single value V as
// V ± about a tenth of it (± 1 for 0).
struct PlotAxis {
    double Low, High;    // the range shown
    double First, Step;  // the first tick and the distance between ticks
    int Decimals;        // digits after the separator on the tick labels
};
inline constexpr double PlotMargin = 0.03;  // of the data's span, each side
PlotAxis LinearPlotAxis(double DataLow, double DataHigh);
// The ticks for a range shown as it is (zoomed or panned to): the same rule without a margin.
PlotAxis PlotTicks(double Low, double High);

// A logarithmic axis: from the power of ten at or below the smallest positive value to the one
// at or above the largest, a tick at each power of ten, labelled "1E-6"; where that spans less
// than two decades, from the power of two at or below to the one at or above (an octave at
// least), a tick at each, labelled with 3 significant digits, so that a step halved or doubled
// reads as a tick. Values that are not positive and finite are left out; none gives
// [1E-1, 1E1].
struct PlotLogAxis {
    double Low, High;
    int Base;  // 10 or 2
};
PlotLogAxis LogPlotAxis(double DataLow, double DataHigh);
// The label of the tick at Base^Power, in the program's number form: "1E-4", "1E0", "1E2" for
// ten (no plus, no leading zeros in the exponent, as the table writes its numbers); "0.00781",
// "9.54E-7", "1024" for two (3 significant digits below one, whole numbers above); with a
// point, which the caller turns into the program's separator.
std::string LogTickLabel(int Base, int Power);
// Of the powers on a logarithmic axis, only those divisible by this stride (1, 2, 5, 10, 20 ...)
// are labelled, so that at most LogLabelsAtMost are: a run's error falling through 60 decades
// keeps readable labels rather than a column of elided ones. The grid keeps every power.
inline constexpr int LogLabelsAtMost = 12;
int LogLabelStride(int Powers);

// The printf format of an axis's tick labels: "%.2f" with Decimals digits, or "%.3g" with as
// many significant digits as the ticks need where fixed digits would be too many or too long
// (values of 1E6 and more, steps below 1E-5).
std::string PlotLabelFormat(const PlotAxis& Axis);
// The label of the tick at Value on Axis, in the program's number form: printed with
// PlotLabelFormat, an exponent written as the table writes it ("1.5E-7", "5E6" rather than
// printf's "1.5e-07", "5e+06"); with a point, which the caller turns into the program's
// separator; a tick a rounding away from 0 is labelled 0. The desktop's axes and the page's
// ticks both label with it.
std::string PlotTickLabel(const PlotAxis& Axis, double Value);
