#include <cstdint>
#include <cstring>

#include "ExtendedPair.h"
#include "FastElementary.h"
#include "LnTable.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// X = 2^E m for a positive normal X, m in [0.75, 1.5).
void SplitNormal(Extended X, int& E, Extended& Mantissa) {
    unsigned char Bytes[sizeof(Extended)];
    std::memcpy(Bytes, &X, sizeof X);
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, Bytes, 8);
    std::memcpy(&SignExponent, Bytes + 8, 2);
    E = static_cast<int>(SignExponent & 0x7FFFu) - 16383;
    SignExponent = 16383;  // m in [1, 2)
    if (Significand >= 0xC000000000000000u) {
        SignExponent = 16382;
        ++E;
    }
    std::memcpy(Bytes + 8, &SignExponent, 2);
    std::memcpy(&Mantissa, Bytes, sizeof Mantissa);
}

}  // namespace

// ln X = E ln 2 - ln C + ln(1 + r) with X = 2^E m, m in [0.75, 1.5), J = round(512 m),
// C = 512/J rounded (LnTable) and r = m C - 1, |r| < 2^-10 + 2^-63.
//
// The error (u = 2^-64): m C = ph + pl exactly (TwoProduct); ph - 1 exact (ph is within a
// factor 2 of 1); r = rh + rl by TwoSum exactly. ln(1 + r) = rh + rl - rh^2/2 (TwoProduct,
// exact) - rh rl (< 2^-73, rounded: 2^-137) + c3, c3 = rh^3 (1/3 - rh/4 + ... + rh^6/9) by
// Horner, |c3| < 2^-31.5, its rounding < 5u|c3| < 2^-93, rl left out of c3 < 2^-93, the
// series cut after r^9/9: < 2^-100. ln 2 = LN2H + LN2L with LN2H of 49 bits (E LN2H exact)
// within 2^-113, E < 2^15; -ln C within 2^-128 (relative). The sums of the leading parts by
// TwoSum exactly, of the rests with roundings below 2^-120 of the result.
// The result: at least ln(4/3) > 0.28 in magnitude when E != 0; otherwise either
// C = 1 and the result is r within 2^-62 relative in every term, or |ln C| > 2^-9.01 and the
// result exceeds 2^-10.1: the absolute 2^-92 is below 2^-81.9 of it. The test allows 2^-81.
bool FastLn(Extended X, Extended& Result) {
    if (!(X >= 0x1p-16380L && X <= 0x1p+16380L)) return false;  // normal, NaNs out
    int E;
    Extended Mantissa;
    SplitNormal(X, E, Mantissa);
    constexpr Extended Shifter = 0xcp+60L;
    const std::int64_t J = IntegerOf((Mantissa * 512 + Shifter) - Shifter);
    const LnTableEntry& T = LnTable[J - 384];

    const ExtendedPair Product = TwoProduct(Mantissa, T.C);
    const ExtendedPair R = TwoSum(Product.High - 1, Product.Low);
    const Extended RH = R.High;
    const Extended C3 =
        RH * RH * RH *
        (0xa.aaaaaaaaaaaaaabp-5L +
         RH * (-0x8p-5L + RH * (0xc.ccccccccccccccdp-6L +
                                RH * (-0xa.aaaaaaaaaaaaaabp-6L +
                                      RH * (0x9.249249249249249p-6L +
                                            RH * (-0x8p-6L + RH * 0xe.38e38e38e38e38ep-7L))))));
    const ExtendedPair Square = TwoProduct(RH, RH);

    constexpr Extended Ln2High = 0xb.17217f7d1cfp-4L;
    constexpr Extended Ln2Low = 0xf.35793c7673007e6p-53L;
    const Extended EF = static_cast<Extended>(E);
    const ExtendedPair S2 = TwoSum(EF * Ln2High, T.High);
    const ExtendedPair S3 = TwoSum(S2.High, RH);
    const ExtendedPair S4 = TwoSum(S3.High, -(Square.High * 0.5L));
    const Extended Low =
        S2.Low + S3.Low + S4.Low +
        (EF * Ln2Low + (T.Low + (R.Low - (Square.Low * 0.5L + (RH * R.Low - C3)))));
    const ExtendedPair V = FastTwoSum(S4.High, Low);
    if (!RoundsToHigh(V, Abs(V.High) * 0x1p-81L)) return false;
    Result = V.High;
    return true;
}

QUORVANE_EXTENDED_NAMESPACE_END
