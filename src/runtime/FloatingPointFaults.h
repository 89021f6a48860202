#pragma once
// Floating-point faults are told from the sticky flags of the floating-point unit rather than
// by traps: the arithmetic runs with every exception masked; where a result becomes visible the
// caller notices an infinity or NaN (or tests the flags) and the raised flag names the error.
// Only invalid operation, division by zero and overflow are faults; underflow and inexact never.

#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// Sets the x87 control word to 64-bit precision, round to nearest, every exception masked.
void InitFloatingPoint();

// Clears the three fault flags (the others are left alone).
void ClearFaults();

// True when any of the three fault flags is raised.
bool FaultRaised();

// If a fault flag is raised: clears the flags and throws the matching error. Overflow wins over
// invalid operation (with finite inputs an invalid operation only follows an overflow), invalid
// operation over division by zero.
void RaisePendingFault();

QUORVANE_EXTENDED_NAMESPACE_END
