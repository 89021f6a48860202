// Compiled with the software extended real (bench/CMakeLists.txt): the integrator of the
// quorvane_core_soft build, called by the benchmarks next to the x87 one.
#include "SoftCore.h"

#include "Unit2.h"

static_assert(ExtendedIsSoftware, "SoftCore.cpp must be compiled with QUORVANE_SOFT_EXTENDED");

std::uint64_t SoftSolveFromStart(long double X1, long double HMin, long double Eps, bool Observe) {
    SystemState S = InitialState;
    std::uint64_t Passes = 0;
    if (Observe)
        SolveInterval(0, X1, S, HMin, Eps, [&Passes](Extended, const SystemState&) { ++Passes; });
    else
        SolveInterval(0, X1, S, HMin, Eps);
    asm volatile("" : : "r"(&S) : "memory");
    return Passes;
}
