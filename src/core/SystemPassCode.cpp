/*
 * Turns one pass of the integrator into machine code for a given system and scheme, then runs it.
 * The pass is first written as a recipe of operations on value handles; the code made from it, or
 * the failure to make any, is remembered with the right-hand sides. Running it only computes
 * values, from which the caller decides on acceptance. The order and grouping of operations must
 * stay those of the pass in SystemSolve.cpp, since a regrouped sum can round differently.
 */
#include "SystemPassCode.h"

#include <vector>

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using Value = Recipe::Value;
using Values = std::vector<Value>;

// The pass of SystemSolve.cpp, written as the C++ there writes each operation.
class PassRecipe {
public:
    PassRecipe(const RightHandSides& F, Scheme Method)
        : F_(F), N_(F.Size()), ReadsX_(F.ReadsX()), Method_(Method) {}

    // The loops over C run while the recipe is being written, so each component gets operations of
    // its own. False means that an evaluation could not be written or left the recipe longer than
    // MaxRecipeOperations; For then makes no code from it.
    bool Write() {
        Values s(N_);
        for (std::size_t C = 0; C < N_; ++C) s[C] = R_.State(static_cast<std::uint32_t>(C));
        const Value x0 = R_.Scalar(0), h = R_.Scalar(1);
        const Value Two = R_.Constant(Extended(2)), Three = R_.Constant(Extended(3)),
                    Four = R_.Constant(Extended(4)), Six = R_.Constant(Extended(6));

        Values f, k1(N_), k2, k3, full(N_), rise(N_), half(N_), two(N_);
        if (!Evaluate(x0, s, f)) return false;
        for (std::size_t C = 0; C < N_; ++C) k1[C] = R_.Multiply(f[C], h);
        if (!LaterStages(s, k1, h, At([&] { return R_.Add(R_.Divide(h, Two), x0); }, x0),
                         At([&] { return R_.Add(x0, h); }, x0), k2, k3))
            return false;
        for (std::size_t C = 0; C < N_; ++C)
            full[C] = R_.Add(R_.Divide(R_.Add(R_.Add(R_.Multiply(k2[C], Four), k1[C]), k3[C]), Six),
                             s[C]);

        const Value hh = R_.Divide(h, Two);
        Values k1h(N_);
        for (std::size_t C = 0; C < N_; ++C) k1h[C] = R_.Divide(k1[C], Two);
        if (!LaterStages(s, k1h, hh, At([&] { return R_.Add(R_.Divide(hh, Two), x0); }, x0),
                         At([&] { return R_.Add(x0, hh); }, x0), k2, k3))
            return false;
        // The rise is kept apart from its sum with s because the guarded branch adds it a second
        // time: with s = 1 and rise = 0.25, half is 1.25 and two is 1.5.
        for (std::size_t C = 0; C < N_; ++C) {
            rise[C] = R_.Divide(R_.Add(R_.Add(R_.Multiply(k2[C], Four), k1h[C]), k3[C]), Six);
            half[C] = R_.Add(rise[C], s[C]);
        }

        if (Method_ == Scheme::FromStart && !ReadsX_) {
            // The second half step's first stage f(x, s) * h/2 is the first half step's to the
            // bit but where a product is subnormal or not finite: then the same later stages
            // from the same s give the same rise. The guard leaves any other pass to the C++
            // pass; its sum of magnitudes is zero exactly when every difference is.
            Value q = 0;
            for (std::size_t C = 0; C < N_; ++C) {
                const Value d = R_.Magnitude(R_.Subtract(R_.Multiply(f[C], hh), k1h[C]));
                q = C == 0 ? d : R_.Add(q, d);
            }
            R_.ZeroGuard(q);
            for (std::size_t C = 0; C < N_; ++C) two[C] = R_.Add(rise[C], half[C]);
        } else {
            const Values& base = Method_ == Scheme::FromStart ? s : half;
            Values k1second;
            if (!Evaluate(At([&] { return R_.Add(x0, hh); }, x0), base, k1second)) return false;
            for (std::size_t C = 0; C < N_; ++C) k1second[C] = R_.Multiply(k1second[C], hh);
            // Middle and end of the second half step, counted from x0: with h = 0.1 and hh = 0.05
            // they lie 0.075 and 0.1 past it.
            const Value Tm =
                At([&] { return R_.Add(R_.Divide(R_.Multiply(hh, Three), Two), x0); }, x0);
            const Value Te = At([&] { return R_.Add(R_.Multiply(hh, Two), x0); }, x0);
            if (!LaterStages(base, k1second, hh, Tm, Te, k2, k3)) return false;
            for (std::size_t C = 0; C < N_; ++C)
                two[C] = R_.Add(
                    R_.Divide(R_.Add(R_.Add(R_.Multiply(k2[C], Four), k1second[C]), k3[C]), Six),
                    half[C]);
        }
        // Differences start at MaxComponents whatever N is: 3 equations fill slots 0 to 2 and 9 to
        // 11. CodedPass relies on this layout when it hands both parts to Finish.
        for (std::size_t C = 0; C < N_; ++C) {
            R_.Store(two[C], static_cast<std::uint32_t>(C));
            R_.Store(R_.Magnitude(R_.Subtract(two[C], full[C])),
                     static_cast<std::uint32_t>(MaxComponents + C));
        }
        return true;
    }

