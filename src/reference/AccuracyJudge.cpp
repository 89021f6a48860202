#include "AccuracyJudge.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

AccuracyJudge::AccuracyJudge(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0,
                             std::vector<Extended> Points, std::function<void()> Poll,
                             std::size_t StepBudget)
    : Points_(std::move(Points)), Poll_(std::move(Poll)) {
    // Backwards, every reference runs forward on the mirrored system in t = -x.
    if (RunsBackwards(X0, Points_)) {
        Mirrored_ = std::make_unique<const MirroredSides>(F);
        Points_ = Negated(Points_);
        X0 = -X0;
    }
    const RightHandSides& Sides = Mirrored_ ? *Mirrored_ : F;
    if (std::optional<TaylorTape> Tape = TaylorTape::Of(Sides); Tape && !Tape->HasAbs()) {
        Tape_ = std::make_unique<const TaylorTape>(std::move(*Tape));
        for (const int Digits : {TaylorReferenceDigits, TaylorReferenceDigits - LooseDigitsBelow})
            Taylor_.emplace_back(*Tape_, X0, Y0, Digits, StepBudget);
    }
    for (const int Digits : {CheapReferenceDigits - LooseDigitsBelow, CheapReferenceDigits,
                             DefaultReferenceToleranceDigits}) {
        Runs_.emplace_back(Sides, X0, Y0, Digits, StepBudget);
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

// Whether run Tight, paired with run Tight - 1 (which has reached point K), can only find every
// value of Values unreliable at K, so that carrying it on to K would change nothing shown. The
// pair's spread is |T - L| + 2 S, where S, the sum of Tight's local error estimates, never
// shrinks from point to point; its error is |V - T| <= |V - L| + |T - L|. Reliable needs the
// spread at most a tenth of the error, so 2 S <= |V - L| / 9 at least; when 2 S at the point
// Tight has reached already exceeds a quarter of |V - L| (far beyond the few roundings in
// between), no component can be. Non-finite values are left to the pair itself.
bool AccuracyJudge::CannotJudge(std::size_t Tight, std::size_t K, const Extended* Values) const {
    if (Reached_[Tight] > K) return false;  // reached already: judging costs nothing more
    const std::vector<Extended>& Loose = Runs_[Tight - 1].Values();
    const std::vector<Extended>& Sum = Runs_[Tight].Estimates();
    for (std::size_t C = 0; C < Loose.size(); ++C) {
        if (!IsFinite(Values[C]) || !IsFinite(Loose[C])) return false;
        if (!(Sum[C] * Extended(2) > Abs(Values[C] - Loose[C]) / Extended(4))) return false;
    }
    return true;
}

// Whether no pair of runs can find any value of Values reliable at K, told from the middle run
// at K alone (which the caller has carried there): the cheaper pair's spread is at least twice
// that run's summed estimates, and reliability needs it at most a tenth of |V - that run|;
// the tightest pair's as in CannotJudge. The loosest run then need not go to K either.
bool AccuracyJudge::NoPairCanJudge(std::size_t K, const Extended* Values) const {
    if (Runs_.size() != 3 || !CannotJudge(2, K, Values)) return false;
    const std::vector<Extended>& Middle = Runs_[1].Values();
    const std::vector<Extended>& Sum = Runs_[1].Estimates();
    for (std::size_t C = 0; C < Middle.size(); ++C)
        if (!(Sum[C] * Extended(2) > Abs(Values[C] - Middle[C]) / Extended(8))) return false;
    return true;
}

// The Taylor pair's judgement of point K (both runs have reached it) into Out; whether it
// settles every value.
bool AccuracyJudge::JudgeByTaylor(const Extended* Values, ValueAccuracy* Out) const {
    const TaylorRun &Tight = Taylor_[0], &Loose = Taylor_[1];
    bool Settled = true;
    for (std::size_t C = 0; C < Tight.Values().size(); ++C) {
        const Extended Spread =
            Abs(Tight.Values()[C] - Loose.Values()[C]) + Tight.Estimates()[C] * Extended(2);
        Out[C] = JudgeError(Values[C], Tight.Values()[C], Spread);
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
    // A point that no reference can judge (a solution decayed below every reference's
    // tolerance) costs one reference run, not three: the others stay where they are and catch
    // up, point by point with the same steps, where a later point needs them.
    if (!TaylorSettled && Reached_[0] <= K && Reach(1, K) && NoPairCanJudge(K, Values)) {
        for (std::size_t C = 0; C < N; ++C) Out[C] = ValueAccuracy{};
        if (FaultRaised()) ClearFaults();
        return JudgedBy::None;
    }
    bool Judged = false;
    // Each pair of neighbouring runs is a reference: the tighter one's values, checked by the
    // looser.
    for (std::size_t Tight = 1; !TaylorSettled && Tight < Runs_.size(); ++Tight) {
        if (!Reach(Tight - 1, K)) continue;
        // Where the pair before found every value unreliable, and this one can only do the
        // same, it is not carried on to this point: a solution that has decayed below every
        // reference's tolerance would otherwise cost the tightest run's steps at every point
        // to print "?". It stays where it is and catches up, point by point as before, where a
        // later point needs it, with the same steps.
        if (Judged && CannotJudge(Tight, K, Values) &&
            std::none_of(Out, Out + N, [](const ValueAccuracy& A) { return A.Reliable; }))
            break;
        if (!Reach(Tight, K)) continue;
        const std::vector<Extended> Spread = ReferenceSpread(Runs_[Tight], Runs_[Tight - 1]);
        bool Settled = true;
        for (std::size_t C = 0; C < N; ++C) {
            Out[C] = JudgeError(Values[C], Runs_[Tight].Values()[C], Spread[C]);
            Settled =
                Settled && Out[C].Reliable && !(Spread[C] * Extended(SettledMargin) > Out[C].Error);
        }
        Judged = true;
        if (Settled) break;
    }
    if (!Judged && !TaylorSettled)
        for (std::size_t C = 0; C < N; ++C) Out[C] = ByTaylor ? Taylor[C] : ValueAccuracy{};
    // The digits of the judgement that stands, where they mean something: counting them is
    // far dearer than the error itself for tiny values, whose half units need the exact
    // conversion.
    for (std::size_t C = 0; C < N; ++C)
        if (Out[C].Reliable) Out[C].Digits = CorrectDigits(Values[C], Out[C].Error);
    if (FaultRaised()) ClearFaults();  // testing the flags is far cheaper than clearing them
    return Judged ? JudgedBy::Fehlberg : ByTaylor ? JudgedBy::Taylor : JudgedBy::None;
}

QUORVANE_EXTENDED_NAMESPACE_END
