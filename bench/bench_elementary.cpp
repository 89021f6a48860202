// The correctly rounded functions against the C library's long double ones, side by side on
// the same arguments (4096 random ones over a range where both compute, cycled through), with
// how many calls in 10^4 took the exact path (counter slow_per_1e4).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Elementary.h"
#include "FloatingPointFaults.h"

namespace {

// The fixed seed gives both benchmarks of a pair the same values in the same order. A draw lies
// between 0 and 1 and is stretched onto the range: with -50 and 50, a draw of 0.25 becomes -25.
std::vector<long double> Arguments(long double Low, long double High) {
    std::mt19937_64 Random(25);
    std::uniform_real_distribution<double> Uniform(0, 1);
    std::vector<long double> Values(4096);
    for (long double& V : Values)
        V = Low + (High - Low) * static_cast<long double>(Uniform(Random));
    return Values;
}

template <class F>
void Run(benchmark::State& St, F Function, long double Low, long double High) {
    InitFloatingPoint();
    const std::vector<long double> Values = Arguments(Low, High);
    const unsigned long SlowBefore = ElementarySlowPaths();
    std::size_t I = 0;
    for (auto _ : St) {
        benchmark::DoNotOptimize(Function(Values[I]));
        I = (I + 1) % Values.size();
    }
    St.counters["slow_per_1e4"] = 1e4 * static_cast<double>(ElementarySlowPaths() - SlowBefore) /
                                  static_cast<double>(St.iterations());
}

// Both sides called the same way, through a lambda (an inline function is inlined, as the C
// library's sqrtl is).
#define QUORVANE_BENCH_PAIR(Name, Ours, Library, Low, High)           \
    void BM_##Name##_Ours(benchmark::State& St) {                     \
        Run(                                                          \
            St, [](long double X) { return Ours(X); }, Low, High);    \
    }                                                                 \
    void BM_##Name##_Libm(benchmark::State& St) {                     \
        Run(                                                          \
            St, [](long double X) { return Library(X); }, Low, High); \
    }                                                                 \
    BENCHMARK(BM_##Name##_Ours);                                      \
    BENCHMARK(BM_##Name##_Libm);

// The range for Ln must stay above zero, where the logarithm is finite.
QUORVANE_BENCH_PAIR(Exp, RoundedExp, expl, -50.0L, 50.0L)
QUORVANE_BENCH_PAIR(Ln, RoundedLn, logl, 1e-3L, 1e3L)
QUORVANE_BENCH_PAIR(Sin, RoundedSin, sinl, -10.0L, 10.0L)
QUORVANE_BENCH_PAIR(Cos, RoundedCos, cosl, -10.0L, 10.0L)
QUORVANE_BENCH_PAIR(Tan, RoundedTan, tanl, -10.0L, 10.0L)
QUORVANE_BENCH_PAIR(Atan, RoundedAtan, atanl, -10.0L, 10.0L)
QUORVANE_BENCH_PAIR(Sinh, RoundedSinh, sinhl, -20.0L, 20.0L)
QUORVANE_BENCH_PAIR(Cosh, RoundedCosh, coshl, -20.0L, 20.0L)
QUORVANE_BENCH_PAIR(Tanh, RoundedTanh, tanhl, -5.0L, 5.0L)
QUORVANE_BENCH_PAIR(Sqrt, Sqrt, sqrtl, 0.0L, 1e6L)

}  // namespace
