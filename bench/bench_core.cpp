// Cost of the integrator per pass: the main window's first interval and the portrait's call.
#include <benchmark/benchmark.h>

#include "SoftCore.h"
#include "Unit2.h"
#include "X87Pass.h"

namespace {

// The time of one pass, from the passes of one iteration: the rate, inverted.
benchmark::Counter PerPass(double Count) {
    return benchmark::Counter(
        Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Solve(benchmark::State& St, Extended X1, Extended HMin, Extended Eps) {
    std::uint64_t passes = 0;
    for (auto _ : St) {
        SystemState s = InitialState;
        std::uint64_t n = 0;
        SolveInterval(0, X1, s, HMin, Eps, [&n](Extended, const SystemState&) { ++n; });
        benchmark::DoNotOptimize(s);
        passes = n;
    }
    St.counters["passes"] = double(passes);
    St.counters["per_pass"] = PerPass(double(passes));
}

void BM_FirstInterval(benchmark::State& St) {
    Solve(St, 1, 0.001L, 0.000001L);
}
void BM_PortraitCall(benchmark::State& St) {
    Solve(St, 500, 0.001L, 0.001L);
}

// Without an observer, as the main window calls it.
void BM_FirstIntervalNoObserver(benchmark::State& St) {
    for (auto _ : St) {
        SystemState s = InitialState;
        SolveInterval(0, 1, s, 0.001L, 0.000001L);
        benchmark::DoNotOptimize(s);
    }
    St.counters["per_pass"] = PerPass(647);
}

// The same calls with the software extended real, for the ratio between the two forms.
void SolveSoft(benchmark::State& St, long double X1, long double HMin, long double Eps) {
    std::uint64_t passes = 0;
    for (auto _ : St) passes = SoftSolveFromStart(X1, HMin, Eps, true);
    St.counters["passes"] = double(passes);
    St.counters["per_pass"] = PerPass(double(passes));
}

void BM_FirstIntervalSoft(benchmark::State& St) {
    SolveSoft(St, 1, 0.001L, 0.000001L);
}
void BM_PortraitCallSoft(benchmark::State& St) {
    SolveSoft(St, 500, 0.001L, 0.001L);
}

#if QUORVANE_HAVE_X87_PASS
// The first interval's chain of passes with nothing around them, each pass waiting for the one
// before: the x87 kernel against the same pass as the compiler writes it.
template <PassOutcome (*PassOf)(SystemState&, Extended&, Extended&, const PassBounds&)>
void Passes(benchmark::State& St) {
    const PassBounds Bounds = {1, 0.001L, 0.000001L};
    std::uint64_t passes = 0;
    for (auto _ : St) {
        SystemState s = InitialState;
        Extended x = 0, h = 0.1L;
        passes = 0;
        do {
            benchmark::DoNotOptimize(PassOf(s, x, h, Bounds));
            ++passes;
        } while (1 > x);
        benchmark::DoNotOptimize(s);
    }
    St.counters["per_pass"] = PerPass(double(passes));
}
void BM_PassesX87Kernel(benchmark::State& St) {
    Passes<X87Pass>(St);
}
void BM_PassesCompilersCode(benchmark::State& St) {
    Passes<ReferencePass>(St);
}
BENCHMARK(BM_PassesX87Kernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassesCompilersCode)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK(BM_FirstInterval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalNoObserver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortraitCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstIntervalSoft)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortraitCallSoft)->Unit(benchmark::kMillisecond);
