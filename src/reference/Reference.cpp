#include "Reference.h"

#include <limits>
#include <utility>

#include <boost/numeric/odeint/stepper/runge_kutta_fehlberg78.hpp>

#include "FloatingPointFaults.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using State = std::vector<Extended>;
// The extended real as value and time type, so that every stage is the same sum of the same
// rounded products on every platform. Its steps are controlled by step doubling, not by its
// embedded 7th-order estimate: that one compares stages at the nodes 0 and 1 only and is
// exactly zero for a right-hand side in x alone (a quadrature), which it would then pass
// unchecked in one step, tight and loose run alike. The doubling costs the same evaluations
// per unit of x here (the steps are longer, as the 8th-order error itself is controlled).
using Stepper = boost::numeric::odeint::runge_kutta_fehlberg78<State, Extended, State, Extended>;

// Both runs control each component's local error against Tol + Tol * |y|, the tight run with
// 10^-Digits, the loose one with a tolerance a hundred times wider. Where their steps differ,
// the loose run's global error (which grows about as the tolerance to the power 8/9) is some 50
// times the tight run's and stays above the tight run's accumulated rounding, so
// |tight - loose| is the loose run's error and bounds the tight one's. But both runs may take
// the same steps, where the output points lie closer than either run's step (a smooth solution
// with a point every unit of x, each interval taken in one step): then they agree to the last
// bits whatever their error. So the spread adds twice the sum of the tight run's local error
// estimates, the error it would have if none of them were damped or amplified. The tests hold
// the spread against the true error of the tight run.
Extended PowerOfTen(int Digits) {  // exact up to 10^27
    Extended P = 1;
    for (int I = 0; I < Digits; ++I) P = P * Extended(10);
    return P;
}
Extended Tolerance(int Digits) {
    return Extended(1) / PowerOfTen(Digits);  // the nearest extended real to 10^-Digits
}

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
Extended StepFactor(const FactorTable& Table, Extended Ratio) {
    const Extended Target = Extended(Aim);
    for (int I = 0; I < FactorCount - 1; ++I)
        if (Ratio * Table.NinthPower[I] <= Target) return Table.Factor[I];
    return Table.Factor[FactorCount - 1];
}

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

// One run at tolerance Tol: the state at each point reached, in Out, and in Estimates (when
// given) the sum of the magnitudes of its local error estimates so far.
void Integrate(const RightHandSides& F, Extended X0, const State& Y0,
               const std::vector<Extended>& Points, Extended Tol, std::size_t Budget,
               const std::function<void()>& Poll, std::vector<State>& Out,
               std::vector<State>* Estimates) {
    static const FactorTable Table;
    const std::size_t N = Y0.size();
    auto System = [&F](const State& Y, State& D, Extended X) { F.Evaluate(X, Y.data(), D.data()); };
    Stepper Kutta;
    State Y = Y0, Next(N), Error(N), D(N), NextD(N), Whole(N), Mid(N), MidD(N), Sum(N);
    Extended X = X0;
    ClearFaults();
    System(Y, D, X);
    if (FaultRaised() || !AllFinite(D)) return;

    Extended H = Points.front() - X0;
    std::size_t Trials = 0;
    for (const Extended Target : Points) {
        if (!(Target > X)) return;
        while (X < Target) {
            if (Trials == Budget) return;
            if (Poll && Trials % PollEvery == 0) Poll();
            ++Trials;
            // A step that would reach or pass the point is cut to land on it exactly.
            const bool Lands = !(X + H < Target);
            const Extended Step = Lands ? Target - X : H;
            const Extended NextX = Lands ? Target : X + Step;
            if (!(NextX > X)) return;  // the step is lost below the spacing of x

            ClearFaults();
            // Two half steps against one whole: the difference is some 2^9 - 2 times the local
            // error of the halves, which carry the solution on.
            const Extended HalfStep = Step / 2;
            const Extended MidX = X + HalfStep;
            Kutta.do_step(System, Y, D, X, Whole, Step);
            Kutta.do_step(System, Y, D, X, Mid, HalfStep);
            System(Mid, MidD, MidX);
            Kutta.do_step(System, Mid, MidD, MidX, Next, NextX - MidX);
            for (std::size_t C = 0; C < N; ++C) Error[C] = (Next[C] - Whole[C]) / Extended(255);
            const Extended Ratio = ErrorRatio(Y, Next, Error, Tol);
            bool Accepted = Ratio <= Extended(1) && !FaultRaised();
            if (Accepted) {
                System(Next, NextD, NextX);
                Accepted = !FaultRaised() && AllFinite(NextD);
            }
            const Extended Factor = StepFactor(Table, Ratio);
            if (!Accepted) {
                H = Step * Factor;
                continue;
            }
            X = NextX;
            std::swap(Y, Next);
            for (std::size_t C = 0; C < N; ++C) Sum[C] = Sum[C] + Abs(Error[C]);
            std::swap(D, NextD);
            const Extended Proposed = Step * Factor;
            // After a cut step the length it was cut from still holds, unless the error asks
            // for less.
            if (!Lands || Factor < Extended(1) || Proposed > H) H = Proposed;
        }
        Out.push_back(Y);
        if (Estimates) Estimates->push_back(Sum);
    }
}

}  // namespace

ReferenceSolution SolveReference(const RightHandSides& F, Extended X0,
                                 const std::vector<Extended>& Y0,
                                 const std::vector<Extended>& Points,
                                 const std::function<void()>& Poll, std::size_t StepBudget,
                                 int ToleranceDigits) {
    ReferenceSolution Result;
    if (Points.empty() || Y0.size() != F.Size() || !IsFinite(X0) || !AllFinite(Y0)) return Result;
    if (ToleranceDigits < 3) ToleranceDigits = 3;
    if (ToleranceDigits > 27) ToleranceDigits = 27;
    std::vector<State> Tight, Loose, TightEstimates;
    Integrate(F, X0, Y0, Points, Tolerance(ToleranceDigits), StepBudget, Poll, Tight,
              &TightEstimates);
    Integrate(F, X0, Y0, Points, Tolerance(ToleranceDigits - 2), StepBudget, Poll, Loose, nullptr);
    ClearFaults();
    Result.Reached = Tight.size() < Loose.size() ? Tight.size() : Loose.size();
    Tight.resize(Result.Reached);
    for (std::size_t K = 0; K < Result.Reached; ++K) {
        State Spread(Y0.size());
        for (std::size_t C = 0; C < Spread.size(); ++C)
            Spread[C] = Abs(Tight[K][C] - Loose[K][C]) + TightEstimates[K][C] * Extended(2);
        Result.Spread.push_back(std::move(Spread));
    }
    Result.Values = std::move(Tight);
    return Result;
}

QUORVANE_EXTENDED_NAMESPACE_END
