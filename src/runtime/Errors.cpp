/*
 * Fixes the message of each exception built without arguments; the three floating-point ones can
 * be caught together as EMathError.
 */
#include "Errors.h"

EAbort::EAbort() : Exception("Operation aborted") {}

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}
EIntOverflow::EIntOverflow() : Exception("Integer overflow") {}
ERangeError::ERangeError() : Exception("Range check error") {}
