#pragma once
// The functions of the system language on intervals, each a proven enclosure of the true
// function's range over the interval: from the correctly rounded functions of the runtime
// (Elementary.h: within half a place of the true value, so one place outwards each way holds
// it), on their monotonic pieces, with the extrema of sin and cos where a piece ends inside.
// Outside a function's domain (ln, sqrt below zero, tan across a pole) or where a bound
// overflows the answer is Interval::Nothing().
#include "Interval.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Interval IntervalExp(const Interval& A);
Interval IntervalLn(const Interval& A);
Interval IntervalSqrt(const Interval& A);
Interval IntervalSin(const Interval& A);
Interval IntervalCos(const Interval& A);
Interval IntervalTan(const Interval& A);
Interval IntervalAtan(const Interval& A);
Interval IntervalSinh(const Interval& A);
Interval IntervalCosh(const Interval& A);
Interval IntervalTanh(const Interval& A);
Interval IntervalAbs(const Interval& A);
// A^N for an integer N (the true power, whatever chain of products computes the point value).
Interval IntervalPower(const Interval& A, long N);
// A^B = exp(B ln A), A above zero.
Interval IntervalGeneralPower(const Interval& A, const Interval& B);

// pi, enclosed.
Interval IntervalPi();

QUORVANE_EXTENDED_NAMESPACE_END
