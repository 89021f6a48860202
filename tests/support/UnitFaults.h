#pragma once
// The faults of the x87 unit that the program and the software extended real keep, and how to
// catch those of one operation on the unit.
#include <cfenv>

constexpr int UnitFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The faults that Operation raises on the unit.
template <class F>
int UnitFaultsOf(F Operation) {
    std::feclearexcept(FE_ALL_EXCEPT);
    Operation();
    return std::fetestexcept(UnitFaults);
}
