// The built-in system through the typed path against the fixed system's own, the same run side
// by side: the main window's first interval and a long run of the minimum step 0.000005; and the
// typed path without the machine code made for the system (its program's steps, the C++ pass),
// as on the platforms without an x87 unit.
#include <benchmark/benchmark.h>

#include "AccuracyJudge.h"
#include "Expression.h"
#include "ProvenStart.h"
#include "Reference.h"
#include "RunLimits.h"
#include "SystemRun.h"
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

void Typed(benchmark::State& St, const char* HMin, Scheme Method, bool Stepped = false) {
    const Extended H = ReadConstantText(HMin), Eps = ReadConstantText("0.000001");
    const TypedSystem System = ReadSystem(BuiltIn);
    const CompiledSystem F =
        Compile(System.RightSides, Stepped ? MachineCode::None : MachineCode::WhereAvailable);
    const SolveSettings Settings{0, {1}, Eps, H, Method};
    std::uint64_t Passes = 0;
    for (auto _ : St) {
        Extended S[3] = {System.Initial[0], System.Initial[1], System.Initial[2]};
        PassWatch Watch;
        IntervalStats Stats;
        SolveSystemInterval(F, Settings, 0, 1, S, Watch, Stats);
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
void BM_LongIntervalSteppedFromStart(benchmark::State& St) {
    Typed(St, "0.000005", Scheme::FromStart, true);
}

// A run at the language's defaults (10 output points, eps and hmin 0.000001, the textbook
// scheme) beside the reference solution that judges its digits.
void BM_DefaultsRun(benchmark::State& St) {
    const TypedSystem System = ReadSystem(BuiltIn);
    const RunSettings R = SettingsOf(System);
    const std::vector<Extended> Points = OutputPoints(R);
    const CompiledSystem F = Compile(System.RightSides);
    for (auto _ : St) {
        PassWatch Watch;
        RunSystem(F, SolveSettingsOf(R), System.Initial, Watch,
                  [](std::size_t, Extended, const Extended* S, const IntervalStats&) {
                      benchmark::DoNotOptimize(S[0]);
                  });
    }
}
void BM_DefaultsReference(benchmark::State& St) {
    const TypedSystem System = ReadSystem(BuiltIn);
    const RunSettings R = SettingsOf(System);
    const std::vector<Extended> Points = OutputPoints(R);
    const CompiledSystem F = Compile(System.RightSides);
    for (auto _ : St) {
        const ReferenceSolution Ref =
            SolveReference(F, R.X0, System.Initial, Points, {}, DefaultReferenceStepBudget,
                           static_cast<int>(St.range(0)));
        benchmark::DoNotOptimize(Ref.Reached);
    }
}

// The error columns of that run: its values judged point by point, the reference computed only
// as tightly as they need.
// The boxes of --proven for the same points: the validated run from the initial values enclosed.
void BM_DefaultsProven(benchmark::State& St) {
    const TypedSystem System = ReadSystem(BuiltIn);
    const std::vector<Extended> Points = OutputPoints(SettingsOf(System));
    for (auto _ : St) {
        const ProvenSolution P = SolveProvenSystem(System, Points);
        benchmark::DoNotOptimize(P.Boxes.data());
    }
}

// The same with the a-priori box of the first order (Y + [0, h] f(B)), against the default's.
void BM_DefaultsProvenFirstOrder(benchmark::State& St) {
    const TypedSystem System = ReadSystem(BuiltIn);
    const std::vector<Extended> Points = OutputPoints(SettingsOf(System));
    ProvenSettings Settings;
    Settings.EnclosureOrder = 1;
    for (auto _ : St) {
        const ProvenSolution P = SolveProvenSystem(System, Points, Settings);
        benchmark::DoNotOptimize(P.Boxes.data());
    }
}

void BM_DefaultsErrors(benchmark::State& St) {
    const TypedSystem System = ReadSystem(BuiltIn);
    const RunSettings R = SettingsOf(System);
    const std::vector<Extended> Points = OutputPoints(R);
    const std::size_t N = System.Names.size();
    std::vector<Extended> Values;
    PassWatch Watch;
    const CompiledSystem F = Compile(System.RightSides);
    RunSystem(F, SolveSettingsOf(R), System.Initial, Watch,
              [&](std::size_t, Extended, const Extended* S, const IntervalStats&) {
                  Values.insert(Values.end(), S, S + N);
              });
    std::vector<ValueAccuracy> Out(N);
    std::size_t ByTaylor = 0;
    for (auto _ : St) {
        AccuracyJudge Judge(F, R.X0, System.Initial, Points);
        ByTaylor = 0;
        for (std::size_t K = 0; K < Points.size(); ++K)
            ByTaylor += Judge.Judge(K, Values.data() + K * N, Out.data()) == JudgedBy::Taylor;
        benchmark::DoNotOptimize(Out.data());
    }
    // The points the Taylor-series reference judged, of all of them.
    St.counters["taylor"] = static_cast<double>(ByTaylor);
    St.counters["points"] = static_cast<double>(Points.size());
}

}  // namespace

BENCHMARK(BM_DefaultsRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsErrors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsProven)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsProvenFirstOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsReference)->Arg(17)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalFixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalTypedFromStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstIntervalTypedFromHalf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongIntervalFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongIntervalTypedFromStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongIntervalSteppedFromStart)->Unit(benchmark::kMillisecond);
