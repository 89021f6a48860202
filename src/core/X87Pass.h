#pragma once
// One pass of the integrator (SolveInterval in Unit2.h): a full step of length H, two half
// steps, the error test and the update of State, X and H. Three forms with the same results to
// the bit: the reference pass in C++ (every type and compiler); where the extended real is the
// x87 unit's own format and the compiler takes GNU inline assembly, an x87 kernel of our own
// with far fewer 80-bit spills than the compilers' code (X87Pass.cpp, from X87PassGen.py); and
// where it is computed in software, the same C++ pass on its values taken apart.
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

#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
// The same pass on the software real taken apart (SoftUnpacked.h): no operation unpacks,
// tests or packs its operands. A pass in which a value leaves the normal numbers is done again
// by ReferencePass, so the results and the fault flags are always those of ReferencePass;
// SoftUnpackedUndecided is left set after such a pass and clear after any other.
PassOutcome UnpackedPass(SystemState& State, Extended& X, Extended& H, const PassBounds& B);
#endif

QUORVANE_EXTENDED_NAMESPACE_END
