#include <cstdint>

#include "AtanTable.h"
#include "Elementary.h"
#include "FastElementary.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::Hex128;
using fixed_point::MulHigh;
using fixed_point::Reciprocal;
using fixed_point::U128;

using atan_table::Arctangents;

constexpr int Terms = 8;

struct Coefficients {
    U128 C[Terms + 1];  // 1/(2k+1), k = 1 ... Terms
};

constexpr Coefficients MakeCoefficients() {
    Coefficients R{};
    for (int K = 1; K <= Terms; ++K) R.C[K] = ~U128(0) / static_cast<unsigned>(2 * K + 1);
    return R;
}

constexpr Coefficients Series = MakeCoefficients();

// atan u for u in [0, 1) given in Q1.127 (within 66 units of 2^-128 when U is), as Q0.128:
// atan(j/64) + atan(d), j = round(64 u), d = (u - j/64) / (1 + u j/64), |d| <= 2^-7.
// u j/64 exactly (to its floor); 1 + u j/64 < 2 by Reciprocal within 33 units of 2^-127, so d
// within 2^-121 of itself and 8 units; atan d = d - d Z H, Z = d^2, H = 1/3 - Z/5 + ... +
// Z^7/17 by Horner (positive steps, within 4), the series cut below 2^-130: within 32 units,
// and the table's one: 64 units in all.
//
// Quick, the evaluation tried first: atan d = d - d z H in 64-bit words, H = 1/3 - z/5 + z^2/7
// - z^3/9 + z^4/11 by Horner on z 2^64 (each coefficient one unit short, within 2 units), the
// series cut after d^11/11 (the rest below 2^-94.7); z = d^2 2^76 from |d| 2^70 (< 2^63):
// within 2 units of 2^-76; z H within 1 unit of 2^-76 more (and H's error times z, below
// 2^-12 of one), d z H: d's 2^-70 times z H < 2^-15.6, z H's unit times d < 2^-7, and the
// product's unit of 2^-82: within 1.6 x 2^-82 in all. With d's and the table's units, and
// U's: within 2^47 units of 2^-128 (QuickAtanError), an absolute bound: for a result below
// 2^-17 or so the rounding test turns it down and the precise evaluation does it.
constexpr U128 QuickAtanError = U128(1) << 48;

template <bool Quick>
U128 ArctangentBelowOne(U128 U) {
    using fixed_point::MulHigh64;
    const unsigned J = static_cast<unsigned>((U + (U128(1) << 120)) >> 121);
    const U128 C = U128(J) << 121;
    const U128 UC = (U >> 6) * J + (((U & 63) * J) >> 6);
    const U128 Y = Reciprocal((U128(1) << 127) + UC);
    // |u - j/64| and its sign, without a branch: the sign is as likely as not.
    const U128 Difference = U - C;
    const U128 DSign = 0 - (Difference >> 127);
    const U128 D = MulHigh((Difference ^ DSign) - DSign, Y) << 2;
    U128 AtanD;
    if (Quick) {
        const std::uint64_t D70 = static_cast<std::uint64_t>(D >> 58);
        const std::uint64_t Z = MulHigh64(D70, D70), Z64 = Z >> 12;
        auto K = [](int I) { return static_cast<std::uint64_t>(Series.C[I] >> 64); };
        const std::uint64_t H =
            K(1) -
            MulHigh64(Z64,
                      K(2) - MulHigh64(Z64, K(3) - MulHigh64(Z64, K(4) - MulHigh64(Z64, K(5)))));
        AtanD = D - (U128(MulHigh64(D70, MulHigh64(Z, H))) << 46);
    } else {
        const U128 Z = MulHigh(D, D);
        U128 H = Series.C[Terms];
        for (int K = Terms - 1; K >= 1; --K) H = Series.C[K] - MulHigh(Z, H);
        AtanD = D - MulHigh(D, MulHigh(Z, H));
    }
    return Arctangents[J] + ((AtanD ^ DSign) - DSign);
}

}  // namespace

// atan X for 2^-32 <= |X| < 2^66 but 1: below 1 directly; above, pi/2 - atan(1/|X|) with 1/|X|
// by Reciprocal (within 33 units of 2^-127), pi/2 one unit short.
static bool FastAtan(fixed_point::Argument X, Extended& Result) {
    if (fixed_point::Tiny(X, 32)) {  // atan X = X - X^3/3: rounds to X as sin X does
        fixed_point::Store(X, Result);
        return true;
    }
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    // Infinities and NaNs (and the encodings the unit rejects) to ElementaryFallback.
    if (Biased < 16383 - 32 || Biased == 0x7FFF || (Significand >> 63) == 0) return false;
    if (Biased >= 16383 + 66) {
        // pi/2 - 1/|X| - ..., 1/|X| <= 2^-66: pi/2 lies 0.767 of a place above C90FDAA22168C234
        // x 2^-63, and less an eighth of a place at most it still rounds up, to ...C235.
        fixed_point::Store(Negative, 16383, 0xC90FDAA22168C235u, Result);
        return true;
    }
    const int E = Biased - 16383;  // |X| in [2^E, 2^(E+1))
    if (E < 0) {
        const U128 U = U128(Significand) << (64 + E);  // Q1.127, exact
        return fixed_point::RoundFixed(ArctangentBelowOne<true>(U), QuickAtanError, Negative,
                                       Result) ||
               fixed_point::RoundFixed(ArctangentBelowOne<false>(U), 128, Negative, Result);
    }
    if (E == 0 && Significand == std::uint64_t{1} << 63) return false;  // 1: its own test
    const U128 U = Reciprocal(U128(Significand) << 64) >> E;
    constexpr U128 HalfPi = Hex128(0xC90FDAA22168C234u, 0xC4C6628B80DC1CD1u);  // Q1.127
    return fixed_point::RoundFixed(HalfPi - (ArctangentBelowOne<true>(U) >> 1), QuickAtanError,
                                   Negative, Result, 1) ||
           fixed_point::RoundFixed(HalfPi - (ArctangentBelowOne<false>(U) >> 1), 256, Negative,
                                   Result, 1);
}

Extended RoundedAtan(Extended X) {
    return Evaluate<FastAtan>(ElementaryFunction::Atan, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
