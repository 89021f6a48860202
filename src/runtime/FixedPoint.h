#pragma once
// 128-bit unsigned fixed point for the fast evaluations of the correctly rounded functions: plain
// integer arithmetic, the same on every processor, with the bounds of its truncations.
#include <cstdint>
#include <cstring>

#include "Extended.h"
#include "soft/Wide.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace fixed_point {

using U128 = soft_extended_detail::U128;

// floor(A B / 2^128) less at most 2 (the low product and the low halves of the cross
// products are left out, each below one unit).
inline U128 MulHigh(U128 A, U128 B) {
    using soft_extended_detail::MulWide;
    const std::uint64_t A1 = static_cast<std::uint64_t>(A >> 64),
                        A0 = static_cast<std::uint64_t>(A);
    const std::uint64_t B1 = static_cast<std::uint64_t>(B >> 64),
                        B0 = static_cast<std::uint64_t>(B);
    return MulWide(A1, B1) + (MulWide(A1, B0) >> 64) + (MulWide(A0, B1) >> 64);
}

// floor(A B / 2^64).
inline std::uint64_t MulHigh64(std::uint64_t A, std::uint64_t B) {
    return static_cast<std::uint64_t>(soft_extended_detail::MulWide(A, B) >> 64);
}

// floor(A B / 2^64) for a signed A and a B below 2^63: the unsigned product of A + 2^64 (for
// a negative A) less B 2^64, without a branch.
inline std::int64_t MulHighSigned(std::int64_t A, std::uint64_t B) {
    const std::uint64_t Borrow = B & (0 - (static_cast<std::uint64_t>(A) >> 63));
    return static_cast<std::int64_t>(MulHigh64(static_cast<std::uint64_t>(A), B) - Borrow);
}

// T (1 + U) for T in Q1.127 and a signed U in Q0.128 (two's complement, |U| < 1/2), less at
// most 2 units: MulHigh of T and U + 2^128 is T U + T for a negative U.
inline U128 MulOnePlus(U128 T, U128 U) {
    const U128 Sign = 0 - (U >> 127);
    return T + MulHigh(T, U) - (T & Sign);
}

// The 64-bit significand, the biased exponent and the sign of X.
inline void Unpack(Extended X, std::uint64_t& Significand, int& Biased, bool& Negative) {
    unsigned char Bytes[sizeof(Extended)];
    std::memcpy(Bytes, &X, sizeof X);
    std::uint16_t SignExponent;
    std::memcpy(&Significand, Bytes, 8);
    std::memcpy(&SignExponent, Bytes + 8, 2);
    Biased = SignExponent & 0x7FFF;
    Negative = (SignExponent & 0x8000) != 0;
}

// An argument as its fields, which travel in registers where an extended value goes through
// the unit's 80-bit store and load (and the integer reads after that store wait for it).
struct Argument {
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    Argument(std::uint64_t S, int B, bool N) : Significand(S), Biased(B), Negative(N) {}
    explicit Argument(Extended X) { Unpack(X, Significand, Biased, Negative); }
};

inline void Unpack(const Argument& X, std::uint64_t& Significand, int& Biased, bool& Negative) {
    Significand = X.Significand;
    Biased = X.Biased;
    Negative = X.Negative;
}

// Out = (-1)^Negative Significand 2^(Biased - 16383 - 63), stored as bytes.
inline void Store(bool Negative, int Biased, std::uint64_t Significand, Extended& Out) {
    const std::uint16_t SignExponent = static_cast<std::uint16_t>(Biased | (Negative ? 0x8000 : 0));
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    std::memcpy(&Out, Bytes, sizeof Out);
}

inline void Store(const Argument& X, Extended& Out) {
    Store(X.Negative, X.Biased, X.Significand, Out);
}

inline Extended Pack(bool Negative, int Biased, std::uint64_t Significand) {
    const std::uint16_t SignExponent = static_cast<std::uint16_t>(Biased | (Negative ? 0x8000 : 0));
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    Extended X;
    std::memcpy(&X, Bytes, sizeof X);
    return X;
}

