#include "Unit2.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "FloatingPointFaults.h"
#include "RunLimits.h"
#include "X87Pass.h"

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
#include "SoftUnpacked.h"
#endif

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Each value is the extended real nearest to the decimal, written as a long double literal so
// that it is never rounded to double precision first.
const SystemState InitialState = {0.2676L, 0.1442L, 0.5591L};

namespace {

// The right-hand sides for any real with the extended real's operations: the extended real
// itself, or the software one taken apart (SoftUnpacked) in the pass.
template <class Real>
[[gnu::always_inline]] inline Real RightY(Real X, Real Y, Real Z, Real W) {
    (void)X;
    Real p = W - 0.5L;
    Real q = p * Y;
    return q - Z;
}

template <class Real>
[[gnu::always_inline]] inline Real RightZ(Real X, Real Y, Real Z, Real W) {
    (void)X;
    Real p = W - 0.5L;
    Real q = p * Z;
    return q + Y;
}

template <class Real>
[[gnu::always_inline]] inline Real RightW(Real X, Real Y, Real Z, Real W) {
    (void)X;
    Real a = Y * Y;
    Real b = Z * Z;
    Real c = a + b;
    Real d = W * W;
    Real e = c + d;
    return W - e;
}

}  // namespace

Extended DerivY(Extended X, Extended Y, Extended Z, Extended W) {
    return RightY(X, Y, Z, W);
}

Extended DerivZ(Extended X, Extended Y, Extended Z, Extended W) {
    return RightZ(X, Y, Z, W);
}

Extended DerivW(Extended X, Extended Y, Extended Z, Extended W) {
    return RightW(X, Y, Z, W);
}

