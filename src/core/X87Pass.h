#pragma once
// One pass of the integrator (SolveInterval in Unit2.h): a full step of length H, two half
// steps, the error test and the update of State, X and H. Two forms with the same results to
// the bit: the reference pass in C++ (every type and compiler) and, where the extended real is
// the x87 unit's own format and the compiler takes GNU inline assembly, an x87 kernel of our own
// with far fewer 80-bit spills than the compilers' code (X87Pass.cpp, from X87PassGen.py).
#include "Unit2.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

enum class PassOutcome { Rejected, Accepted, Fault };

struct PassBounds {
    Extended X1;
    Extended HMin;
    Extended Eps;
};

// Rejected: H is halved, State and X are kept. Accepted: State takes the two-half-step
// estimate, X and H move on. Fault: a difference, the tolerance, X or H became infinite or
// NaN; the fault flags tell which; X and H are left as they were, and State has been written
// only if the pass had been accepted before X or H turned out not finite.
PassOutcome ReferencePass(SystemState& State, Extended& X, Extended& H, const PassBounds& B);

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE && defined(__x86_64__) && defined(__GNUC__)
#define QUORVANE_HAVE_X87_PASS 1
PassOutcome X87Pass(SystemState& State, Extended& X, Extended& H, const PassBounds& B);
#else
#define QUORVANE_HAVE_X87_PASS 0
#endif

QUORVANE_EXTENDED_NAMESPACE_END
