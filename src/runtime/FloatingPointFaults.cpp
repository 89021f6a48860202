#include "FloatingPointFaults.h"

#include <cfenv>

#include "Errors.h"
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

void InitFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
    // Precision control 11 (64-bit significand), rounding control 00 (nearest), the six
    // exception masks set. The SSE unit keeps its own defaults.
    const unsigned short ControlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(ControlWord));
#endif
}

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE

namespace {
// Only the unit uses the C library's flags; a library without them (WebAssembly's) lacks the macros.
constexpr int FaultFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;
}  // namespace

void ClearFaults() {
    std::feclearexcept(FaultFlags);
}

bool FaultRaised() {
    return std::fetestexcept(FaultFlags) != 0;
}

void RaisePendingFault() {
    const int Raised = std::fetestexcept(FaultFlags);
    if (Raised == 0) return;
    std::feclearexcept(FaultFlags);
    if (Raised & FE_OVERFLOW) throw EOverflow();
    if (Raised & FE_INVALID) throw EInvalidOp();
    throw EZeroDivide();
}

#else

// The software extended real keeps its own flags.
void ClearFaults() {
    SoftFaultFlags &= ~(SoftInvalid | SoftZeroDivide | SoftOverflow);
}

bool FaultRaised() {
    return (SoftFaultFlags & (SoftInvalid | SoftZeroDivide | SoftOverflow)) != 0;
}

void RaisePendingFault() {
    const unsigned Raised = SoftFaultFlags & (SoftInvalid | SoftZeroDivide | SoftOverflow);
    if (Raised == 0) return;
    ClearFaults();
    if (Raised & SoftOverflow) throw EOverflow();
    if (Raised & SoftInvalid) throw EInvalidOp();
    throw EZeroDivide();
}

#endif

QUORVANE_EXTENDED_NAMESPACE_END
