#include "SystemSolve.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "SystemFault.h"
#include "SystemPass.h"
#include "SystemPassCode.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

static_assert(PassComponents == MaxComponents);

namespace {

// A fault of the integrator's own arithmetic, with the component whose values it arose in.
struct ArithmeticFault {
    FaultKind Kind;
    std::size_t Component;
};

// The extended real with every operation checked: an operation that raises a fault flag
// raises its fault at once, naming the component its operands belong to. A faulty pass is done
// again on it to find its first fault.
struct Checked {
    Extended V;
    std::size_t C = NoEquation;
};
inline void RaiseOf(std::size_t C) {
    if (!FaultRaised()) return;
    try {
        RaisePendingFault();
    } catch (const EMathError& E) {
        throw ArithmeticFault{FaultKindOf(E), C};
    }
}
inline std::size_t Of(Checked A, Checked B) {
    return A.C != NoEquation ? A.C : B.C;
}
inline Checked Check(Extended V, std::size_t C) {
    RaiseOf(C);
    return {V, C};
}
inline Checked operator+(Checked A, Checked B) {
    return Check(A.V + B.V, Of(A, B));
}
inline Checked operator-(Checked A, Checked B) {
    return Check(A.V - B.V, Of(A, B));
}
inline Checked operator*(Checked A, Checked B) {
    return Check(A.V * B.V, Of(A, B));
}
inline Checked operator*(Checked A, int B) {
    return Check(A.V * B, A.C);
}
inline Checked operator/(Checked A, int B) {
    return Check(A.V / B, A.C);
}
inline bool operator<(Checked A, Checked B) {
    const bool R = A.V < B.V;
    RaiseOf(Of(A, B));
    return R;
}
inline bool operator>(Checked A, Checked B) {
    const bool R = A.V > B.V;
    RaiseOf(Of(A, B));
    return R;
}
inline bool operator>=(Checked A, Checked B) {
    const bool R = A.V >= B.V;
    RaiseOf(Of(A, B));
    return R;
}
inline Checked Magnitude(Checked A) {
    return {Abs(A.V), A.C};
}
// Every operation of the checked real has raised its fault already.
inline bool FaultOf(Checked) {
    return false;
}
inline void Evaluate(const RightHandSides& F, Checked X, const Checked* In, Checked* Out,
                     std::size_t N) {
    Extended A[MaxComponents], R[MaxComponents];
    for (std::size_t C = 0; C < N; ++C) A[C] = In[C].V;
    F.EvaluateFindingFault(X.V, A, R);
    for (std::size_t C = 0; C < N; ++C) Out[C] = {R[C], C};
}
inline void EvaluateScaled(const RightHandSides& F, Checked X, const Checked* In, Checked H,
                           Checked* Out, std::size_t N) {
    Evaluate(F, X, In, Out, N);
    for (std::size_t C = 0; C < N; ++C) Out[C] = Out[C] * H;
}
inline bool SameFirstStage(const Checked* A, const Checked* B, std::size_t N) {
    for (std::size_t C = 0; C < N; ++C)
        if (std::memcmp(&A[C].V, &B[C].V, 10) != 0) return false;
    return true;
}

// The pass with its arithmetic done by the machine code made for the system, the same to the
// bit; a pass the code leaves to C++ is done by the C++ pass.
template <std::size_t N>
Outcome CodedPass(const SystemPassCode& Code, const SystemPass<Extended, N>& Fast, Extended* State,
                  Extended& X, Extended& H, Extended X1, Extended HMin, Extended Eps,
                  std::uint64_t& Rejected) {
    Extended Out[2 * MaxComponents];
    const Extended x0 = X, h = H;
    if (!Code.Run(State, x0, h, Out)) return Fast(State, X, H, X1, HMin, Eps, Rejected);
    return Fast.Finish(Out, Out + MaxComponents, x0, h / 2, X1, HMin, Eps, State, X, H, Rejected);
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The pass's arithmetic on the software real taken apart (SoftUnpacked.h), unpacked once at
// its start and packed once at its end, as the fixed system's pass does (Unit2.cpp); the
// decisions on the packed results. A pass with an out value or a marked comparison is done
// again by the packed pass, the fault flags first put back as they were, so that the results
// and the flags are always the packed pass's.
template <std::size_t N>
bool UnpackedPass(const SystemPass<SoftUnpacked, N>& Taken, const SystemPass<Extended, N>& Fast,
                  Extended* State, Extended& X, Extended& H, Extended X1, Extended HMin,
                  Extended Eps, std::uint64_t& Rejected, Outcome& Result) {
    SoftUnpacked s[MaxComponents], two[MaxComponents], e[MaxComponents];
    const SoftUnpacked x0 = X, h = H;
    if (!(x0.In() && h.In() && UnpackAll(State, N, s))) return false;
    const unsigned flags = SoftFaultFlags;
    SoftUnpackedUndecided = false;
    Taken.Arithmetic(s, x0, h, two, e);
    Extended packed[2 * MaxComponents];
    bool in = !SoftUnpackedUndecided;
    for (std::size_t C = 0; C < N; ++C)
        in = two[C].Pack(packed[C]) && e[C].Pack(packed[MaxComponents + C]) && in;
    if (!in) {
        SoftFaultFlags = flags;
        return false;
    }
    Result =
        Fast.Finish(packed, packed + MaxComponents, X, H / 2, X1, HMin, Eps, State, X, H, Rejected);
    return true;
}

// After a pass the unpacked real could not do (a zero or a denormal in the state, say, which
// may stay), this many are done by the packed pass before it is tried again.
constexpr int PackedAfterOut = 16;
#endif

// What to do about a stall: with no minimum step, the tolerance of a short closing pass
// (the accuracy times its half step) can fall below the rounding noise of the differences.
const char* StallAdvice(Extended HMin) {
    if (HMin > 0) return StalledAdvice;
    return "При мин. шаге 0 допуск короткого последнего шага отрезка (точность, умноженная на "
           "полушаг) падает ниже шума округления, и шаг не принимается. Задайте мин. шаг больше "
           "нуля";
}

// The faulty pass from x0 with the step h done again, operation by operation, for its first
// fault.
template <std::size_t N>
[[noreturn]] void FindFault(const SystemPass<Checked, N>& Careful, const Extended* State,
                            Extended x0, Extended h, Extended X1, Extended HMin, Extended Eps) {
    Checked s[MaxComponents], cx{x0}, ch{h};
    for (std::size_t C = 0; C < N; ++C) s[C] = {State[C], C};
    ClearFaults();
    std::uint64_t rejected = 0;
    try {
        Careful(s, cx, ch, {X1}, {HMin}, {Eps}, rejected);
    } catch (const ArithmeticFault& Fault) {
        ClearFaults();
        throw ESystemFault(Fault.Kind, x0, Fault.Component);
    }
    // Not reached: the same pass faults the same way (a NaN that came in raises no flag).
    ClearFaults();
    throw ESystemFault(FaultKind::InvalidOperation, x0, NoEquation);
}

template <std::size_t N>
void Solve(const CompiledSystem& F, const SolveSettings& S, Extended X0, Extended X1,
           Extended* State, PassWatch& Watch, IntervalStats& Stats, const StepSink& OnStep) {
    const bool ReadsX = F.ReadsX();
    const SystemPass<Extended, N> Fast{F, S.Method, ReadsX};
    const SystemPass<Checked, N> Careful{F, S.Method, ReadsX};
    const SystemPassCode* const Code = F.PassCode(S.Method);
    const Extended Eps = S.Eps;
    // A stretched step (from-half) is at most 2^-20 longer than the step the minimum step let
    // through: it is let through too, so that fixed steps (eps 0) stay fixed to the end.
    const Extended HMin = S.Method == Scheme::FromHalf ? S.HMin + S.HMin / StretchDivisor : S.HMin;
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // The sides themselves: on the software real the compiled system has no machine code and
    // only forwards the unpacked evaluation, a call more in each stage.
    const SystemPass<SoftUnpacked, N> Taken{F.Sides(), S.Method, ReadsX};
    int packedPasses = 0;
    const auto Pass = [&](Extended& x, Extended& h, std::uint64_t& rejected) {
        Outcome outcome = Outcome::Fault;
        if (packedPasses > 0) {
            --packedPasses;
        } else if (UnpackedPass(Taken, Fast, State, x, h, X1, HMin, Eps, rejected, outcome)) {
            return outcome;
        } else {
            packedPasses = PackedAfterOut;
        }
        return Fast(State, x, h, X1, HMin, Eps, rejected);
    };
#else
    const auto Pass = [&](Extended& x, Extended& h, std::uint64_t& rejected) {
        return Fast(State, x, h, X1, HMin, Eps, rejected);
    };
#endif

    Stats = {};
    ClearFaults();
    Extended x = X0;
    Extended h = 0.1L;
    if (x + h > X1) {
        h = X1 - x;
    } else if (S.Method == Scheme::FromHalf && (X1 - x) - h < h / StretchDivisor) {
        h = X1 - x;  // an interval a few units in the last place longer than the first step
    }
    IntervalWatch Watched(Watch, X0, X1, StallAdvice(S.HMin));
    Extended lastStep = 0;
    std::uint64_t accepted = 0;
    do {
        const Extended xBefore = x, hBefore = h;
        std::uint64_t rejected = 0;
        const Outcome outcome = Code ? CodedPass(*Code, Fast, State, x, h, X1, HMin, Eps, rejected)
                                     : Pass(x, h, rejected);
        if (outcome == Outcome::Fault) FindFault(Careful, State, xBefore, hBefore, X1, HMin, Eps);
        ++Stats.Passes;
        Stats.Rejected += rejected;
        if (outcome != Outcome::Rejected) {
            // The smallest and largest steps leave out the closing pass, which is the last
            // accepted one: the step before it is taken in once another pass follows.
            if (accepted == 1) {
                Stats.SmallestStep = Stats.LargestStep = lastStep;
            } else if (accepted > 1) {
                if (lastStep < Stats.SmallestStep) Stats.SmallestStep = lastStep;
                if (lastStep > Stats.LargestStep) Stats.LargestStep = lastStep;
            }
            lastStep = hBefore;
            ++accepted;
            const bool atMinimum = outcome == Outcome::AcceptedAtMinimumStep;
            if (atMinimum) ++Stats.AtMinimumStep;
            if (OnStep) {
                OnStep(PassRecord{x, State, hBefore, atMinimum});
                // Clearing costs more than looking (the unit's whole environment).
                if (FaultRaised()) ClearFaults();
            }
        }
        if (Watched.Passed(xBefore, x, h)) ClearFaults();
    } while (X1 > x);
    Stats.ClosingStep = lastStep;
    if (accepted == 1) Stats.SmallestStep = Stats.LargestStep = lastStep;
}

template <std::size_t... Sizes>
void SolveOfSize(std::size_t N, std::index_sequence<Sizes...>, const CompiledSystem& F,
                 const SolveSettings& S, Extended X0, Extended X1, Extended* State,
                 PassWatch& Watch, IntervalStats& Stats, const StepSink& OnStep) {
    (void)((N == Sizes + 1 &&
            (Solve<Sizes + 1>(F, S, X0, X1, State, Watch, Stats, OnStep), true)) ||
           ...);
}

}  // namespace

void SolveSystemInterval(const CompiledSystem& F, const SolveSettings& Settings, Extended X0,
                         Extended X1, Extended* State, PassWatch& Watch, IntervalStats& Stats,
                         const StepSink& OnStep) {
    SolveOfSize(F.Size(), std::make_index_sequence<MaxComponents>{}, F, Settings, X0, X1, State,
                Watch, Stats, OnStep);
}

QUORVANE_EXTENDED_NAMESPACE_END
