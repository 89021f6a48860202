#include "AccuracyJudge.h"

#include <optional>
#include <utility>

#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

AccuracyJudge::AccuracyJudge(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0,
                             std::vector<Extended> Points, std::function<void()> Poll,
                             std::size_t StepBudget)
    : Points_(std::move(Points)), Poll_(std::move(Poll)) {
    if (std::optional<TaylorTape> Tape = TaylorTape::Of(F); Tape && !Tape->HasAbs()) {
        Tape_ = std::make_unique<const TaylorTape>(std::move(*Tape));
        for (const int Digits : {TaylorReferenceDigits, TaylorReferenceDigits - LooseDigitsBelow})
            Taylor_.emplace_back(*Tape_, X0, Y0, Digits, StepBudget);
    }
    for (const int Digits : {CheapReferenceDigits - LooseDigitsBelow, CheapReferenceDigits,
                             DefaultReferenceToleranceDigits}) {
        Runs_.emplace_back(F, X0, Y0, Digits, StepBudget);
        Reached_.push_back(0);
    }
    ClearFaults();
}

// Carries run Run on through the points up to Points[K]; false when it cannot get there.
bool AccuracyJudge::Reach(std::size_t Run, std::size_t K) {
    while (Reached_[Run] <= K) {
        if (Reached_[Run] == Points_.size() || !Runs_[Run].Advance(Points_[Reached_[Run]], Poll_))
            return false;
        ++Reached_[Run];
    }
    return Reached_[Run] == K + 1;
}

// Carries both Taylor runs on through the points up to Points[K]; false when they cannot.
bool AccuracyJudge::ReachTaylor(std::size_t K) {
    if (Taylor_.empty()) return false;
    while (TaylorReached_ <= K) {
        if (TaylorReached_ == Points_.size()) return false;
        for (TaylorRun& Run : Taylor_)
            if (!Run.Advance(Points_[TaylorReached_], Poll_)) {
                Taylor_.clear();
                return false;
            }
        ++TaylorReached_;
    }
    return TaylorReached_ == K + 1;
}

// The Taylor pair's judgement of point K (both runs have reached it) into Out; whether it
// settles every value.
bool AccuracyJudge::JudgeByTaylor(const Extended* Values, ValueAccuracy* Out) const {
    const TaylorRun &Tight = Taylor_[0], &Loose = Taylor_[1];
    bool Settled = true;
    for (std::size_t C = 0; C < Tight.Values().size(); ++C) {
        const Extended Spread =
            Abs(Tight.Values()[C] - Loose.Values()[C]) + Tight.Estimates()[C] * Extended(2);
        Out[C] = JudgeValue(Values[C], Tight.Values()[C], Spread);
        Settled = Settled && Out[C].Reliable && !(Spread * Extended(SettledMargin) > Out[C].Error);
    }
    return Settled;
}

JudgedBy AccuracyJudge::Judge(std::size_t K, const Extended* Values, ValueAccuracy* Out) {
    const std::size_t N = Runs_.front().Values().size();
    // First the Taylor pair; where it does not settle the point, its judgement stands only if
    // the ladder cannot judge it.
    const bool ByTaylor = ReachTaylor(K);
    const bool TaylorSettled = ByTaylor && JudgeByTaylor(Values, Out);
    std::vector<ValueAccuracy> Taylor;
    if (ByTaylor && !TaylorSettled) Taylor.assign(Out, Out + N);
    bool Judged = false;
    // Each pair of neighbouring runs is a reference: the tighter one's values, checked by the
    // looser.
    for (std::size_t Tight = 1; !TaylorSettled && Tight < Runs_.size(); ++Tight) {
        if (!Reach(Tight - 1, K) || !Reach(Tight, K)) continue;
        const std::vector<Extended> Spread = ReferenceSpread(Runs_[Tight], Runs_[Tight - 1]);
        bool Settled = true;
        for (std::size_t C = 0; C < N; ++C) {
            Out[C] = JudgeValue(Values[C], Runs_[Tight].Values()[C], Spread[C]);
            Settled =
                Settled && Out[C].Reliable && !(Spread[C] * Extended(SettledMargin) > Out[C].Error);
        }
        Judged = true;
        if (Settled) break;
    }
    if (!Judged && !TaylorSettled)
        for (std::size_t C = 0; C < N; ++C) Out[C] = ByTaylor ? Taylor[C] : ValueAccuracy{};
    ClearFaults();
    return Judged ? JudgedBy::Fehlberg : ByTaylor ? JudgedBy::Taylor : JudgedBy::None;
}

QUORVANE_EXTENDED_NAMESPACE_END
