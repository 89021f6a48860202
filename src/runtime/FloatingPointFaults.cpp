#include "FloatingPointFaults.h"

#include <cfenv>

#include "Errors.h"

namespace {
constexpr int FaultFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;
}

void InitFloatingPoint()
{
    // Precision control 11 (64-bit significand), rounding control 00 (nearest), the six
    // exception masks set. The SSE unit keeps its own defaults.
    const unsigned short ControlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(ControlWord));
}

void ClearFaults()
{
    std::feclearexcept(FaultFlags);
}

bool FaultRaised()
{
    return std::fetestexcept(FaultFlags) != 0;
}

void RaisePendingFault()
{
    const int Raised = std::fetestexcept(FaultFlags);
    if (Raised == 0) return;
    std::feclearexcept(FaultFlags);
    if (Raised & FE_OVERFLOW) throw EOverflow();
    if (Raised & FE_INVALID) throw EInvalidOp();
    throw EZeroDivide();
}
