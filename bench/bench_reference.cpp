// Cost of the reference solution of the built-in system: its time and its evaluations of the
// right-hand sides (each of the whole system), per unit of x, to set against the passes of a run
// (8 evaluations each, 7 when x is not read). The argument is the tight run's tolerance in
// digits (17 by default): fewer serve where the errors to be judged are larger.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "AccuracyJudge.h"
#include "Reference.h"
#include "RightHandSides.h"
#include "SystemRun.h"
#include "Unit2.h"

namespace {

class CountedBuiltIn : public RightHandSides {
public:
    std::size_t Size() const override { return 3; }
    void Evaluate(Extended X, const Extended* S, Extended* O) const override {
        ++Evaluations;
        O[0] = DerivY(X, S[0], S[1], S[2]);
        O[1] = DerivZ(X, S[0], S[1], S[2]);
        O[2] = DerivW(X, S[0], S[1], S[2]);
    }
    void EvaluateRaising(Extended X, const Extended* S, Extended* O) const override {
        Evaluate(X, S, O);
    }
    bool ReadsX() const override { return false; }
    mutable std::size_t Evaluations = 0;
};

// Points 1 ... Last from x = 0.
void Reference(benchmark::State& St, int Last) {
    std::vector<Extended> Points;
    for (int X = 1; X <= Last; ++X) Points.push_back(Extended(X));
    const std::vector<Extended> Start = {InitialState.Y, InitialState.Z, InitialState.W};
    CountedBuiltIn F;
    for (auto _ : St) {
        F.Evaluations = 0;
        benchmark::DoNotOptimize(
            SolveReference(F, 0, Start, Points, {}, DefaultReferenceStepBudget, int(St.range(0))));
    }
    St.counters["evaluations"] = double(F.Evaluations);
    St.counters["per_unit_x"] = double(F.Evaluations) / Last;
}

void BM_ReferenceTo10(benchmark::State& St) {
    Reference(St, 10);
}
void BM_ReferenceTo101(benchmark::State& St) {
    Reference(St, 101);
}

// The error columns of the run at the language's defaults (points 1 ... 10, eps and hmin
// 0.000001, the textbook scheme): its values judged point by point, the reference computed only
// as tightly as they need; to set against BM_ReferenceTo10/17, what they cost before.
void BM_DefaultsJudged(benchmark::State& St) {
    std::vector<Extended> Points;
    for (int X = 1; X <= 10; ++X) Points.push_back(Extended(X));
    const std::vector<Extended> Start = {InitialState.Y, InitialState.Z, InitialState.W};
    CountedBuiltIn F;
    std::vector<Extended> Values;
    const Extended Accuracy = Extended(1) / Extended(1'000'000);
    PassWatch Watch;
    // Not owned: the counting system lives on here.
    const CompiledSystem Run(
        std::shared_ptr<const RightHandSides>(&F, [](const RightHandSides*) {}), MachineCode::None);
    RunSystem(Run, {0, Points, Accuracy, Accuracy, Scheme::FromHalf}, Start, Watch,
              [&](std::size_t, Extended, const Extended* S, const IntervalStats&) {
                  Values.insert(Values.end(), S, S + 3);
              });
    ValueAccuracy Out[3];
    for (auto _ : St) {
        F.Evaluations = 0;
        AccuracyJudge Judge(F, 0, Start, Points);
        for (std::size_t K = 0; K < Points.size(); ++K) Judge.Judge(K, &Values[K * 3], Out);
        benchmark::DoNotOptimize(Out[0].Digits);
    }
    St.counters["evaluations"] = double(F.Evaluations);
}

}  // namespace

BENCHMARK(BM_DefaultsJudged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceTo10)
    ->Unit(benchmark::kMillisecond)
    ->Arg(17)
    ->Arg(15)
    ->Arg(13)
    ->Arg(11)
    ->Arg(9);
BENCHMARK(BM_ReferenceTo101)
    ->Unit(benchmark::kMillisecond)
    ->Arg(17)
    ->Arg(15)
    ->Arg(13)
    ->Arg(11)
    ->Arg(9);
