#include "SystemSolve.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "SystemPassCode.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// The extended real with every operation checked: an operation that raises a fault flag
// raises its error at once. A faulty pass is done again on it to find its first fault.
struct Checked {
    Extended V;
};
inline Checked Check(Extended V) {
    RaisePendingFault();
    return {V};
}
inline Checked operator+(Checked A, Checked B) {
    return Check(A.V + B.V);
}
inline Checked operator-(Checked A, Checked B) {
    return Check(A.V - B.V);
}
inline Checked operator*(Checked A, Checked B) {
    return Check(A.V * B.V);
}
inline Checked operator*(Checked A, int B) {
    return Check(A.V * B);
}
inline Checked operator/(Checked A, int B) {
    return Check(A.V / B);
}
inline bool operator<(Checked A, Checked B) {
    const bool R = A.V < B.V;
    RaisePendingFault();
    return R;
}
inline bool operator>(Checked A, Checked B) {
    const bool R = A.V > B.V;
    RaisePendingFault();
    return R;
}
inline bool operator>=(Checked A, Checked B) {
    const bool R = A.V >= B.V;
    RaisePendingFault();
    return R;
}
inline Checked Magnitude(Checked A) {
    return {Abs(A.V)};
}
inline Extended Magnitude(Extended A) {
    return Abs(A);
}
inline Extended Plain(Checked A) {
    return A.V;
}
inline Extended Plain(Extended A) {
    return A;
}

inline void Evaluate(const RightHandSides& F, Extended X, const Extended* In, Extended* Out) {
    F.Evaluate(X, In, Out);
}
inline void Evaluate(const RightHandSides& F, Checked X, const Checked* In, Checked* Out) {
    Extended A[MaxComponents], R[MaxComponents];
    const std::size_t N = F.Size();
    for (std::size_t C = 0; C < N; ++C) A[C] = In[C].V;
    F.EvaluateRaising(X.V, A, R);
    for (std::size_t C = 0; C < N; ++C) Out[C] = {R[C]};
}

inline void EvaluateScaled(const RightHandSides& F, Extended X, const Extended* In, Extended H,
                           Extended* Out) {
    F.EvaluateScaled(X, In, H, Out);
}
inline void EvaluateScaled(const RightHandSides& F, Checked X, const Checked* In, Checked H,
                           Checked* Out) {
    Evaluate(F, X, In, Out);
    for (std::size_t C = 0; C < F.Size(); ++C) Out[C] = Out[C] * H;
}

inline bool SameBits(Extended A, Extended B) {
    return std::memcmp(&A, &B, 10) == 0;
}

enum class Outcome { Rejected, Accepted, Fault };

inline bool FaultOf(Extended) {
    return FaultRaised();
}
// Every operation of the checked real has raised its fault already.
inline bool FaultOf(Checked) {
    return false;
}

// N, the number of equations, is a constant of the pass: its loops unroll and the compiler
// keeps more of each component's values in the unit's registers.
template <class Real, std::size_t N>
struct Pass {
    const RightHandSides& F;
    Scheme Method;
    bool ReadsX;
    Real X1, HMin, Eps;

    // Stages 2 and 3 of a Kutta step of length H from B whose first stage is K1, with middle
    // time Tm and end time Te.
    void LaterStages(const Real* B, const Real* K1, Real H, Real Tm, Real Te, Real* K2,
                     Real* K3) const {
        Real A[MaxComponents], D[MaxComponents];
        for (std::size_t C = 0; C < N; ++C) A[C] = K1[C] / 2 + B[C];
        EvaluateScaled(F, Tm, A, H, K2);
        for (std::size_t C = 0; C < N; ++C) D[C] = (B[C] - K1[C]) + K2[C] * 2;
        EvaluateScaled(F, Te, D, H, K3);
    }

