#include "SystemPassCode.h"

#include <utility>

#include "SystemPass.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// What a recording of a pass writes into, and whether it could.
struct Recorder {
    Recipe Code;
    bool Failed = false;
};

// A real that computes nothing: each operation on it writes that operation into the recipe and
// names its result. The generic pass run on it writes the pass as it would compute it.
struct Recorded {
    Recorder* R;
    Recipe::Value V;
};
inline Recorded operator+(Recorded A, Recorded B) {
    return {A.R, A.R->Code.Add(A.V, B.V)};
}
inline Recorded operator-(Recorded A, Recorded B) {
    return {A.R, A.R->Code.Subtract(A.V, B.V)};
}
inline Recorded operator*(Recorded A, Recorded B) {
    return {A.R, A.R->Code.Multiply(A.V, B.V)};
}
inline Recorded operator*(Recorded A, int B) {
    return {A.R, A.R->Code.Multiply(A.V, A.R->Code.Constant(Extended(B)))};
}
inline Recorded operator/(Recorded A, int B) {
    return {A.R, A.R->Code.Divide(A.V, A.R->Code.Constant(Extended(B)))};
}
inline Recorded Magnitude(Recorded A) {
    return {A.R, A.R->Code.Magnitude(A.V)};
}
inline void Evaluate(const RightHandSides& F, Recorded X, const Recorded* In, Recorded* Out,
                     std::size_t N) {
    Recorder& R = *X.R;
    Recipe::Value S[PassComponents], V[PassComponents] = {};
    for (std::size_t C = 0; C < N; ++C) S[C] = In[C].V;
    if (!R.Failed)
        R.Failed = !F.WriteEvaluation(R.Code, X.V, S, V) || R.Code.Size() > MaxRecipeOperations;
    for (std::size_t C = 0; C < N; ++C) Out[C] = {&R, V[C]};
}
inline void EvaluateScaled(const RightHandSides& F, Recorded X, const Recorded* In, Recorded H,
                           Recorded* Out, std::size_t N) {
    Evaluate(F, X, In, Out, N);
    for (std::size_t C = 0; C < N; ++C) Out[C] = Out[C] * H;
}
// The second half step's first stage f(x, s) * h/2 is the first half step's to the bit but
// where a product is subnormal or not finite: then the same later stages from the same s give
// the same rise. The guard leaves any other pass to the C++ pass; its sum of magnitudes is zero
// exactly when every difference is. The code goes on as if they were the same.
inline bool SameFirstStage(const Recorded* A, const Recorded* B, std::size_t N) {
    Recipe& Code = A[0].R->Code;
    Recipe::Value q = 0;
    for (std::size_t C = 0; C < N; ++C) {
        const Recipe::Value d = Code.Magnitude(Code.Subtract(A[C].V, B[C].V));
        q = C == 0 ? d : Code.Add(q, d);
    }
    Code.ZeroGuard(q);
    return true;
}

template <std::size_t N>
bool Write(Recorder& R, const RightHandSides& F, Scheme Method) {
    const SystemPass<Recorded, N> Pass{F, Method, F.ReadsX()};
    Recorded s[PassComponents], two[PassComponents], e[PassComponents];
    for (std::size_t C = 0; C < N; ++C) s[C] = {&R, R.Code.State(static_cast<std::uint32_t>(C))};
    Pass.Arithmetic(s, {&R, R.Code.Scalar(0)}, {&R, R.Code.Scalar(1)}, two, e);
    if (R.Failed) return false;
    for (std::size_t C = 0; C < N; ++C) {
        R.Code.Store(two[C].V, static_cast<std::uint32_t>(C));
        R.Code.Store(e[C].V, static_cast<std::uint32_t>(PassComponents + C));
    }
    return true;
}

template <std::size_t... Sizes>
bool WriteOfSize(std::size_t N, std::index_sequence<Sizes...>, Recorder& R, const RightHandSides& F,
                 Scheme Method) {
    bool Written = false;
    (void)((N == Sizes + 1 && (Written = Write<Sizes + 1>(R, F, Method), true)) || ...);
    return Written;
}

}  // namespace

std::shared_ptr<const SystemPassCode> SystemPassCode::Make(const RightHandSides& F, Scheme Method) {
    if (!QUORVANE_HAVE_X87_CODE || F.Size() == 0 || F.Size() > PassComponents) return nullptr;
    // The pass evaluates the right-hand sides eight times.
    const std::size_t Bound = F.WrittenOperationsAtMost();
    if (Bound != 0 && 8 * Bound > MaxRecipeOperations) return nullptr;
    Recorder R;
    if (!WriteOfSize(F.Size(), std::make_index_sequence<PassComponents>{}, R, F, Method))
        return nullptr;
    auto Code = std::make_shared<SystemPassCode>();
    Code->Code_ = X87Code::Write(R.Code);
    Code->MayStop_ = Method == Scheme::FromStart && !F.ReadsX();
    if (!Code->Code_) return nullptr;
    return Code;
}

bool SystemPassCode::Run(const Extended* State, Extended X, Extended H, Extended* Out) const {
    const Extended Scalars[2] = {X, H};
    const std::uint16_t Before = MayStop_ ? X87Status() : 0;
    if (Code_->Run(State, Scalars, Out)) return true;
    // Flags raised before the guard stopped the code would make Finish see a fault in the C++ pass
    // that follows, so the earlier status is put back.
    RestoreX87Status(Before);
    return false;
}

QUORVANE_EXTENDED_NAMESPACE_END