// |X| < 2^-Bits (zero and denormals among them), in a canonical encoding.
inline bool Tiny(const Argument& X, int Bits) {
    return X.Biased < 16383 - Bits && (X.Significand >> 63) == (X.Biased != 0 ? 1u : 0u);
}

// The extended value of (-1)^Negative V 2^(Scale-128) for a V known within Err units, when
// every value within that rounds to the same extended value (the rounding test), for a normal
// result. V needs 88 bits at least, so that the rounding has 24 to decide in.
// Whether the value rounds up or down is as likely as not: it is chosen without a branch (a
// mispredicted one costs more than the whole test); the branches left are those that fail,
// rarely.
inline bool RoundFixed(U128 V, U128 Err, bool Negative, Extended& Out, int Scale = 0) {
    if ((V >> 87) == 0) return false;
    const int Lead = soft_extended_detail::Clz128(V);  // at most 40
    const U128 N = V << Lead;
    // Err 2^Lead below 2^62: in 64 bits (for a constant Err the first test goes at compile time)
    if ((Err >> 62) != 0 || (static_cast<std::uint64_t>(Err) >> (62 - Lead)) != 0) return false;
    std::uint64_t Keep = static_cast<std::uint64_t>(N >> 64);
    const std::uint64_t Low = static_cast<std::uint64_t>(N),
                        Spread = static_cast<std::uint64_t>(Err) << Lead;
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    // |Low - Half|, the distance of the value below the kept bits from the midpoint: the ball
    // must not reach it (nor, with Spread 0, sit on it).
    const std::uint64_t Offset = Low ^ Half;  // Low - Half modulo 2^64
    const std::uint64_t Sign = 0 - (Offset >> 63);
    if (((Offset ^ Sign) - Sign) <= Spread) return false;
    const std::uint64_t Up = Low >> 63;
    // Below a power of two the places are finer: the ball must not reach down there.
    if (Low < Spread && Keep == Half) return false;
    int Biased = 16382 - Lead + Scale;
    Keep += Up;
    if (Keep == 0) {
        Keep = Half;
        ++Biased;
    }
    if (Biased <= 0 || Biased >= 0x7FFF) return false;  // the exact path's overflow or denormal
    Store(Negative, Biased, Keep, Out);  // as bytes: a copy through the unit costs more
    return true;
}

// 1/d for D = d 2^127 with d in [1, 2): Y = 2^127/d (Q1.127) within 32 units. A 64-bit
// quotient y0 <= 1/d, short by 2^-62 relative at most, then Newton's step
// y1 = y0 + y0 (1 - d y0): its residue y0 e^2 < 2^-124, the truncations of the products
// (2 units of 2^-126 in e, 2 of 2^-125 in y0 e) 16 units more.
inline U128 Reciprocal(U128 D) {
    const std::uint64_t D1 = static_cast<std::uint64_t>(D >> 64);
    std::uint64_t Y0, Rest;
    soft_extended_detail::DivideWide(~std::uint64_t{0} >> 1, D1 + 1 == 0 ? D1 : D1 + 1, Y0, Rest);
    const U128 Y = U128(Y0) << 63;
    const U128 E = (U128(1) << 126) - MulHigh(D, Y);  // (1 - d y0) 2^126
    return Y + (MulHigh(Y, E) << 2);
}

// 1/n! x 2^128, less than one unit short (n >= 2).
constexpr U128 InverseFactorial(int N) {
    U128 F = 1;
    for (int I = 2; I <= N; ++I) F *= static_cast<unsigned>(I);
    return ~U128(0) / F;
}

constexpr U128 Hex128(std::uint64_t High, std::uint64_t Low) {
    return (U128(High) << 64) | Low;
}

}  // namespace fixed_point

QUORVANE_EXTENDED_NAMESPACE_END