    // One pass from State at X with step H: Unit2.cpp's pass for N components. A pass that
    // raised a fault flag changes nothing and says so.
    Outcome operator()(Real* State, Real& X, Real& H, std::uint64_t& Rejected) const {
        const Real x0 = X;
        Real h = H;
        Real f[MaxComponents], k1[MaxComponents], k2[MaxComponents], k3[MaxComponents],
            full[MaxComponents], rise[MaxComponents], half[MaxComponents], two[MaxComponents],
            e[MaxComponents];
        const Real* s = State;  // written only at the end of an accepted pass

        // The positions are computed only where an equation reads them.
        const auto At = [&](auto Position) { return ReadsX ? Position() : x0; };

        Evaluate(F, x0, s, f);
        for (std::size_t C = 0; C < N; ++C) k1[C] = f[C] * h;
        LaterStages(s, k1, h, At([&] { return h / 2 + x0; }), At([&] { return x0 + h; }), k2, k3);
        for (std::size_t C = 0; C < N; ++C) full[C] = ((k2[C] * 4 + k1[C]) + k3[C]) / 6 + s[C];

        // The first half step reuses the full step's first stage: halving is exact.
        h = h / 2;
        for (std::size_t C = 0; C < N; ++C) k1[C] = k1[C] / 2;
        LaterStages(s, k1, h, At([&] { return h / 2 + x0; }), At([&] { return x0 + h; }), k2, k3);
        for (std::size_t C = 0; C < N; ++C) {
            rise[C] = ((k2[C] * 4 + k1[C]) + k3[C]) / 6;
            half[C] = rise[C] + s[C];
        }

        const Real* base = Method == Scheme::FromStart ? s : half;
        Real k1second[MaxComponents];
        bool same = false;
        if (Method == Scheme::FromStart && !ReadsX) {
            // f(x + h, s) is f(x, s) when no equation reads x; and a first stage equal to the
            // first half step's to the bit has the same later stages from the same s, so the
            // same rise.
            for (std::size_t C = 0; C < N; ++C) k1second[C] = f[C] * h;
            same = true;
            for (std::size_t C = 0; C < N && same; ++C)
                same = SameBits(Plain(k1second[C]), Plain(k1[C]));
        } else {
            EvaluateScaled(F, At([&] { return x0 + h; }), base, h, k1second);
        }
        if (same) {
            for (std::size_t C = 0; C < N; ++C) two[C] = rise[C] + half[C];
        } else {
            LaterStages(base, k1second, h, At([&] { return (h * 3) / 2 + x0; }),
                        At([&] { return h * 2 + x0; }), k2, k3);
            for (std::size_t C = 0; C < N; ++C)
                two[C] = ((k2[C] * 4 + k1second[C]) + k3[C]) / 6 + half[C];
        }

        for (std::size_t C = 0; C < N; ++C) e[C] = Magnitude(two[C] - full[C]);
        return Finish(two, e, x0, h, State, X, H, Rejected);
    }

    // The rest of the pass from the two half steps' result and its difference from the full
    // step's: the tolerance, acceptance, the next step. h is the half step.
    Outcome Finish(const Real* two, const Real* e, const Real x0, Real h, Real* State, Real& X,
                   Real& H, std::uint64_t& Rejected) const {
        const Real tol = Eps * h;
        bool within = true;
        for (std::size_t C = 0; C < N; ++C) within = (e[C] < tol) && within;
        if (within || HMin >= h) {
            h = h * 2;
            const Real x = x0 + h;
            const Real tol7 = tol / 7;
            bool small = true;
            for (std::size_t C = 0; C < N; ++C) small = (e[C] < tol7) && small;
            if (small) h = h * 2;
            if (x + h > X1) h = X1 - x;
            if (FaultOf(x)) return Outcome::Fault;
            std::copy(two, two + N, State);
            X = x;
            H = h;
            return Outcome::Accepted;
        }
        if (FaultOf(x0)) return Outcome::Fault;
        H = h;
        ++Rejected;
        return Outcome::Rejected;
    }
};

// The pass with its arithmetic done by the machine code made for the system, the same to the
// bit; a pass the code leaves to C++ is done by the C++ pass.
template <std::size_t N>
Outcome CodedPass(const SystemPassCode& Code, const Pass<Extended, N>& Fast, Extended* State,
                  Extended& X, Extended& H, std::uint64_t& Rejected) {
    Extended Out[2 * MaxComponents];
    const Extended x0 = X, h = H;
    if (!Code.Run(State, x0, h, Out)) return Fast(State, X, H, Rejected);
    return Fast.Finish(Out, Out + MaxComponents, x0, h / 2, State, X, H, Rejected);
}

