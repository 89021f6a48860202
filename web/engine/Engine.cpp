// What the page's workers call: the Go! run, interval by interval, under a watch that reports
// its progress; the portrait's pixels; the example lines; the decimal separator; the progress
// window's text. The lines, texts and pixels are the shown layer's; texts cross as UTF-8
// strings, pixels as RGBA bytes.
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
#include "ErrorText.h"
#include "ExampleLines.h"
#include "GoLines.h"
#include "GoRun.h"
#include "PortraitDrawing.h"
#include "ResultLines.h"
#include "RunLimits.h"
#include "ShownTexts.h"

using emscripten::val;

namespace {

// Sets the separator from the text the browser's locale gives, by the desktop's rule.
std::string SetSeparator(const std::string& Text) {
    SetDecimalSeparator(DecimalSeparatorFromText(Text.c_str()));
    return std::string(1, DecimalSeparator());
}

// The example window's lines, each ending in CR LF.
std::string ExampleText() {
    std::string Text;
    for (int N = 1; N <= ExampleLineCount; ++N) Text += ExampleLine(N);
    return Text;
}

// The progress window's texts, as the desktop's progress window words them (the shown layer
// has no progress texts yet).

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

// The Go! run. OnInterval(N, YLine, ZLine, WLine, TableRow) after each interval; OnPoll(X, H,
// Done) now and then, from the watch. Returns the error box's text, "" when the run ended well.
// H, the step under way, is not known to the watch yet: NaN.
std::string Go(const std::string& EpsText, const std::string& HMinText, val OnInterval, val OnPoll) {
    PassWatch Watch;
    int Done = 0;
    Watch.Poll = [&](Extended X) { OnPoll(double(X), std::nan(""), Done); };
    try {
        RunGoLines(EpsText, HMinText, Watch,
                   [&](int N, const IntervalLines& Lines, const SystemState& State) {
                       Done = N;
                       OnInterval(N, Lines.Y, Lines.Z, Lines.W, TableRow(N, State));
                   });
    } catch (const std::exception& E) {
        return ShownErrorText(E);
    }
    return "";
}

// The portrait of one click: the client area's RGBA pixels, transparent where nothing was
// drawn, and the error box's text if the drawing stopped.
val Portrait() {
    std::vector<std::uint32_t> Pixels(std::size_t(PortraitClientWidth) * PortraitClientHeight, 0);
    std::string Error;
    try {
        DrawPortrait([&Pixels](int X, int Y, PortraitColour Colour) {
            if (unsigned(X) >= unsigned(PortraitClientWidth) || unsigned(Y) >= unsigned(PortraitClientHeight))
                return;
            // 0x00RRGGBB to the bytes R, G, B, 255 of a little-endian word.
            Pixels[std::size_t(Y) * PortraitClientWidth + X] = 0xFF000000u | ((Colour & 0xFFu) << 16) |
                                                               (Colour & 0xFF00u) | ((Colour >> 16) & 0xFFu);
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
    emscripten::constant("portraitWidth", PortraitClientWidth);
    emscripten::constant("portraitHeight", PortraitClientHeight);
    emscripten::constant("defaultEpsText", std::string(DefaultEpsText));
    emscripten::constant("defaultHMinText", std::string(DefaultHMinText));
    emscripten::function("tableHeader", &TableHeader);
    emscripten::constant("goIntervals", GoIntervals);
}
