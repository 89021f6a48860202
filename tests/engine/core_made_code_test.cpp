// The machine code made of a typed system (its evaluations and its passes) against the same
// system evaluated by its program's steps and integrated by the C++ pass: every bit of every
// value, every fault flag, every count and every error the same.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "Expression.h"
#include "CompiledSystem.h"
#include "X87Code.h"
#include "SystemFault.h"
#include "SystemRun.h"
#include "SystemText.h"

namespace {

bool SameBits(Extended A, Extended B) {
    return std::memcmp(&A, &B, 10) == 0;
}

// Systems that take every kind of step: each operation with each kind of operand either way
// round, the popped operations, unary minus, magnitudes, calls (also deep inside an expression,
// where the values waiting must outlive them), powers of every kind, constants exact in single,
// double and only the extended format, and expressions deeper than the unit's eight registers.
const char* const Systems[] = {
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\n",
    "y' = 2 - y\nz' = 3/z - x/y + y/(x + 1)\nw' = x - w*x - (y - z)/(w - 1e-300)\n"
    "y(0) = 1\nz(0) = 2\nw(0) = 3\n",
    "y' = (y + (z * (w - (y / (z + (w * (y - (z / (w + (y * (z - 1.1))))))))))) - "
    "((y - 1) * ((z - 2) * ((w - 3) * ((y - 4) * ((z - 5) * (w - 6))))))\n"
    "z' = y*z + (w - sin(y*z + (w - cos(y - z*w))))\nw' = -y - -z * -(w)^2\n"
    "y(0) = 0.3\nz(0) = 0.7\nw(0) = 0.1\nto = 1\nevery = 0.25\n",
    "y' = sin(y) + exp(-z) * ln(abs(w) + 1) - tanh(x)\n"
    "z' = sqrt(abs(y)) - atan(z) / cosh(w) + sinh(y/10) * tan(z/3)\n"
    "w' = abs(y)^1.5 - (z + 2)^-3 + w^0 + y^7 + 2^y - pi*e\ny(0) = 0.5\nz(0) = -0.25\nw(0) = 2\n",
    "a' = b\nb' = c\nc' = d\nd' = e1\ne1' = f\nf' = g\ng' = h\nh' = i\n"
    "i' = -(a + b*0.1 + c*1e-4000 + d*1e-300 + e1/3 + f*0.75 + g - h + i*x)\n"
    "a(1) = 1\nb(1) = 0\nc(1) = 0\nd(1) = 0\ne1(1) = 0\nf(1) = 0\ng(1) = 0\nh(1) = 0\ni(1) = 0\n",
    "y' = 0*x + y\ny(0) = 1\n",
};

// States at which to evaluate: ordinary values, zeros of both signs, subnormal, huge (so that
// products overflow), infinite and NaN.
std::vector<std::vector<Extended>> StatesFor(std::size_t N) {
    const Extended Specials[] = {0.5L,     -0.0L,
                                 1.25L,    -3.0L,
                                 1e-4940L, 1e4930L,
                                 -2.5L,    __builtin_infl(),
                                 7.0L,     __builtin_nanl(""),
                                 1e-4000L, 100.0L};
    std::vector<std::vector<Extended>> States;
    for (std::size_t K = 0; K < 24; ++K) {
        std::vector<Extended> S(N);
        for (std::size_t C = 0; C < N; ++C)
            S[C] = K < 12 ? Specials[(K + C) % 12] : Extended(0.1L * (K + 1) - 0.37L * C);
        States.push_back(S);
    }
    return States;
}

TEST(MadeCode, EvaluatesAsTheStepsDoToTheBitAndTheFlag) {
    for (const char* Text : Systems) {
        SCOPED_TRACE(Text);
        const TypedSystem S = ReadSystem(Text);
        const CompiledSystem P = Compile(S.RightSides);
        const Program& Steps = S.RightSides;
        EXPECT_EQ(P.RunsMadeCode(), bool(QUORVANE_HAVE_X87_CODE));
        const std::size_t N = P.Size();
        for (const std::vector<Extended>& State : StatesFor(N)) {
            for (const Extended X : {0.0L, 1.5L, -0.0L, 1e-4945L}) {
                for (const bool Scaled : {false, true}) {
                    std::vector<Extended> Made(N), Stepped(N);
                    const Extended H = 0.0625L;
                    std::feclearexcept(FE_ALL_EXCEPT);
                    if (Scaled)
                        P.EvaluateScaled(X, State.data(), H, Made.data());
                    else
                        P.Evaluate(X, State.data(), Made.data());
                    const int MadeFlags = std::fetestexcept(FE_ALL_EXCEPT);
                    std::feclearexcept(FE_ALL_EXCEPT);
                    if (Scaled)
                        Steps.EvaluateScaled(X, State.data(), H, Stepped.data());
                    else
                        Steps.Evaluate(X, State.data(), Stepped.data());
                    const int SteppedFlags = std::fetestexcept(FE_ALL_EXCEPT);
                    std::feclearexcept(FE_ALL_EXCEPT);
                    EXPECT_EQ(MadeFlags, SteppedFlags) << "state " << double(State[0]);
                    for (std::size_t C = 0; C < N; ++C)
                        EXPECT_TRUE(SameBits(Made[C], Stepped[C]))
                            << "f" << C << " at state " << double(State[0]) << ": "
                            << double(Made[C]) << " against " << double(Stepped[C]);
                }
            }
        }
    }
}

struct Ending {
    std::vector<std::vector<Extended>> States;
    std::vector<IntervalStats> Stats;
    std::string Error;  // the type and text of the error that ended the run, if any
};

Ending RunOf(const CompiledSystem& F, const TypedSystem& S, Scheme M, const char* Eps,
             const char* HMin) {
    RunSettings R = SettingsOf(S);
    R.Eps = ReadConstantText(Eps);
    R.HMin = ReadConstantText(HMin);
    Ending E;
    PassWatch Watch;
    Watch.StallLimit = 5000;
    // A run gone wrong may creep on for ever with steps near zero: it ends as cancelled.
    Watch.PollEvery = 100'000;
    Watch.Poll = [&Watch](Extended, Extended) {
        if (Watch.Passes >= 3'000'000) throw EAbort();
    };
    try {
        R.Method = M;
        RunSystem(F, SolveSettingsOf(R), S.Initial, Watch,
                  [&](std::size_t, Extended, const Extended* State, const IntervalStats& St) {
                      E.States.emplace_back(State, State + S.Names.size());
                      E.Stats.push_back(St);
                  });
    } catch (const Exception& Error) {
        E.Error = std::string(typeid(Error).name()) + ": " + Error.what();
        // A fault's equation too: the checked real finds it for the made pass as for the C++.
        if (const auto* Fault = dynamic_cast<const ESystemFault*>(&Error))
            E.Error += " equation " + std::to_string(Fault->Equation());
    }
    return E;
}

// Runs that end at their last point, runs that end in a fault or a stall, x read and not, and
// passes whose first stages differ between the half steps only in the last bit of a subnormal
// product (which the code leaves to the C++ pass).
struct RunCase {
    const char* Text;
    const char* Eps;
    const char* HMin;
};
const RunCase Runs[] = {
    {Systems[0], "0.000001", "0.001"},
    {Systems[0], "0.0001", "0"},
    {Systems[1], "0.000001", "0.001"},
    {Systems[2], "0.00001", "0.001"},
    {Systems[3], "0.0001", "0.001"},
    {Systems[4], "0.000001", "0.001"},
    {"y' = x*x - y\ny(0) = 1\nto = 3\n", "0.0000001", "0.00001"},
    {"y' = y*y\ny(0) = 1\nto = 2\n", "0.000001", "0.000001"},
    {"y' = 1/(y - 1.5)\ny(0) = 1\nto = 2\n", "0.000001", "0.000001"},
    {"y' = -y\nz' = y*1e-4930\ny(0) = 1e-4935\nz(0) = 3e-4940\nto = 3\n", "0.001", "0.001"},
    {"y' = ln(y - 3)\ny(0) = 1\n", "0.000001", "0.000001"},
    {"y' = -0.7*y + z\nz' = y*0.3 - z*1.1\ny(0) = 1.23456e-4936\nz(0) = -7.654321e-4937\n", "0.001",
     "0.001"},
};

TEST(MadeCode, PassesAreTheCppPassesToTheBit) {
    for (const RunCase& Case : Runs) {
        for (const Scheme M : {Scheme::FromStart, Scheme::FromHalf}) {
            SCOPED_TRACE(std::string(Case.Text) + SchemeName(M) + " eps " + Case.Eps + " hmin " +
                         Case.HMin);
            const TypedSystem S = ReadSystem(Case.Text);
            const CompiledSystem F = Compile(S.RightSides);
            EXPECT_EQ(F.HasPassCode(M), bool(QUORVANE_HAVE_X87_CODE));
            const Ending Made = RunOf(F, S, M, Case.Eps, Case.HMin);
            const Ending Stepped =
                RunOf(Compile(S.RightSides, MachineCode::None), S, M, Case.Eps, Case.HMin);
            EXPECT_EQ(Made.Error, Stepped.Error);
            ASSERT_EQ(Made.States.size(), Stepped.States.size());
            for (std::size_t K = 0; K < Made.States.size(); ++K) {
                for (std::size_t C = 0; C < S.Names.size(); ++C)
                    EXPECT_TRUE(SameBits(Made.States[K][C], Stepped.States[K][C]))
                        << "point " << K << " component " << C;
                EXPECT_EQ(Made.Stats[K].Passes, Stepped.Stats[K].Passes);
                EXPECT_EQ(Made.Stats[K].Rejected, Stepped.Stats[K].Rejected);
                EXPECT_TRUE(SameBits(Made.Stats[K].SmallestStep, Stepped.Stats[K].SmallestStep));
                EXPECT_TRUE(SameBits(Made.Stats[K].LargestStep, Stepped.Stats[K].LargestStep));
                EXPECT_TRUE(SameBits(Made.Stats[K].ClosingStep, Stepped.Stats[K].ClosingStep));
                EXPECT_EQ(Made.Stats[K].AtMinimumStep, Stepped.Stats[K].AtMinimumStep);
            }
        }
    }
}

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The right-hand sides of a program that leave every pass to the packed real: their unpacked
// evaluation is out whatever comes in.
class PackedOnly final : public RightHandSides {
public:
    explicit PackedOnly(const RightHandSides& Sides) : Sides_(Sides) {}
    std::size_t Size() const override { return Sides_.Size(); }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override {
        Sides_.Evaluate(X, State, Out);
    }
    void EvaluateScaled(Extended X, const Extended* State, Extended H,
                        Extended* Out) const override {
        Sides_.EvaluateScaled(X, State, H, Out);
    }
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override {
        Sides_.EvaluateRaising(X, State, Out);
    }
    void EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const override {
        Sides_.EvaluateFindingFault(X, State, Out);
    }
    bool ReadsX() const override { return Sides_.ReadsX(); }
    void EvaluateUnpacked(const SoftUnpacked&, const SoftUnpacked*,
                          SoftUnpacked* Out) const override {
        for (std::size_t C = 0; C < Size(); ++C) Out[C].Exponent = SoftUnpacked::OutExponent;
    }
    void EvaluateScaledUnpacked(const SoftUnpacked&, const SoftUnpacked*, const SoftUnpacked&,
                                SoftUnpacked* Out) const override {
        for (std::size_t C = 0; C < Size(); ++C) Out[C].Exponent = SoftUnpacked::OutExponent;
    }

private:
    const RightHandSides& Sides_;
};

// With the software real, the typed pass computes on it taken apart and hands a pass whose
// values leave the normal numbers (the subnormal runs, the faults, the zeros of the states) to
// the packed pass: whole runs the same as the packed pass's alone.
TEST(UnpackedPass, RunsAreThePackedPassesToTheBit) {
    for (const RunCase& Case : Runs) {
        for (const Scheme M : {Scheme::FromStart, Scheme::FromHalf}) {
            SCOPED_TRACE(std::string(Case.Text) + SchemeName(M) + " eps " + Case.Eps + " hmin " +
                         Case.HMin);
            const TypedSystem S = ReadSystem(Case.Text);
            const Ending Taken = RunOf(Compile(S.RightSides), S, M, Case.Eps, Case.HMin);
            const CompiledSystem Packed(std::make_shared<PackedOnly>(S.RightSides),
                                        MachineCode::None);
            const Ending Whole = RunOf(Packed, S, M, Case.Eps, Case.HMin);
            EXPECT_EQ(Taken.Error, Whole.Error);
            ASSERT_EQ(Taken.States.size(), Whole.States.size());
            for (std::size_t K = 0; K < Taken.States.size(); ++K) {
                for (std::size_t C = 0; C < S.Names.size(); ++C)
                    EXPECT_TRUE(SameBits(Taken.States[K][C], Whole.States[K][C]))
                        << "point " << K << " component " << C;
                EXPECT_EQ(Taken.Stats[K].Passes, Whole.Stats[K].Passes);
                EXPECT_EQ(Taken.Stats[K].Rejected, Whole.Stats[K].Rejected);
                EXPECT_TRUE(SameBits(Taken.Stats[K].SmallestStep, Whole.Stats[K].SmallestStep));
                EXPECT_TRUE(SameBits(Taken.Stats[K].LargestStep, Whole.Stats[K].LargestStep));
                EXPECT_TRUE(SameBits(Taken.Stats[K].ClosingStep, Whole.Stats[K].ClosingStep));
            }
        }
    }
}

// The steps evaluated on the unpacked real where every value stays normal, on the packed real
// otherwise: the packed steps' bits and flags (EvaluateRaising is the packed steps alone, and
// raises where a flag would be).
TEST(UnpackedPass, EvaluationsAreThePackedStepsToTheBit) {
    const Extended Values[] = {
        0,        -0.0L,   1,         -2.5L, 3,
        1e-4940L, 1e4930L, -1e-4935L, 0.5L,  std::numeric_limits<Extended>::infinity()};
    for (const char* Text : Systems) {
        SCOPED_TRACE(Text);
        const TypedSystem S = ReadSystem(Text);
        const std::size_t N = S.Names.size();
        for (const Extended X : {Extended(0), Extended(0.75L), Extended(-1e-4940L)}) {
            for (const Extended V : Values) {
                std::vector<Extended> State(N), Out(N), Expected(N);
                for (std::size_t C = 0; C < N; ++C) State[C] = C % 2 == 0 ? V : Extended(1.25L);
                ClearFaults();
                S.RightSides.Evaluate(X, State.data(), Out.data());
                const bool Raised = FaultRaised();
                ClearFaults();
                bool Throws = false;
                try {
                    S.RightSides.EvaluateRaising(X, State.data(), Expected.data());
                } catch (const EMathError&) {
                    Throws = true;
                }
                ClearFaults();
                EXPECT_EQ(Raised, Throws) << "state " << double(V) << " x " << double(X);
                if (Throws) continue;
                for (std::size_t C = 0; C < N; ++C)
                    EXPECT_TRUE(SameBits(Out[C], Expected[C]))
                        << "f" << C << " at state " << double(V) << " x " << double(X);
            }
        }
    }
}
#endif

}  // namespace
