#pragma once
// How many digits of a printed value are right: its error against the reference solution, and
// whether the reference is good enough to tell.
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct ValueAccuracy {
    bool Reliable = false;  // the reference is far better than the error it judges
    Extended Error = 0;     // |Value - Reference|
    int Digits = 0;         // correct significant digits of the printed text, 0 ... 15
};

// Error = |Value - Reference|; unreliable when Spread > Error / 10 (the reference cannot tell
// the error from its own), or when the reference or its spread is not finite. Digits counts the
// significant digits of the printed 15-digit text RealToText(Value) that the error does not
// reach: the largest k in 1 ... 15 with Error at most half a unit of the k-th significant digit
// of that text (the half unit taken as its nearest extended real), else 0. A value printed as
// "0" has no significant digit: 15 when it is exact (Error 0), else 0. A value that is not
// finite has no right digit, and an infinite error (reliable when the reference is finite).
// Error and Digits are filled in either way; Reliable says whether they mean anything.
ValueAccuracy JudgeValue(Extended Value, Extended Reference, Extended Spread);

// JudgeValue's Reliable and Error alone, Digits left 0: for a judge that tries references in
// turn and counts the digits once, against the one whose judgement stands.
ValueAccuracy JudgeError(Extended Value, Extended Reference, Extended Spread);
// JudgeValue's Digits of Value with that Error.
int CorrectDigits(Extended Value, Extended Error);

QUORVANE_EXTENDED_NAMESPACE_END