namespace {

// The pass on any real with the extended real's operations: a state and bounds of that real.
template <class Real>
struct Triple {
    Real Y, Z, W;
};
template <class Real>
struct Bounds {
    Real X1, HMin, Eps;
};
template <class Real>
using StateOf = std::conditional_t<std::is_same_v<Real, Extended>, SystemState, Triple<Real>>;
template <class Real>
using BoundsOf = std::conditional_t<std::is_same_v<Real, Extended>, PassBounds, Bounds<Real>>;

// The unit's extended reals are passed through memory, so the stage helpers are forced into
// the pass. The software real's operations are long once inlined: a pass with all its
// right-hand sides in one function takes the compiler minutes, and a call for each set of them
// costs little next to their arithmetic. Within a set the three are inlined (flatten): their
// own calls copied every operand through the stack, about 5 % of the pass.
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
#define QUORVANE_RIGHT_HAND_SIDES [[gnu::always_inline]] inline
#else
#define QUORVANE_RIGHT_HAND_SIDES [[gnu::noinline, gnu::flatten]]
#endif

// The equations do not read the position (DerivY and the others ignore X): every stage is
// evaluated at the pass's own x, and the stages' positions (x + h/2, x + h) are never computed.
// They would change no digit, and on the software real each is an operation of its own.

// All three right-hand sides at one argument state, each times h.
template <class Real>
QUORVANE_RIGHT_HAND_SIDES StateOf<Real> Increment(Real X, const StateOf<Real>& A, Real H) {
    return {RightY(X, A.Y, A.Z, A.W) * H, RightZ(X, A.Y, A.Z, A.W) * H,
            RightW(X, A.Y, A.Z, A.W) * H};
}

// The same at one state for two steps: the full step and the second half step both start from
// the pass's state, so their first stages share the right-hand sides.
template <class Real>
QUORVANE_RIGHT_HAND_SIDES void Increments(Real X, const StateOf<Real>& A, Real H1, Real H2,
                                          StateOf<Real>& K1, StateOf<Real>& K2) {
    const Real y = RightY(X, A.Y, A.Z, A.W), z = RightZ(X, A.Y, A.Z, A.W),
               w = RightW(X, A.Y, A.Z, A.W);
    K1 = {y * H1, z * H1, w * H1};
    K2 = {y * H2, z * H2, w * H2};
}

// Stages 2 and 3 of a Kutta step of length H from B whose first stage is K1.
template <class Real>
[[gnu::always_inline]] inline void LaterStages(Real X, const StateOf<Real>& B,
                                               const StateOf<Real>& K1, Real H, StateOf<Real>& K2,
                                               StateOf<Real>& K3) {
    const StateOf<Real> A = {K1.Y / 2 + B.Y, K1.Z / 2 + B.Z, K1.W / 2 + B.W};
    K2 = Increment<Real>(X, A, H);
    const StateOf<Real> D = {(B.Y - K1.Y) + K2.Y * 2, (B.Z - K1.Z) + K2.Z * 2,
                             (B.W - K1.W) + K2.W * 2};
    K3 = Increment<Real>(X, D, H);
}

// The Kutta weights: ((k2 * 4 + k1) + k3) / 6 + base, the rise before the base.
template <class Real>
[[gnu::always_inline]] inline Real Rise(Real K1, Real K2, Real K3) {
    return ((K2 * 4 + K1) + K3) / 6;
}
template <class Real>
[[gnu::always_inline]] inline Real Combine(Real K1, Real K2, Real K3, Real Base) {
    return Rise(K1, K2, K3) + Base;
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
[[gnu::always_inline]] inline bool SameBits(const Triple<SoftUnpacked>& A,
                                            const Triple<SoftUnpacked>& B) {
    const auto Same = [](SoftUnpacked U, SoftUnpacked V) {
        return U.Significand == V.Significand && U.Exponent == V.Exponent && U.Sign == V.Sign;
    };
    return Same(A.Y, B.Y) && Same(A.Z, B.Z) && Same(A.W, B.W);
}
#endif

template <class Real>
[[gnu::always_inline]] inline StateOf<Real> KuttaStep(Real X, const StateOf<Real>& B,
                                                      const StateOf<Real>& K1, Real H) {
    StateOf<Real> K2, K3;
    LaterStages<Real>(X, B, K1, H, K2, K3);
    return {Combine(K1.Y, K2.Y, K3.Y, B.Y), Combine(K1.Z, K2.Z, K3.Z, B.Z),
            Combine(K1.W, K2.W, K3.W, B.W)};
}

// One pass from State at X with step H (X87Pass.h). Faults are found by value: with every
// exception masked, an overflow or invalid operation leaves an infinity or a NaN, and every
// value a pass computes flows into the differences or the tolerance (there is no division by
// anything but constants to turn it finite again).
template <class Real>
[[gnu::always_inline]] inline PassOutcome Pass(StateOf<Real>& State, Real& X, Real& H,
                                               const BoundsOf<Real>& B) {
    const Real x0 = X;
    Real h = H;
    const StateOf<Real> s = State;

    // The second half step takes its stages from s too, with half the step; only its final
    // sum builds on the first half step.
    StateOf<Real> k1, k1second;
    Increments<Real>(x0, s, h, h / 2, k1, k1second);
    const StateOf<Real> full = KuttaStep<Real>(x0, s, k1, h);

    // The first half step reuses the full step's first stage: halving is exact.
    h = h / 2;
    k1 = {k1.Y / 2, k1.Z / 2, k1.W / 2};
    StateOf<Real> k2, k3;
    LaterStages<Real>(x0, s, k1, h, k2, k3);
    const StateOf<Real> rise = {Rise(k1.Y, k2.Y, k3.Y), Rise(k1.Z, k2.Z, k3.Z),
                                Rise(k1.W, k2.W, k3.W)};
    const StateOf<Real> half = {rise.Y + s.Y, rise.Z + s.Z, rise.W + s.W};

    // Only the unpacked real's pass asks; the packed one keeps every stage as written.
    bool same = false;
    if constexpr (!std::is_same_v<Real, Extended>) same = SameBits(k1second, k1);
    StateOf<Real> two;
    if (same) {
        // The unpacked real's pass: a first stage equal to the first half step's to the bit
        // (h/2 times a right-hand side is the product with h halved, unless it is denormal,
        // which the unpacked real does not hold) has the same later stages from the same s,
        // and so the same rise.
        two = {rise.Y + half.Y, rise.Z + half.Z, rise.W + half.W};
    } else {
        k1 = k1second;
        LaterStages<Real>(x0, s, k1, h, k2, k3);
        two = {Combine(k1.Y, k2.Y, k3.Y, half.Y), Combine(k1.Z, k2.Z, k3.Z, half.Z),
               Combine(k1.W, k2.W, k3.W, half.W)};
    }

    const Real tol = B.Eps * h;
    const Real eY = Abs(two.Y - full.Y);
    const Real eZ = Abs(two.Z - full.Z);
    const Real eW = Abs(two.W - full.W);

    // Nothing of a faulty pass may reach the state or the observer.
    if (!(IsFinite(eY) && IsFinite(eZ) && IsFinite(eW) && IsFinite(tol))) return PassOutcome::Fault;

    if ((eY < tol && eZ < tol && eW < tol) || B.HMin >= h) {
        State = two;
        h = h * 2;
        Real x = x0 + h;
        const Real tol7 = tol / 7;
        if (eY < tol7 && eZ < tol7 && eW < tol7) h = h * 2;
        if (x + h > B.X1) h = B.X1 - x;
        if (!(IsFinite(x) && IsFinite(h))) return PassOutcome::Fault;
        X = x;
        H = h;
        return PassOutcome::Accepted;
    }
    H = h;
    return PassOutcome::Rejected;
}

// The sticky flags say which fault it was.
[[noreturn]] void RaiseFaultOfPass() {
    RaisePendingFault();
    throw EInvalidOp();  // no flag: a NaN came in with the arguments
}

template <bool Watched>
void Integrate(Extended X0, Extended X1, SystemState& State, Extended HMin, Extended Eps,
               PassWatch* Watch, const StepObserver& Observer) {
    // The flags classify this call's faults only; whatever earlier work left must not count.
    ClearFaults();
    Extended x = X0;
    Extended h = 0.1L;
    const PassBounds bounds = {X1, HMin, Eps};
    // The poll and the stall stop are the typed path's too (IntervalWatch, RunLimits.h).
    std::optional<IntervalWatch> watch;
    if constexpr (Watched) watch.emplace(*Watch, X0, X1);
    do {
        [[maybe_unused]] const Extended xBefore = x;
#if QUORVANE_HAVE_X87_PASS
        const PassOutcome outcome = X87Pass(State, x, h, bounds);
#elif QUORVANE_EXTENDED_IS_LONG_DOUBLE
        const PassOutcome outcome = Pass<Extended>(State, x, h, bounds);
#else
        const PassOutcome outcome = UnpackedPass(State, x, h, bounds);
#endif
        if (outcome == PassOutcome::Fault) RaiseFaultOfPass();

        if (Observer) Observer(x, State);
        if constexpr (Watched) watch->Passed(xBefore, x, h);
    } while (X1 > x);
}

}  // namespace

// One copy of it, also where the unpacked pass hands a pass on.
[[gnu::noinline]] PassOutcome ReferencePass(SystemState& State, Extended& X, Extended& H,
                                            const PassBounds& B) {
    return Pass<Extended>(State, X, H, B);
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// Every value of the pass is unpacked once, and packed once at the end.
PassOutcome UnpackedPass(SystemState& State, Extended& X, Extended& H, const PassBounds& B) {
    Triple<SoftUnpacked> s = {State.Y, State.Z, State.W};
    SoftUnpacked x = X, h = H;
    const Bounds<SoftUnpacked> b = {B.X1, B.HMin, B.Eps};
    SoftUnpackedUndecided = false;
    const PassOutcome outcome = Pass<SoftUnpacked>(s, x, h, b);
    SystemState packed;
    Extended px, ph;
    if (outcome != PassOutcome::Fault && !SoftUnpackedUndecided && s.Y.Pack(packed.Y) &&
        s.Z.Pack(packed.Z) && s.W.Pack(packed.W) && x.Pack(px) && h.Pack(ph)) {
        State = packed;
        X = px;
        H = ph;
        return outcome;
    }
    // A value left the normal numbers: the packed real has the denormals, the special values
    // and the fault flags.
    SoftUnpackedUndecided = true;
    return ReferencePass(State, X, H, B);
}
#endif

void SolveInterval(Extended X0, Extended X1, SystemState& State, Extended HMin, Extended Eps,
                   const StepObserver& Observer) {
    Integrate<false>(X0, X1, State, HMin, Eps, nullptr, Observer);
}

void SolveInterval(Extended X0, Extended X1, SystemState& State, Extended HMin, Extended Eps,
                   PassWatch& Watch, const StepObserver& Observer) {
    Integrate<true>(X0, X1, State, HMin, Eps, &Watch, Observer);
}

QUORVANE_EXTENDED_NAMESPACE_END
