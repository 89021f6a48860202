#include "ReferenceRun.h"

#include <limits>
#include <utility>

#include <boost/numeric/odeint/stepper/runge_kutta_fehlberg78.hpp>

#include "FloatingPointFaults.h"
#include "PowerOfTen.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The extended real as value and time type, so that every stage is the same sum of the same
// rounded products on every platform. Its steps are controlled by step doubling, not by its
// embedded 7th-order estimate: that one compares stages at the nodes 0 and 1 only and is
// exactly zero for a right-hand side in x alone (a quadrature), which it would then pass
// unchecked in one step. The doubling costs the same evaluations per unit of x here (the steps
// are longer, as the 8th-order error itself is controlled).
struct ReferenceRun::Stepper
    : boost::numeric::odeint::runge_kutta_fehlberg78<State, Extended, State, Extended> {};

namespace {

// The step-size factors the controller chooses from, largest first: dyadic, so that their 9th
// powers (the local error of the 8th-order step grows as h^9) are exact. The platform's pow
// would decide the steps, and with them every bit of the reference.
constexpr int FactorCount = 9;
constexpr long double Factors[FactorCount] = {2.0L,  1.5L, 1.25L, 1.0L,  0.875L,
                                              0.75L, 0.5L, 0.25L, 0.125L};
// The ratio of the local error to the tolerance that the next step aims at.
constexpr long double Aim = 0.5L;

struct FactorTable {
    Extended Factor[FactorCount];
    Extended NinthPower[FactorCount];
    FactorTable() {
        for (int I = 0; I < FactorCount; ++I) {
            Factor[I] = Extended(Factors[I]);
            const Extended Square = Factor[I] * Factor[I];
            const Extended Fourth = Square * Square;
            NinthPower[I] = Fourth * Fourth * Factor[I];
        }
    }
};

// The largest factor that brings Ratio down to the aim at most, given that the error of the
// step scales as its length to the 9th power; the smallest when none does (or Ratio is NaN).
Extended StepFactor(Extended Ratio) {
    static const FactorTable Table;
    const Extended Target = Extended(Aim);
    for (int I = 0; I < FactorCount - 1; ++I)
        if (Ratio * Table.NinthPower[I] <= Target) return Table.Factor[I];
    return Table.Factor[FactorCount - 1];
}

using State = std::vector<Extended>;

// The largest |error| / (Tol + Tol * max(|y|, |y new|)) over the components; NaN when the step
// left a value that is not finite.
Extended ErrorRatio(const State& From, const State& To, const State& Error, Extended Tol) {
    Extended Ratio = 0;
    for (std::size_t C = 0; C < From.size(); ++C) {
        if (!IsFinite(To[C]) || !IsFinite(Error[C]))
            return std::numeric_limits<Extended>::quiet_NaN();
        const Extended Scale = Tol + Tol * Max(Abs(From[C]), Abs(To[C]));
        const Extended Part = Abs(Error[C]) / Scale;
        if (Part > Ratio) Ratio = Part;
    }
    return Ratio;
}

bool AllFinite(const State& Values) {
    for (const Extended& V : Values)
        if (!IsFinite(V)) return false;
    return true;
}

constexpr std::size_t PollEvery = 256;

// Clearing the flags costs the unit a whole environment stored and loaded, testing them a
// status word read: a step or a point that raised none, nearly all of them, is spared the
// first.
void ClearRaisedFaults() {
    if (FaultRaised()) ClearFaults();
}

}  // namespace

ReferenceRun::ReferenceRun(const RightHandSides& F, Extended X0, const std::vector<Extended>& Y0,
                           int Digits, std::size_t StepBudget)
    : F_(&F),
      // The nearest extended real to 10^-Digits.
      Tol_(Extended(1) / PowerOfTen(Digits < 3                  ? 3
                                    : Digits > ExactPowersOfTen ? ExactPowersOfTen
                                                                : Digits)),
      Budget_(StepBudget),
      Kutta_(std::make_unique<Stepper>()),
      X_(X0),
      Y_(Y0) {
    const std::size_t N = Y0.size();
    D_.resize(N);
    Sum_.resize(N);
    Next_.resize(N);
    NextD_.resize(N);
    Whole_.resize(N);
    Mid_.resize(N);
    MidD_.resize(N);
    Error_.resize(N);
    if (N != F.Size() || !IsFinite(X0) || !AllFinite(Y0)) {
        Stopped_ = true;
        return;
    }
    ClearFaults();
    System(Y_, D_, X_);
    Stopped_ = FaultRaised() || !AllFinite(D_);
    ClearFaults();
}

ReferenceRun::~ReferenceRun() = default;
ReferenceRun::ReferenceRun(ReferenceRun&&) noexcept = default;

void ReferenceRun::System(const State& Y, State& D, Extended X) const {
    F_->Evaluate(X, Y.data(), D.data());
}

bool ReferenceRun::Advance(Extended Target, const std::function<void()>& Poll) {
    if (Stopped_ || !(Target > X_)) return !(Stopped_ = true);
    auto Derivative = [this](const State& Y, State& D, Extended X) { System(Y, D, X); };
    const std::size_t N = Y_.size();
    if (H_ == Extended(0)) H_ = Target - X_;
    while (X_ < Target) {
        if (Trials_ == Budget_) return !(Stopped_ = true);
        if (Poll && Trials_ % PollEvery == 0) Poll();
        ++Trials_;
        // A step that would reach or pass the point is cut to land on it exactly.
        const bool Lands = !(X_ + H_ < Target);
        const Extended Step = Lands ? Target - X_ : H_;
        const Extended NextX = Lands ? Target : X_ + Step;
        if (!(NextX > X_)) return !(Stopped_ = true);

        ClearRaisedFaults();
        // Two half steps against one whole: the difference is some 2^9 - 2 times the local
        // error of the halves, which carry the solution on.
        const Extended HalfStep = Step / 2;
        const Extended MidX = X_ + HalfStep;
        Kutta_->do_step(Derivative, Y_, D_, X_, Whole_, Step);
        Kutta_->do_step(Derivative, Y_, D_, X_, Mid_, HalfStep);
        System(Mid_, MidD_, MidX);
        Kutta_->do_step(Derivative, Mid_, MidD_, MidX, Next_, NextX - MidX);
        for (std::size_t C = 0; C < N; ++C) Error_[C] = (Next_[C] - Whole_[C]) / Extended(255);
        const Extended Ratio = ErrorRatio(Y_, Next_, Error_, Tol_);
        bool Accepted = Ratio <= Extended(1) && !FaultRaised();
        if (Accepted) {
            System(Next_, NextD_, NextX);
            Accepted = !FaultRaised() && AllFinite(NextD_);
        }
        const Extended Factor = StepFactor(Ratio);
        if (!Accepted) {
            H_ = Step * Factor;
            continue;
        }
        X_ = NextX;
        std::swap(Y_, Next_);
        for (std::size_t C = 0; C < N; ++C) Sum_[C] = Sum_[C] + Abs(Error_[C]);
        std::swap(D_, NextD_);
        const Extended Proposed = Step * Factor;
        // After a cut step the length it was cut from still holds, unless the error asks for
        // less.
        if (!Lands || Factor < Extended(1) || Proposed > H_) H_ = Proposed;
    }
    ClearRaisedFaults();
    return true;
}

QUORVANE_EXTENDED_NAMESPACE_END
