#pragma once
// A typed system compiled once, for every run of it and every thread: its right-hand sides
// (the steps they are written in, kept as they are) with what is made of them once, at
// construction: on x86-64 the machine code of their evaluation and of the integrator's pass for
// each scheme (X87Code.h). Nothing in it changes afterwards, so one value is shared by any number
// of threads at once (copies share the same parts); the scratch space an evaluation or a pass
// needs is the caller's, on its stack.
//
//     const CompiledSystem F = Compile(System.RightSides);  // Program.h
//     RunSystem(F, Settings, System.Initial, Watch, OnPoint);  // SystemRun.h
//
// It is itself a RightHandSides (the view the reference solution and Boost.Odeint take), whose
// Evaluate runs the machine code where there is some, the steps elsewhere, to the same bits and
// fault flags.
#include <cstddef>
#include <memory>

#include "RightHandSides.h"
#include "SolveSettings.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class SystemPassCode;
class X87Code;

// Whether machine code is made: wherever the unit can run it, or never (the steps and the C++
// pass alone, what the machine code is held against in the tests).
enum class MachineCode { WhereAvailable, None };

class CompiledSystem final : public RightHandSides {
public:
    // Sides: the right-hand sides as written (a Program, or any other); kept, never changed.
    explicit CompiledSystem(std::shared_ptr<const RightHandSides> Sides,
                            MachineCode Use = MachineCode::WhereAvailable);

    std::size_t Size() const override { return Sides_->Size(); }
    void Evaluate(Extended X, const Extended* State, Extended* Out) const override;
    void EvaluateScaled(Extended X, const Extended* State, Extended H,
                        Extended* Out) const override;
    void EvaluateRaising(Extended X, const Extended* State, Extended* Out) const override {
        Sides_->EvaluateRaising(X, State, Out);
    }
    void EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const override {
        Sides_->EvaluateFindingFault(X, State, Out);
    }
    bool ReadsX() const override { return ReadsX_; }
    bool WriteEvaluation(Recipe& Code, Recipe::Value X, const Recipe::Value* State,
                         Recipe::Value* Out) const override {
        return Sides_->WriteEvaluation(Code, X, State, Out);
    }

    // The right-hand sides it was made of.
    const RightHandSides& Sides() const { return *Sides_; }
    // Whether Evaluate runs machine code; whether the pass of a scheme does.
    bool RunsMadeCode() const { return Plain_ != nullptr; }
    bool HasPassCode(Scheme Method) const { return PassCode(Method) != nullptr; }

    // The machine code of the pass of a scheme, or nullptr (for the integrator).
    const SystemPassCode* PassCode(Scheme Method) const {
        return Pass_[Method == Scheme::FromStart ? 1 : 0].get();
    }

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
    // No machine code where the extended real is the software one: the sides' own.
    void EvaluateUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                          SoftUnpacked* Out) const override {
        Sides_->EvaluateUnpacked(X, State, Out);
    }
    void EvaluateScaledUnpacked(const SoftUnpacked& X, const SoftUnpacked* State,
                                const SoftUnpacked& H, SoftUnpacked* Out) const override {
        Sides_->EvaluateScaledUnpacked(X, State, H, Out);
    }
#endif

private:
    std::shared_ptr<const RightHandSides> Sides_;
    bool ReadsX_;
    std::shared_ptr<const X87Code> Plain_, Scaled_;
    std::shared_ptr<const SystemPassCode> Pass_[2];
};

QUORVANE_EXTENDED_NAMESPACE_END
