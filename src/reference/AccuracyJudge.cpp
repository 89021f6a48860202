/*
 * Keeps three integrations of one system at rising tightness and moves each on only when a point
 * needs it. Judge has Reach bring two neighbouring runs to point K, takes their spread as the
 * reference's own error, and turns to the tighter pair when that is too large. Runs_ and Reached_
 * carry over between calls, so K must not fall.
 */
#include "AccuracyJudge.h"

#include <utility>

#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

AccuracyJudge::AccuracyJudge(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0,
                             std::vector<Extended> Points, std::function<void()> Poll,
                             std::size_t StepBudget)
    : Points_(std::move(Points)), Poll_(std::move(Poll)) {
    // With the header's constants these are 13, 15 and 17 digits.
    for (const int Digits : {CheapReferenceDigits - LooseDigitsBelow, CheapReferenceDigits,
                             DefaultReferenceToleranceDigits}) {
        Runs_.emplace_back(F, X0, Y0, Digits, StepBudget);
        Reached_.push_back(0);
    }
    ClearFaults();
}

// Carries run Run on through the points up to Points[K]; false when it cannot get there.
bool AccuracyJudge::Reach(std::size_t Run, std::size_t K) {
    // A run left behind lands on every point it skipped, so its steps match those of a run taken
    // through all points.
    while (Reached_[Run] <= K) {
        if (Reached_[Run] == Points_.size() || !Runs_[Run].Advance(Points_[Reached_[Run]], Poll_))
            return false;
        ++Reached_[Run];
    }
    // False for a K already passed, as a run holds only its latest state.
    return Reached_[Run] == K + 1;
}

void AccuracyJudge::Judge(std::size_t K, const Extended* Values, ValueAccuracy* Out) {
    const std::size_t N = Runs_.front().Values().size();
    bool Judged = false;
    // Each pair of neighbouring runs is a reference: the tighter one's values, checked by the
    // looser.
    for (std::size_t Tight = 1; Tight < Runs_.size(); ++Tight) {
        if (!Reach(Tight - 1, K) || !Reach(Tight, K)) continue;
        const std::vector<Extended> Spread = ReferenceSpread(Runs_[Tight], Runs_[Tight - 1]);
        bool Settled = true;
        for (std::size_t C = 0; C < N; ++C) {
            Out[C] = JudgeValue(Values[C], Runs_[Tight].Values()[C], Spread[C]);
            // An error of 1e-9 settles with a spread of 5e-13, but not with 2e-12.
            Settled =
                Settled && Out[C].Reliable && !(Spread[C] * Extended(SettledMargin) > Out[C].Error);
        }
        Judged = true;
        if (Settled) break;
    }
    if (!Judged)
        for (std::size_t C = 0; C < N; ++C) Out[C] = ValueAccuracy{};
    ClearFaults();
}

QUORVANE_EXTENDED_NAMESPACE_END
