// The integrator, its run limits, its fault flags and the number text compiled once more with
// the software extended real, every name that depends on the type renamed, so that they link
// next to the library's build of the same sources.
#ifndef QUORVANE_SOFT_EXTENDED
#define QUORVANE_SOFT_EXTENDED
#endif
#define SystemState SoftSystemState
#define InitialState SoftInitialState
#define DerivY SoftDerivY
#define DerivZ SoftDerivZ
#define DerivW SoftDerivW
#define SolveInterval SoftSolveInterval
#define StepObserver SoftStepObserver
#define PassWatch SoftPassWatch
#define EStalled SoftEStalled
#define WhyEndless SoftWhyEndless
#define RefuseEndlessRun SoftRefuseEndlessRun
#define RealToText SoftRealToText
#define InitFloatingPoint SoftInitFloatingPoint
#define ClearFaults SoftClearFaults
#define FaultRaised SoftFaultRaised
#define RaisePendingFault SoftRaisePendingFault

#include "../src/core/Unit2.cpp"
#include "../src/core/RunLimits.cpp"
#include "../src/runtime/FloatingPointFaults.cpp"
#include "../src/runtime/RealToText.cpp"

#include "SoftCore.h"

std::uint64_t SoftSolveFromStart(long double X1, long double HMin, long double Eps, bool Observe)
{
    SoftSystemState S = SoftInitialState;
    std::uint64_t Passes = 0;
    if (Observe)
        SoftSolveInterval(0, X1, S, HMin, Eps, [&Passes](Extended, const SoftSystemState&) { ++Passes; });
    else
        SoftSolveInterval(0, X1, S, HMin, Eps);
    asm volatile("" : : "r"(&S) : "memory");
    return Passes;
}
