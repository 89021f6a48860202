// What the page's workers call: the Go! run, interval by interval, under a watch that reports
// its progress; the portrait's pixels; the example lines; the decimal separator. Texts cross
// as UTF-8 strings, pixels as RGBA bytes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "Errors.h"
#include "Exponential.h"
#include "GoRun.h"
#include "PlotCoordinate.h"
#include "RealToText.h"
#include "Rounding.h"
#include "RunLimits.h"
#include "Unit2.h"

using emscripten::val;

namespace {

// The error box's text: a full stop is added when the last character's code is above '.'.
std::string ErrorBoxText(const std::string& Message) {
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > 46) return Message + ".";
    return Message;
}

// What the page shows for an error: nothing for a cancel, else the box's text of the message.
std::string ShownErrorText(const std::exception& E) {
    if (dynamic_cast<const EAbort*>(&E)) return "";
    if (const auto* Own = dynamic_cast<const Exception*>(&E)) return ErrorBoxText(Own->Message());
    return ErrorBoxText(E.what());
}

std::string ResultLine(char Letter, int N, Extended Value) {
    return std::string(1, Letter) + "(" + IntToText(N) + ")=" + RealToText(Value) + "\r\n";
}

// Sets the separator from the text the browser's locale gives, by the desktop's rule.
std::string SetSeparator(const std::string& Text) {
    SetDecimalSeparator(DecimalSeparatorFromText(Text.c_str()));
    return std::string(1, DecimalSeparator());
}

// The example window's ten lines, each ending in CR LF.
std::string ExampleText() {
    std::string Text;
    for (int N = 1; N <= 10; ++N) Text += "exp(" + IntToText(N) + ")=" + RealToText(Exp(N)) + "\r\n";
    return Text;
}

// "1:05", "1:02:03", ...: the time in the progress window's texts.
std::string DurationText(double Seconds) {
    if (Seconds >= 365.0 * 24 * 3600) return "больше года";
    if (Seconds >= 2.0 * 24 * 3600) return "около " + std::to_string(long(Seconds / 86400)) + " дн.";
    const long Total = std::lround(Seconds);
    char Text[32];
    if (Total >= 3600)
        std::snprintf(Text, sizeof Text, "%ld:%02ld:%02ld", Total / 3600, Total / 60 % 60, Total % 60);
    else
        std::snprintf(Text, sizeof Text, "%ld:%02ld", Total / 60, Total % 60);
    return Text;
}

// The progress window's text after Now seconds of a run, Done intervals finished (the last at
// IntervalStart seconds) and the one under way at X.
std::string ProgressText(int Done, double X, double, double Now, double IntervalStart) {
    double Left = -1;
    const double Within = std::clamp(X - Done, 0.0, 1.0);
    if (Within > 0 && Now >= 1) {
        const double InCurrent = Now - IntervalStart;
        const double Current = InCurrent / Within;
        double Each = Current;
        if (Done > 0) Each = std::max(Each, IntervalStart / Done);
        Left = (Current - InCurrent) + Each * (GoIntervals - Done - 1);
    }
    return "Вычисляется отрезок " + std::to_string(Done + 1) + " из " + std::to_string(GoIntervals) +
           "\nПрошло: " + DurationText(Now) +
           "\nОсталось: " + (Left < 0 ? std::string("пока не оценить") : DurationText(Left));
}

// The Go! run. OnInterval(N, YLine, ZLine, WLine) after each interval; OnPoll(X, H, Done) now and
// then, from the watch (it may throw to cancel). Returns the error box's text, "" when the
// run ended well or was cancelled.
std::string Go(const std::string& EpsText, const std::string& HMinText, val OnInterval, val OnPoll) {
    PassWatch Watch;
    int Done = 0;
    Watch.Poll = [&](Extended X) { OnPoll(double(X), 0.0, Done); };
    try {
        GoRun(EpsText, HMinText, Watch, [&](int N, const SystemState& State) {
            Done = N;
            OnInterval(N, ResultLine('y', N, State.Y), ResultLine('z', N, State.Z),
                       ResultLine('w', N, State.W));
        });
    } catch (const std::exception& E) {
        return ShownErrorText(E);
    }
    return "";
}

// The portrait of one click: 630 x 423 RGBA pixels, transparent where nothing was drawn, and
// the error's text if the drawing stopped.
constexpr int PortraitWidth = 630;
constexpr int PortraitHeight = 423;

val Portrait() {
    std::vector<std::uint32_t> Pixels(std::size_t(PortraitWidth) * PortraitHeight, 0);
    // RGBA bytes in memory order, on a little-endian machine.
    const auto Set = [&Pixels](int X, int Y, std::uint32_t Rgba) {
        if (unsigned(X) >= unsigned(PortraitWidth) || unsigned(Y) >= unsigned(PortraitHeight)) return;
        Pixels[std::size_t(Y) * PortraitWidth + X] = Rgba;
    };
    constexpr std::uint32_t Red = 0xFF0000FFu, Blue = 0xFFFF0000u, Green = 0xFF008000u;
    std::string Error;
    try {
        SystemState State = InitialState;
        SolveInterval(0, 500, State, 0.001L, 0.001L, [&](Extended, const SystemState& S) {
            // Each pixel's vertical coordinate first, as the window computes them.
            const auto Plot = [&Set](Extended YScale, Extended YValue, int YOffset, Extended XScale,
                                     Extended XValue, int XOffset, std::uint32_t Colour) {
                const int Y = PlotCoordinate(YScale, YValue, YOffset);
                const int X = PlotCoordinate(XScale, XValue, XOffset);
                Set(X, Y, Colour);
            };
            Plot(300, S.Z, 210, 300, S.Y, 210, Red);
            Plot(150, S.Y, 110, 200, S.W, 430, Blue);
            Plot(150, S.Z, 320, 200, S.W, 430, Green);
        });
    } catch (const std::exception& E) {
        Error = ShownErrorText(E);
    }
    val Result = val::object();
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Pixels.data());
    Result.set("pixels", val::global("Uint8ClampedArray")
                             .new_(emscripten::typed_memory_view(Pixels.size() * 4, Bytes)));
    Result.set("error", Error);
    return Result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_engine) {
    emscripten::function("setSeparator", &SetSeparator);
    emscripten::function("exampleText", &ExampleText);
    emscripten::function("go", &Go);
    emscripten::function("progressText", &ProgressText);
    emscripten::function("portrait", &Portrait);
    emscripten::constant("portraitWidth", PortraitWidth);
    emscripten::constant("portraitHeight", PortraitHeight);
    emscripten::constant("goIntervals", GoIntervals);
}
