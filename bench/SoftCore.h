#pragma once
// The integrator built a second time with the software extended real (SoftCore.cpp), so that
// one benchmark run times both forms. Each returns the number of passes of its call.
#include <cstdint>

// SolveInterval over [0, X1] from the starting state with HMin and Eps, counting passes in an
// observer as the phase portrait does; Observe = false calls it without one.
std::uint64_t SoftSolveFromStart(long double X1, long double HMin, long double Eps, bool Observe);
