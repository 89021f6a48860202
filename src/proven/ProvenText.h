#pragma once
// The proven columns of a typed system's table (--proven): each variable's box at the point in
// the program's number text rounded outwards, so that the printed bounds still hold the true
// value, and how many significant digits of the printed value the box proves; and what the run
// says where it stopped proving.
#include <string>
#include <vector>

#include "Interval.h"
#include "ProvenSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// ";lo_NAME...;hi_NAME...;proven_NAME...": the header's cells after the table's own.
std::string ProvenHeaderCells(const std::vector<std::string>& Names);

// The cells of one row after the table's own, for the printed Values and their Boxes; "?" in
// each where Boxes is null (nothing proven at the point).
std::string ProvenRowCells(const Extended* Values, const Interval* Boxes, std::size_t N);

// The program's number text of a value at or below V (Up: at or above it) as a decimal, with
// the current decimal separator.
std::string OutwardText(Extended V, bool Up);

// The largest error of Value the box allows: the distance to its farther end, rounded
// upwards (NaN where the box proves nothing).
Extended ProvenErrorBound(Extended Value, const Interval& Box);

// The significant digits of RealToText(Value) that the box proves (as the correct digits
// count them, with ProvenErrorBound as the error), 0 ... 15.
int ProvenDigits(Extended Value, const Interval& Box);

// Why and from where nothing is proven, for a run that stopped: "от x = 33,8 ничего не
// доказано: ...". Empty for one that did not.
std::string ProvenStopText(const ProvenSolution& Solution, const ProvenSettings& Settings);

QUORVANE_EXTENDED_NAMESPACE_END
