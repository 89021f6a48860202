#pragma once
// The accuracy of a run's values, point by point, against a reference solution computed only
// as tightly as the judgement needs: the run's values are known when they are judged, and most
// errors are so much larger than the reference's own that a cheaper reference tells them as
// well as the tightest one would.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Accuracy.h"
#include "Extended.h"
#include "MirroredSystem.h"
#include "Reference.h"
#include "ReferenceRun.h"
#include "RightHandSides.h"
#include "TaylorRun.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The reference that judged a point: the Taylor-series pair, a pair of Fehlberg 7(8) runs
// (Boost.Odeint), or none.
enum class JudgedBy { None, Taylor, Fehlberg };

class AccuracyJudge {
public:
    // For a run from (X0, Y0) through Points (each beyond the one before and X0: above X0, or
    // below it for a run backwards, judged by references of the mirrored system in t = -x,
    // MirroredSystem.h; F must outlive the judge). Poll and StepBudget as
    // for SolveReference; the budget holds for each of the reference's runs.
    AccuracyJudge(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0,
                  std::vector<Extended> Points, std::function<void()> Poll = {},
                  std::size_t StepBudget = DefaultReferenceStepBudget);

    // Judges Values, the run's state at Points[K], into Out (one for each component), K
    // growing from call to call, and says which reference stood. First, where the right-hand
    // sides have a Taylor tape without |a| (TaylorTape.h), against the Taylor-series reference
    // of TaylorReferenceDigits (checked by a run LooseDigitsBelow looser); where that one is not
    // SettledMargin times closer than every error or cannot reach the point, the Fehlberg
    // ladder below, and where that ladder cannot reach the point, the Taylor judgement stands.
    // The ladder: against the reference of CheapReferenceDigits; where
    // that one is not SettledMargin times closer than the error of some component, or cannot
    // reach the point, against the reference of DefaultReferenceToleranceDigits, the one
    // SolveReference gives; where that one cannot reach the point either, the cheaper one's
    // judgement stands, and where neither reaches it, Out is ValueAccuracy{} (unreliable).
    // Where the cheaper one finds every value unreliable and the tightest one could only do the
    // same (a bound from what it has computed so far), the tightest is not carried on to the
    // point; where the middle run alone shows that neither pair can judge, the loosest is not
    // either (None: no reference judged it). Digits are counted where the judgement is reliable
    // only (0 elsewhere). Uses and clears the fault flags.
    JudgedBy Judge(std::size_t K, const Extended* Values, ValueAccuracy* Out);

private:
    bool Reach(std::size_t Run, std::size_t K);
    bool ReachTaylor(std::size_t K);
    bool JudgeByTaylor(const Extended* Values, ValueAccuracy* Out) const;
    bool CannotJudge(std::size_t Tight, std::size_t K, const Extended* Values) const;
    bool NoPairCanJudge(std::size_t K, const Extended* Values) const;

    std::unique_ptr<const MirroredSides> Mirrored_;  // backwards only
    std::unique_ptr<const TaylorTape> Tape_;         // none where the Taylor reference cannot serve
    std::vector<TaylorRun> Taylor_;                  // tight, then loose
    std::size_t TaylorReached_ = 0;                  // points both have reached

    std::vector<Extended> Points_;
    std::function<void()> Poll_;
    std::vector<ReferenceRun> Runs_;    // the tolerances of the ladder, loosest first
    std::vector<std::size_t> Reached_;  // points each run has reached
};

// The cheaper reference's tolerance in digits; its loose run has LooseDigitsBelow fewer, and
// it is itself the loose run of the tightest reference, so the escalation costs one run more.
inline constexpr int CheapReferenceDigits = DefaultReferenceToleranceDigits - LooseDigitsBelow;

// The Taylor-series reference's tolerance in digits, that of the cheaper Fehlberg reference
// (order 19; its loose run 13 digits, order 16): a judgement it settles is one the Fehlberg
// pair would settle the same way, and a point it cannot settle goes on to the ladder.
inline constexpr int TaylorReferenceDigits = CheapReferenceDigits;

// How much closer than the error a reference's spread must be for its judgement to stand: the
// error is printed with 3 significant digits, and a reference a thousand times closer changes
// at most the last of them, and that only beside a rounding boundary, as the tightest one
// would; the digits count likewise.
inline constexpr int SettledMargin = 1000;

QUORVANE_EXTENDED_NAMESPACE_END
