#pragma once
// Fixed-point numbers that carry a bound of their own error ("balls"): the value lies within
// Err of (-1)^Negative x Mag, both in units of 2^-W for the precision W the operation is given.
// Every operation widens the bound by what it truncates, so a result's bound is proven by
// construction; the exact evaluation of the elementary functions rests on nothing else.
#include <cstdint>
#include <utility>

#include "BigInteger.h"

namespace exact_arithmetic {

struct Ball {
    bool Negative = false;
    Big Mag;
    Big Err;
};

inline Ball ExactBall(bool Negative, Big Mag) {
    Ball B;
    B.Mag = std::move(Mag);
    B.Negative = Negative && !B.Mag.IsZero();
    return B;
}

inline void Widen(Big& Err, std::uint32_t Units) {
    Err.MulAddSmall(1, Units);
}

inline Ball Negate(Ball A) {
    if (!A.Mag.IsZero()) A.Negative = !A.Negative;
    return A;
}

inline Ball Sum(const Ball& A, const Ball& B) {
    Ball R;
    R.Err = A.Err;
    R.Err.Add(B.Err);
    if (A.Negative == B.Negative) {
        R.Negative = A.Negative;
        R.Mag = A.Mag;
        R.Mag.Add(B.Mag);
    } else if (Big::Compare(A.Mag, B.Mag) >= 0) {
        R.Negative = A.Negative;
        R.Mag = A.Mag;
        R.Mag.Subtract(B.Mag);
    } else {
        R.Negative = B.Negative;
        R.Mag = B.Mag;
        R.Mag.Subtract(A.Mag);
    }
    if (R.Mag.IsZero()) R.Negative = false;
    return R;
}

inline Ball Difference(const Ball& A, const Ball& B) {
    return Sum(A, Negate(B));
}

// A x B at precision W: the exact product's error (|A| eB + |B| eA + eA eB) and the two
// truncations, each below one unit.
inline Ball Product(const Ball& A, const Ball& B, int W) {
    Ball R;
    R.Mag = Big::Multiply(A.Mag, B.Mag);
    R.Mag.ShiftRight(W);
    R.Negative = (A.Negative != B.Negative) && !R.Mag.IsZero();
    R.Err = Big::Multiply(A.Mag, B.Err);
    R.Err.Add(Big::Multiply(B.Mag, A.Err));
    R.Err.Add(Big::Multiply(A.Err, B.Err));
    R.Err.ShiftRight(W);
    Widen(R.Err, 2);
    return R;
}

inline Ball TimesSmall(Ball A, std::uint32_t Factor) {
    A.Mag.MulAddSmall(Factor, 0);
    A.Err.MulAddSmall(Factor, 0);
    return A;
}

inline Ball OverSmall(Ball A, std::uint32_t Divisor) {
    A.Mag.DivSmall(Divisor);
    A.Err.DivSmall(Divisor);
    Widen(A.Err, 2);
    if (A.Mag.IsZero()) A.Negative = false;
    return A;
}

// A x 2^-Bits.
inline Ball Halved(Ball A, int Bits) {
    A.Mag.ShiftRight(Bits);
    A.Err.ShiftRight(Bits);
    Widen(A.Err, 2);
    if (A.Mag.IsZero()) A.Negative = false;
    return A;
}

inline Ball Doubled(Ball A, int Bits) {
    A.Mag.ShiftLeft(Bits);
    A.Err.ShiftLeft(Bits);
    return A;
}

// A x 2^Bits for a shift either way.
inline Ball Scaled(Ball A, int Bits) {
    return Bits >= 0 ? Doubled(std::move(A), Bits) : Halved(std::move(A), -Bits);
}

// A / B at precision W, for a B whose ball excludes zero (false otherwise). With q = A/B:
// |a/b - q| <= (eA + |q| eB) / (|B| - eB), in units: (eA 2^W + (Q + 1) eB) / (|B| - eB).
inline bool Quotient(const Ball& A, const Ball& B, int W, Ball& R) {
    if (Big::Compare(B.Mag, B.Err) <= 0) return false;
    Big Numerator = A.Mag;
    Numerator.ShiftLeft(W);
    R.Mag = Big::Divide(Numerator, B.Mag);
    R.Negative = (A.Negative != B.Negative) && !R.Mag.IsZero();
    Big Q1 = R.Mag;
    Widen(Q1, 1);
    Big Spread = A.Err;
    Spread.ShiftLeft(W);
    Spread.Add(Big::Multiply(Q1, B.Err));
    Big Least = B.Mag;
    Least.Subtract(B.Err);
    R.Err = Big::Divide(Spread, Least);
    Widen(R.Err, 2);
    return true;
}

inline Ball One(int W) {
    return ExactBall(false, Big::PowerOfTwo(W));
}

}  // namespace exact_arithmetic