// What to do about a stall: with no minimum step, the tolerance of a short closing pass
// (the accuracy times its half step) can fall below the rounding noise of the differences.
std::string StallAdvice(Extended HMin) {
    if (HMin > 0) return StalledAdvice;
    return "При мин. шаге 0 допуск короткого последнего шага отрезка (точность, умноженная на "
           "полушаг) падает ниже шума округления, и шаг не принимается. Задайте мин. шаг больше "
           "нуля";
}

template <std::size_t N>
void Solve(const RightHandSides& F, Scheme Method, Extended X0, Extended X1, Extended* State,
           Extended HMin, Extended Eps, PassWatch& Watch, IntervalStats& Stats,
           const SystemObserver& Observer) {
    const bool ReadsX = F.ReadsX();
    const Pass<Extended, N> Fast{F, Method, ReadsX, X1, HMin, Eps};
    const Pass<Checked, N> Careful{F, Method, ReadsX, {X1}, {HMin}, {Eps}};
    const SystemPassCode* const Code = SystemPassCode::For(F, Method);

    Stats = {};
    ClearFaults();
    Extended x = X0;
    Extended h = 0.1L;
    if (x + h > X1) h = X1 - x;
    std::uint64_t nextPoll = UINT64_MAX, still = 0;
    if (Watch.PollEvery != 0 && Watch.Poll)
        nextPoll = (Watch.Passes / Watch.PollEvery + 1) * Watch.PollEvery;
    do {
        const Extended xBefore = x, hBefore = h;
        std::uint64_t rejected = 0;
        const Outcome outcome =
            Code ? CodedPass(*Code, Fast, State, x, h, rejected) : Fast(State, x, h, rejected);
        if (outcome == Outcome::Fault) {
            // Done again from the same start, operation by operation, for its first fault.
            Checked s[MaxComponents], cx{xBefore}, ch{hBefore};
            for (std::size_t C = 0; C < N; ++C) s[C] = {State[C]};
            ClearFaults();
            Careful(s, cx, ch, rejected);
            RaisePendingFault();
            throw EInvalidOp();  // not reached: the same pass faults the same way
        }
        ++Stats.Passes;
        Stats.Rejected += rejected;
        if (outcome == Outcome::Accepted) {
            const Extended step = hBefore;
            if (Stats.Passes - Stats.Rejected == 1) {
                Stats.SmallestStep = Stats.LargestStep = step;
            } else {
                if (step < Stats.SmallestStep) Stats.SmallestStep = step;
                if (step > Stats.LargestStep) Stats.LargestStep = step;
            }
        }

        if (Observer) {
            Observer(x, State);
            ClearFaults();
        }
        ++Watch.Passes;
        still = x == xBefore ? still + 1 : 0;
        if (still >= Watch.StallLimit) throw EStalled(X0, X1, x, StallAdvice(HMin));
        if (Watch.Passes == nextPoll) {
            nextPoll += Watch.PollEvery;
            Watch.Poll(x, h);
            ClearFaults();
        }
    } while (X1 > x);
}

template <std::size_t... Sizes>
void SolveOfSize(std::size_t N, std::index_sequence<Sizes...>, const RightHandSides& F,
                 Scheme Method, Extended X0, Extended X1, Extended* State, Extended HMin,
                 Extended Eps, PassWatch& Watch, IntervalStats& Stats,
                 const SystemObserver& Observer) {
    (void)((N == Sizes + 1 &&
            (Solve<Sizes + 1>(F, Method, X0, X1, State, HMin, Eps, Watch, Stats, Observer),
             true)) ||
           ...);
}

}  // namespace

void SolveSystemInterval(const RightHandSides& F, Scheme Method, Extended X0, Extended X1,
                         Extended* State, Extended HMin, Extended Eps, PassWatch& Watch,
                         IntervalStats& Stats, const SystemObserver& Observer) {
    SolveOfSize(F.Size(), std::make_index_sequence<MaxComponents>{}, F, Method, X0, X1, State, HMin,
                Eps, Watch, Stats, Observer);
}

QUORVANE_EXTENDED_NAMESPACE_END
