// Cost of the reference solution of the built-in system: its time and its evaluations of the
// right-hand sides (each of the whole system), per unit of x, to set against the passes of a run
// (8 evaluations each, 7 when x is not read). The argument is the tight run's tolerance in
// digits (17 by default): fewer serve where the errors to be judged are larger.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "Reference.h"
#include "RightHandSides.h"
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

}  // namespace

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
