#include <cstdint>

#include "Elementary.h"
#include "FastElementary.h"
#include "FixedPoint.h"
#include "LnTable.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::MulHigh;
using fixed_point::U128;
using I128 = __int128;

constexpr int Terms = 11;

struct Coefficients {
    U128 C[Terms + 1];  // 1/k, k = 2 ... Terms
};

constexpr Coefficients MakeCoefficients() {
    Coefficients R{};
    for (int K = 2; K <= Terms; ++K) R.C[K] = ~U128(0) / static_cast<unsigned>(K);
    return R;
}

constexpr Coefficients Series = MakeCoefficients();

// |E ln 2 + S| in Q15.113 for E != 0, from ln 2 x 2^177 = LH 2^64 + LL (within 2 units), S in
// Q0.128 cut to 2^-113 (one more); S has the smaller magnitude.
U128 EPlusS(int E, I128 S) {
    using soft_extended_detail::MulWide;
    constexpr std::uint64_t LHHigh = 0x000162E42FEFA39Eu, LHLow = 0xF35793C7673007E5u,
                            LL = 0xED5E81E6864CE531u;
    const std::uint64_t AE = static_cast<std::uint64_t>(E < 0 ? -E : E);
    const U128 W = MulWide(AE, LHLow) + (MulWide(AE, LHHigh) << 64) + (MulWide(AE, LL) >> 64);
    const I128 S113 = S >> 15;
    return static_cast<U128>(E > 0 ? static_cast<I128>(W) + S113 : static_cast<I128>(W) - S113);
}

// ln(1 + r) in Q0.128 (two's complement) for r = R 2^-126 (R two's complement, |r| < 2^-9.9,
// within 4 units of 2^-128 once shifted), in 64-bit words: r - z (Be - r Bo), z = r^2,
// Be = 1/2 + z/4 + z^2/6 + z^3/8, Bo = 1/3 + z/5 + z^2/7, the series cut after r^8/8 (the
// rest below 2^-92.3). z = r^2 2^80 from |r| 2^72 (< 2^62.1): short by 2^-0.9 + 1 units of
// 2^-80. Be and Bo by Horner on z 2^64, the coefficients one unit short: within 3.1 and 2.1
// units of 2^-64, r Bo within 1.2 more, so Be - r Bo (about 1/2) within 4.5. z (Be - r Bo)
// within 1 + 0.51 x 1.54 + 2^-3.8 x 4.5 < 2.1 units of 2^-80; with r's error and the cut,
// ln(1 + r) within 2.11 x 2^48 units of 2^-128. With -ln C's unit and the cut of S to
// 2^-113 and E ln 2's 2 units: within 2^34.1 + 4 < 2^35 units of 2^-113, for a result of
// 0.28 at least: 2^-76 of it. (Where E = 0 the result can be as small as 2^-64: the precise
// evaluation does that.)
I128 QuickLn(U128 R) {
    using fixed_point::MulHigh64;
    const U128 RQ = R << 2;  // r in Q0.128
    const U128 Sign = 0 - (RQ >> 127);
    const U128 Magnitude = (RQ ^ Sign) - Sign;
    const std::uint64_t R72 = static_cast<std::uint64_t>(Magnitude >> 56);
    const std::uint64_t Z = MulHigh64(R72, R72), Z64 = Z >> 16;
    auto C = [](int K) { return static_cast<std::uint64_t>(Series.C[K] >> 64); };
    const std::uint64_t Be =
        C(2) + MulHigh64(Z64, C(4) + MulHigh64(Z64, C(6) + MulHigh64(Z64, C(8))));
    const std::uint64_t Bo = C(3) + MulHigh64(Z64, C(5) + MulHigh64(Z64, C(7)));
    const std::uint64_t B = Be - static_cast<std::uint64_t>(fixed_point::MulHighSigned(
                                     static_cast<std::int64_t>(RQ >> 64), Bo));
    return static_cast<I128>(RQ) - (static_cast<I128>(MulHigh64(Z, B)) << 48);
}

}  // namespace

// ln X = E ln 2 - ln C + ln(1 + r) for a positive normal X = 2^E m, m in [0.75, 1.5), in
// 128-bit fixed point: J = round(512 m), C = 512/J (LnTable) and r = m C - 1, |r| < 2^-9.9.
//
// The error: m C by MulHigh (m's low half is zero: under one unit of 2^-126), so r within 4
// units of 2^-128; ln(1 + r) = r - r^2 B with B = 1/2 - r/3 + ... -+ r^9/11 by Horner on |r|
// (every step positive: 1/k > |r|/(k+1)), within 4 units; r^2 within 3, r^2 B within 4; the
// series cut after r^11/11: below 2^-122, 64 units; -ln C one unit short. So S = -ln C +
// ln(1 + r) within 80 units of 2^-128: Err = 128 when E = 0 (S is the result; it needs
// |S| >= 2^-41 for the test), and 8 units of 2^-113 when E != 0 (E ln 2 from ln 2's first 177
// bits within 2, S cut to 2^-113 within 1 more; the result is 0.28 at least).
static bool FastLn(fixed_point::Argument X, Extended& Result) {
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    if (Negative || Biased == 0 || Biased == 0x7FFF || (Significand >> 63) == 0) return false;
    int E = Biased - 16383;
    U128 M = U128(Significand) << 64;          // m = Significand / 2^63 in Q1.127
    if (Significand >= 0xC000000000000000u) {  // m / 2 instead
        M >>= 1;
        ++E;
    }
    const unsigned J = static_cast<unsigned>((M + (U128(1) << 117)) >> 118);  // round(512 m)
    const LnTableEntry& T = LnTable[J - 384];

    // m C in Q2.126, less 1: r in Q0.128.
    const U128 Product = MulHigh(M, T.C);
    constexpr U128 One = U128(1) << 126;
    const bool RNegative = Product < One;
    const U128 RM = (RNegative ? One - Product : Product - One) << 2;

    const I128 MinusLnC =
        T.Negative ? -static_cast<I128>(T.MinusLnC) : static_cast<I128>(T.MinusLnC);
    // The quick evaluation first, within 2^35 units of 2^-113 (QuickLn).
    if (E != 0 && fixed_point::RoundFixed(EPlusS(E, MinusLnC + QuickLn(Product - One)),
                                          U128(1) << 35, E < 0, Result, 15))
        return true;
    U128 B = Series.C[Terms];
    for (int K = Terms - 1; K >= 2; --K)
        B = RNegative ? Series.C[K] + MulHigh(RM, B) : Series.C[K] - MulHigh(RM, B);
    const U128 Q = MulHigh(MulHigh(RM, RM), B);
    // ln(1 + r) = r - r^2 B for r >= 0; -(|r| + r^2 B) for r < 0.
    const I128 LnR = RNegative ? -static_cast<I128>(RM + Q) : static_cast<I128>(RM - Q);
    const I128 S = MinusLnC + LnR;
    if (E == 0) {
        const bool SNegative = S < 0;
        return fixed_point::RoundFixed(static_cast<U128>(SNegative ? -S : S), 128, SNegative,
                                       Result);
    }
    return fixed_point::RoundFixed(EPlusS(E, S), 8, E < 0, Result, 15);
}

Extended RoundedLn(Extended X) {
    return Evaluate<FastLn>(ElementaryFunction::Ln, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
