// The built-in system through the typed path against the fixed system's own, the same run side
// by side: the main window's first interval and a long run of the minimum step 0.000005.
#include <benchmark/benchmark.h>

#include "Expression.h"
#include "RunLimits.h"
#include "SystemSolve.h"
#include "SystemText.h"
#include "Unit2.h"

namespace {

const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\n";

benchmark::Counter PerPass(double Count) {
    return benchmark::Counter(
        Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Fixed(benchmark::State& St, const char* HMin) {
    const Extended H = ReadConstantText(HMin), Eps = ReadConstantText("0.000001");
    std::uint64_t Passes = 0;
    for (auto _ : St) {
        SystemState S = InitialState;
        PassWatch Watch;
        SolveInterval(0, 1, S, H, Eps, Watch);
        benchmark::DoNotOptimize(S);
        Passes = Watch.Passes;
    }
    St.counters["per_pass"] = PerPass(double(Passes));
}

void Typed(benchmark::State& St, const char* HMin, Scheme Method) {
    const Extended H = ReadConstantText(HMin), Eps = ReadConstantText("0.000001");
    const TypedSystem System = ReadSystem(BuiltIn);
    std::uint64_t Passes = 0;
    for (auto _ : St) {
        Extended S[3] = {System.Initial[0], System.Initial[1], System.Initial[2]};
        PassWatch Watch;
        IntervalStats Stats;
        SolveSystemInterval(System.RightSides, Method, 0, 1, S, H, Eps, Watch, Stats);
        benchmark::DoNotOptimize(S);
        Passes = Watch.Passes;
    }
    St.counters["per_pass"] = PerPass(double(Passes));
}

void BM_FirstIntervalFixed(benchmark::State& St) {
    Fixed(St, "0.001");
}
void BM_FirstIntervalTypedFromStart(benchmark::State& St) {
    Typed(St, "0.001", Scheme::FromStart);
}
void BM_FirstIntervalTypedFromHalf(benchmark::State& St) {
    Typed(St, "0.001", Scheme::FromHalf);
}
void BM_LongIntervalFixed(benchmark::State& St) {
    Fixed(St, "0.000005");
}
void BM_LongIntervalTypedFromStart(benchmark::State& St) {
    Typed(St, "0.000005", Scheme::FromStart);
}

}  // namespace

BENCHMARK(BM_FirstIntervalFixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalTypedFromStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalTypedFromHalf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongIntervalFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongIntervalTypedFromStart)->Unit(benchmark::kMillisecond);
