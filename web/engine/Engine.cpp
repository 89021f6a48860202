// What the page's workers call: the Go! run, interval by interval, under a watch that reports
// its progress; the portrait's pixels; the example lines; the decimal separator; the progress
// window's text; the help page. The lines, texts and pixels are the shown layer's; texts cross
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
#include "ErrorText.h"
#include "ExampleLines.h"
#include "GoLines.h"
#include "GoRun.h"
#include "HelpText.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "PortraitDrawing.h"
#include "ResultLines.h"
#include "RunLimits.h"
#include "ShownTexts.h"
#include "WindowDesigns.h"

using emscripten::val;

namespace {

// Sets the separator from the text the browser's locale gives, by the desktop's rule.
std::string SetSeparator(const std::string& Text) {
    SetDecimalSeparator(DecimalSeparatorFromText(Text.c_str()));
    return std::string(1, DecimalSeparator());
}

// The help page, its numbers with the separator in force.
std::string Help() {
    return HelpPage(DecimalSeparator());
}

// The example window's lines, each ending in CR LF.
std::string ExampleText() {
    std::string Text;
    for (int N = 1; N <= ExampleLineCount; ++N) Text += ExampleLine(N);
    return Text;
}

// The Go! run. OnInterval(N, YLine, ZLine, WLine, TableRow) after each interval; Clock() gives
// the worker's time in milliseconds; OnProgress(Text, Done) with the progress window's text,
// by the desktop's rules: not before half a second, then at most ten times a second. Returns
// the error box's text, "" when the run ended well.
std::string Go(const std::string& EpsText, const std::string& HMinText, val OnInterval, val Clock,
               val OnProgress) {
    const double Start = Clock().as<double>();
    ProgressPacer Pacer;
    int Done = 0;
    TimeLeftEstimate Estimate(0, GoIntervals);
    PassWatch Watch;
    Watch.Poll = [&](Extended X, Extended H) {
        const double Now = Clock().as<double>() - Start;
        if (!Pacer.Due(Now)) return;
        const double Seconds = Now / 1000;
        Estimate.Observe(Seconds, double(X));
        OnProgress(ProgressText(Done, X, H, Seconds, Estimate.SecondsLeft()), Done);
    };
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
            if (unsigned(X) >= unsigned(PortraitClientWidth) ||
                unsigned(Y) >= unsigned(PortraitClientHeight))
                return;
            // 0x00RRGGBB to the bytes R, G, B, 255 of a little-endian word.
            Pixels[std::size_t(Y) * PortraitClientWidth + X] =
                0xFF000000u | ((Colour & 0xFFu) << 16) | (Colour & 0xFF00u) |
                ((Colour >> 16) & 0xFFu);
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

// The portrait of one click as it is computed: OnPixels(Pairs) with the pixels set since the
// last call, as pairs of words (the pixel's index Y * width + X, then its RGBA bytes as a
// little-endian word), after the first passes and then whenever FrameMs of Clock() have passed;
// the rest at the end. A pixel outside the client area is skipped. Returns the error box's
// text if the drawing stopped, "" otherwise. The pairs are a view of the engine's memory, good
// only until OnPixels returns.
std::string PortraitDrawing(val OnPixels, val Clock, double FrameMs) {
    std::vector<std::uint32_t> Pairs;
    Pairs.reserve(1 << 16);
    double Last = -1;
    std::uint32_t Passes = 0;
    const auto Flush = [&] {
        OnPixels(emscripten::typed_memory_view(Pairs.size(), Pairs.data()));
        Pairs.clear();
    };
    const auto PutPixel = [&Pairs](int X, int Y, PortraitColour Colour) {
        if (unsigned(X) >= unsigned(PortraitClientWidth) ||
            unsigned(Y) >= unsigned(PortraitClientHeight))
            return;
        Pairs.push_back(std::uint32_t(Y) * PortraitClientWidth + std::uint32_t(X));
        Pairs.push_back(0xFF000000u | ((Colour & 0xFFu) << 16) | (Colour & 0xFF00u) |
                        ((Colour >> 16) & 0xFFu));
    };
    std::string Error;
    try {
        DrawPortrait(PutPixel, [&] {
            // The clock is read every 256 passes (a fraction of a millisecond of work).
            if ((++Passes & 255u) != 0) return;
            const double Now = Clock().as<double>();
            if (Last >= 0 && Now - Last < FrameMs) return;
            Last = Now;
            Flush();
        });
    } catch (const std::exception& E) {
        Error = ShownErrorText(E);
    }
    Flush();
    return Error;
}

// The first stretch of the portrait's integration (x = 0 ... 1, a few milliseconds) on a
// state of its own, drawn nowhere. The browser runs new code unoptimised and compiles the
// optimised code of a busy function in the background for its later calls, so the single long
// call of the integrator in a drawing would otherwise run unoptimised throughout (about a
// tenth slower). Nothing of it is kept.
void WarmUp() {
    SystemState State = InitialState;
    std::uint32_t Sink = 0;
    try {
        const auto Drop = [&Sink](int X, int Y, PortraitColour Colour) {
            Sink += unsigned(X + Y) + Colour;
        };
        SolveInterval(0, 1, State, 0.001L, 0.001L,
                      [&Drop](Extended, const SystemState& S) { PlotPortraitState(S, Drop); });
    } catch (const std::exception&) {
        // Whatever stopped it, the integrator has run.
    }
}

// The three windows' design, for the build of the page and its tests: [{name, caption,
// outerWidth, outerHeight, clientWidth, clientHeight, centred, left, top, controls: [{name,
// left, top, width, height, text}]}], a text absent where a control has none.
val WindowDesignsValue() {
    val Windows = val::array();
    for (const WindowDesign* Window : WindowDesigns) {
        val W = val::object();
        W.set("name", std::string(Window->Name));
        W.set("caption", std::string(Window->Caption));
        W.set("outerWidth", Window->OuterWidth);
        W.set("outerHeight", Window->OuterHeight);
        W.set("clientWidth", Window->ClientWidth);
        W.set("clientHeight", Window->ClientHeight);
        W.set("centred", Window->Centred);
        W.set("left", Window->Left);
        W.set("top", Window->Top);
        val Controls = val::array();
        for (const ControlDesign& Control : Window->Controls) {
            val C = val::object();
            C.set("name", std::string(Control.Name));
            C.set("left", Control.Left);
            C.set("top", Control.Top);
            C.set("width", Control.Width);
            C.set("height", Control.Height);
            if (Control.Text) C.set("text", std::string(Control.Text));
            Controls.call<void>("push", C);
        }
        W.set("controls", Controls);
        Windows.call<void>("push", W);
    }
    return Windows;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_engine) {
    emscripten::function("setSeparator", &SetSeparator);
    emscripten::function("exampleText", &ExampleText);
    emscripten::function("helpPage", &Help);
    emscripten::constant("helpCaption", std::string(HelpCaption));
    emscripten::function("go", &Go);
    emscripten::constant("progressCaption", std::string(ProgressCaption));
    emscripten::function("portrait", &Portrait);
    emscripten::function("portraitDrawing", &PortraitDrawing);
    emscripten::function("warmUp", &WarmUp);
    emscripten::constant("portraitWidth", PortraitClientWidth);
    emscripten::constant("portraitHeight", PortraitClientHeight);
    emscripten::constant("defaultEpsText", std::string(DefaultEpsText));
    emscripten::constant("defaultHMinText", std::string(DefaultHMinText));
    emscripten::constant("portraitHint", std::string(PortraitHint));
    emscripten::function("tableHeader", &TableHeader);
    emscripten::function("windowDesigns", &WindowDesignsValue);
    emscripten::constant("goIntervals", GoIntervals);
}
