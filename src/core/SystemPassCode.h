#pragma once
// The arithmetic of one pass of the integrator for any system (SystemPass.h) as x87 code for
// one system and scheme (X87Code.h): the generic pass run once on a recording real, which
// writes each operation into a Recipe as it computes, so the code does the C++ pass's
// operations, the same bits and flags. The decisions that follow (the tolerance, acceptance,
// the next step) stay in C++.
#include <memory>

#include "Extended.h"
#include "RightHandSides.h"
#include "SolveSettings.h"
#include "X87Code.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class SystemPassCode {
public:
    // The code for F's pass with that scheme; nullptr where no machine code can be made (no x87
    // unit, right-hand sides that can only be called, a system too long). Made once, by
    // CompiledSystem; it keeps no state, so one copy serves any number of threads.
    static std::shared_ptr<const SystemPassCode> Make(const RightHandSides& F, Scheme Method);

    // From State at X with the step H: Out[c] the two half steps' result and
    // Out[MaxComponents + c] the magnitude of its difference from the full step's. False when
    // the pass is one the code leaves to the C++ pass (the second half step's first stage
    // differs from the first's while no equation reads x): the fault flags are then as they
    // were before the call.
    bool Run(const Extended* State, Extended X, Extended H, Extended* Out) const;

private:
    std::shared_ptr<const X87Code> Code_;
    bool MayStop_ = false;
};

QUORVANE_EXTENDED_NAMESPACE_END