    const Recipe& Written() const { return R_; }

private:
    // Takes the position as a callable so that its operations enter the recipe only when an
    // equation reads x.
    template <class Position>
    Value At(Position P, Value x0) {
        return ReadsX_ ? P() : x0;
    }

    bool Evaluate(Value X, const Values& State, Values& Out) {
        Out.assign(N_, 0);
        return F_.WriteEvaluation(R_, X, State.data(), Out.data()) &&
               R_.Size() <= MaxRecipeOperations;
    }

    // Stages 2 and 3 of a Kutta step of length H from B whose first stage is K1.
    bool LaterStages(const Values& B, const Values& K1, Value H, Value Tm, Value Te, Values& K2,
                     Values& K3) {
        const Value Two = R_.Constant(Extended(2));
        Values A(N_), D(N_);
        for (std::size_t C = 0; C < N_; ++C) A[C] = R_.Add(R_.Divide(K1[C], Two), B[C]);
        if (!Evaluate(Tm, A, K2)) return false;
        for (std::size_t C = 0; C < N_; ++C) K2[C] = R_.Multiply(K2[C], H);
        for (std::size_t C = 0; C < N_; ++C)
            D[C] = R_.Add(R_.Subtract(B[C], K1[C]), R_.Multiply(K2[C], Two));
        if (!Evaluate(Te, D, K3)) return false;
        for (std::size_t C = 0; C < N_; ++C) K3[C] = R_.Multiply(K3[C], H);
        return true;
    }

    const RightHandSides& F_;
    const std::size_t N_;
    const bool ReadsX_;
    const Scheme Method_;
    Recipe R_;
};

}  // namespace

const SystemPassCode* SystemPassCode::For(const RightHandSides& F, Scheme Method) {
    if (!QUORVANE_HAVE_X87_CODE) return nullptr;
    RightHandSides::MadeCode& Made = F.Made();
    const int Slot = Method == Scheme::FromStart ? 1 : 0;
    // Marked before the attempt, so a system that cannot be written is not tried again and later
    // calls return the empty slot's nullptr.
    if (!Made.Tried[Slot]) {
        Made.Tried[Slot] = true;
        PassRecipe Pass(F, Method);
        if (Pass.Write()) {
            auto Code = std::make_shared<SystemPassCode>();
            Code->Code_ = X87Code::Write(Pass.Written());
            // Must match the condition under which Write places the guard, or Run would not save
            // the flags it has to restore.
            Code->MayStop_ = Method == Scheme::FromStart && !F.ReadsX();
            if (Code->Code_) Made.Pass[Slot] = std::move(Code);
        }
    }
    return static_cast<const SystemPassCode*>(Made.Pass[Slot].get());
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
