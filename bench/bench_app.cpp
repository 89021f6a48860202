// The windows' handlers against the integration they run, in the same process: a whole Go! run
// (lists filled, their views caught up and repainted) against its 101 interval calls alone, and a click into the phase portrait
// (picture painted) against the same integration with an empty observer. Between them, the
// run's lines and the portrait's pixels as the shown layer gives them, without a window.
#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <QtGlobal>

#include "Application.h"
#include "DecimalSeparator.h"
#include "GoLines.h"
#include "GoProgress.h"
#include "OwnPlots.h"
#include "OwnRun.h"
#include "PlotView.h"
#include "PortraitDrawing.h"
#include "ShownTexts.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

void BM_GoClick(benchmark::State& St) {
    for (auto _ : St) {
        Form1->BitBtn1->click();
        // What the event loop does next: the lists' views catch up and the window repaints.
        QCoreApplication::sendPostedEvents();
    }
    St.counters["lines"] = double(Form1->Memo1->LineCount());
}

// The bare 101 calls, without the stall check and the progress hook.
void BM_GoIntervalsOnly(benchmark::State& St) {
    for (auto _ : St) {
        SystemState s = InitialState;
        for (int i = 0; i <= 100; ++i) SolveInterval(i, i + 1, s, 0.001L, 0.000001L);
        benchmark::DoNotOptimize(s);
    }
}

// The same calls under the Go! window's watch: the stall check on every pass and its progress
// hook polled every few thousand passes (the progress window itself stays away: the run ends
// long before it would show).
void BM_GoIntervalsWatched(benchmark::State& St) {
    for (auto _ : St) {
        TGoProgress Progress(Form1);
        SystemState s = InitialState;
        for (int i = 0; i <= 100; ++i) {
            SolveInterval(i, i + 1, s, 0.001L, 0.000001L, Progress.Watch());
            Progress.IntervalDone(i + 1);
        }
        benchmark::DoNotOptimize(s);
    }
}

// Go! with a megabyte pasted into the accuracy box: the text is read, refused and quoted whole
// in the error message (the box itself replaced by a hook that keeps the message).
void GoWithAccuracy(benchmark::State& St, const std::string& Accuracy) {
    Form1->Edit1->SetText(Accuracy);
    std::size_t Shown = 0;
    Application->ErrorBoxHook = [&](const std::string&, const std::string& Text) {
        Shown = Text.size();
    };
    for (auto _ : St) {
        Form1->BitBtn1->click();
        QCoreApplication::sendPostedEvents();
    }
    Application->ErrorBoxHook = nullptr;
    Form1->Edit1->SetText("0,000001");
    St.counters["message_bytes"] = double(Shown);
}

void BM_GoMegabyteOfDigits(benchmark::State& St) {
    GoWithAccuracy(St, std::string(1 << 20, '7'));
}

void BM_GoMegabyteOfSevensAndBlanks(benchmark::State& St) {
    std::string Text;
    while (Text.size() < (1 << 20)) Text += "7 ";
    GoWithAccuracy(St, Text);
}

// The run with its list lines put together, as the windows get them, without the lists.
void BM_GoLinesOnly(benchmark::State& St) {
    for (auto _ : St) {
        PassWatch Watch;
        std::size_t Length = 0;
        RunGoLines(DefaultEpsText, DefaultHMinText, Watch,
                   [&Length](int, const IntervalLines& L, const SystemState&) {
                       Length += L.Y.size() + L.Z.size() + L.W.size();
                   });
        benchmark::DoNotOptimize(Length);
    }
}

void Send(QWidget* W, QEvent::Type Type) {
    const QPointF At(5, 5);
    QMouseEvent E(Type, At, W->mapToGlobal(At), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

void BM_PortraitClick(benchmark::State& St) {
    Form5->Show();
    for (auto _ : St) {
        Send(Form5, QEvent::MouseButtonPress);
        Send(Form5, QEvent::MouseButtonRelease);
        Form5->repaint();
    }
}

void BM_PortraitIntegrationOnly(benchmark::State& St) {
    for (auto _ : St) {
        SystemState s = InitialState;
        SolveInterval(0, 500, s, 0.001L, 0.001L, [](Extended, const SystemState&) {});
        benchmark::DoNotOptimize(s);
    }
}

// The portrait's pixels into a sink that only counts them.
void BM_PortraitPixelsOnly(benchmark::State& St) {
    for (auto _ : St) {
        long Pixels = 0;
        DrawPortrait([&Pixels](int, int, PortraitColour) { ++Pixels; });
        benchmark::DoNotOptimize(Pixels);
    }
}

// The own-system window's error plot after a run of a million output points and nine variables
// (y1' = -y1 ... y9' = -y9 to 100 every 0,0001): its series made (/0), as the window does while
// the tab is hidden, and made and painted (/1). Its memory shows in /usr/bin/time -v of this
// benchmark alone.
void BM_ErrorPlotMillionRows(benchmark::State& St) {
    constexpr std::size_t N = 9, Rows = 1'000'001;
    OwnResults R;
    for (std::size_t V = 0; V < N; ++V) R.Names.push_back("y" + std::to_string(V + 1));
    R.X.resize(Rows);
    R.Values.assign(Rows * N, 1);
    R.Stats.resize(Rows);
    R.Accuracy.resize(Rows * N);
    for (std::size_t K = 0; K < Rows; ++K) {
        R.X[K] = Extended(K) / 10'000;
        for (std::size_t V = 0; V < N; ++V)
            R.Accuracy[K * N + V] = {true, Extended(1e-16 * (2 + std::sin(double(K + V) / 50))),
                                     15};
    }
    TPlotView View(QStringLiteral("errors"), QString());
    View.resize(900, 600);
    for (auto _ : St) {
        DrawErrors(&View, R);
        if (St.range(0)) benchmark::DoNotOptimize(View.grab());
    }
}

// On a shared machine the fastest repetition is the figure least disturbed by other work.
double Fastest(const std::vector<double>& Times) {
    return Times.empty() ? 0.0 : *std::min_element(Times.begin(), Times.end());
}

}  // namespace

BENCHMARK(BM_GoClick)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_GoIntervalsOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_GoIntervalsWatched)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_GoMegabyteOfDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoMegabyteOfSevensAndBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoLinesOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PortraitClick)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PortraitIntegrationOnly)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PortraitPixelsOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ErrorPlotMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication App(argc, argv);
    App.Initialize();
    App.SetTitle("Quorvane");
    App.CreateForm(Form1);
    App.CreateForm(Form3);
    App.CreateForm(Form5);
    Form1->Show();
    SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
