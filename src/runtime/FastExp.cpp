#include "ExpTable.h"
#include "ExtendedPair.h"
#include "FastElementary.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// e^X = 2^M 2^(J/64) e^r with K = 64 M + J the integer nearest to X 64/ln 2 and
// r = X - K ln2/64, |r| <= ln2/128 + 2^-80 < 2^-7.5.
//
// The error, relative to the result (u = 2^-64):
// - r = rh + rl: ln2/64 = L1 + L2 + d with L1 of 44 bits (K L1 exact for |K| < 2^20, and
//   X - K L1 exact, the two being within 2^-6 of each other), |d| < 2^-115: K d < 2^-95; K L2
//   rounded once, < 2^-94; the rest by TwoSum exactly. In all |r - rh - rl| < 2^-93.
// - e^r - 1 = rh + rl + rh^2/2 (TwoProduct, exact) + rh rl (< 2^-78, rounded: 2^-142) + c3,
//   c3 = rh^3 (1/3! + rh/4! + ... + rh^6/9!) by Horner: |c3| < 2^-25, its rounding < 5u|c3|
//   < 2^-86.6, the coefficients' < 2^-89, rl left out of c3 < 2^-87, the series cut after
//   r^9/9!: < 2^-96; the small sum pl of the rests, each rounding < 2^-64 of 2^-25: < 2^-87.
// - 2^(J/64) = Th + Tl within 2^-128; Th ph by TwoProduct exactly, the rest (Th pl, Tl,
//   Tl ph), each rounding below 2^-120.
// Total below 2^-84.3 of the result; the test allows 2^-82.
bool FastExp(Extended X, Extended& Result) {
    // Results normal with room to spare, and arguments beyond where e^X rounds to 1.
    if (!(X > -11354 && X < 11356) || Abs(X) < 0x1p-60L) return false;
    constexpr Extended InvL = 0xb.8aa3b295c17f0bcp+3L;  // 64/ln 2
    constexpr Extended L1 = 0xb.17217f7d1cp-10L;        // ln2/64, its first 44 bits
    constexpr Extended L2 = 0xf.79abc9e3b39803fp-54L;   // the next 64
    constexpr Extended Shifter = 0xcp+60L;              // 1.5 x 2^63: sums round to integers
    const Extended KF = (X * InvL + Shifter) - Shifter;
    const std::int64_t K = IntegerOf(KF);
    const int M = static_cast<int>(K >> 6);  // floor(K / 64)
    const int J = static_cast<int>(K & 63);

    const ExtendedPair R = TwoSum(X - KF * L1, -(KF * L2));
    const Extended RH = R.High;
    const Extended C3 = RH * RH * RH *
                        (0xa.aaaaaaaaaaaaaabp-6L +
                         RH * (0xa.aaaaaaaaaaaaaabp-8L +
                               RH * (0x8.888888888888889p-10L +
                                     RH * (0xb.60b60b60b60b60bp-13L +
                                           RH * (0xd.00d00d00d00d00dp-16L +
                                                 RH * (0xd.00d00d00d00d00dp-19L +
                                                       RH * 0xb.8ef1d2ab6399c7dp-22L))))));
    const ExtendedPair Square = TwoProduct(RH, RH);
    const ExtendedPair P = FastTwoSum(RH, Square.High * 0.5L);
    const Extended PL = P.Low + (R.Low + (Square.Low * 0.5L + (RH * R.Low + C3)));

    const ExpTableEntry& T = ExpTable[J];
    const ExtendedPair M1 = TwoProduct(T.High, P.High);
    const ExtendedPair S = FastTwoSum(T.High, M1.High);
    const Extended Low = S.Low + (M1.Low + (T.High * PL + (T.Low + T.Low * P.High)));
    const ExtendedPair V = FastTwoSum(S.High, Low);
    if (!RoundsToHigh(V, V.High * 0x1p-82L)) return false;
    Result = V.High * PowerOfTwo(M);
    return true;
}

QUORVANE_EXTENDED_NAMESPACE_END
