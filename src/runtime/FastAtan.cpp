#include <cstdint>

#include "Elementary.h"
#include "FastElementary.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::Hex128;
using fixed_point::MulHigh;
using fixed_point::Reciprocal;
using fixed_point::U128;

// atan(j/64) x 2^128 for j = 0 ... 64, rounded down (computed with MPFR).
constexpr U128 Arctangents[65] = {
    Hex128(0x0000000000000000u, 0x0000000000000000u),
    Hex128(0x03FFEAAB776E5356u, 0xEF9E31590057DD81u),
    Hex128(0x07FF556EEA5D892Au, 0x13BCEBBB6ED46310u),
    Hex128(0x0BFDC0C2186D14FCu, 0xF220E10D61DF56ECu),
    Hex128(0x0FFAADDB967EF4E3u, 0x6CB2792DC0E2E0D5u),
    Hex128(0x13F59F0E7C559D6Bu, 0x1338A177E11CD9BEu),
    Hex128(0x17EE182602F10E8Cu, 0x126ACFCF099F06CEu),
    Hex128(0x1BE39EBE6F07C37Du, 0xEE3CA681661CBB3Du),
    Hex128(0x1FD5BA9AAC2F6DC6u, 0x5912F313E7D111DEu),
    Hex128(0x23C3F5F6086E4DC9u, 0x6F4DD64A60E82BE6u),
    Hex128(0x27ADDDD18CC4D8B0u, 0xD1D8674940D83FA1u),
    Hex128(0x2B93023C7D84D3BEu, 0xAD534FFBC30B7A65u),
    Hex128(0x2F72F6979CB6044Du, 0x1EC2D3E207271D21u),
    Hex128(0x334D51D2D90C4C39u, 0xEC03CF68691BBACEu),
    Hex128(0x3721AEA524C14408u, 0xBD88697072D54BC0u),
    Hex128(0x3AEFABBE40AE6CE3u, 0x2468A9A2CBEF5E39u),
    Hex128(0x3EB6EBF25901BAC5u, 0x5B71E7BD7DE885F9u),
    Hex128(0x4277165F618D8962u, 0xE47390CB8655E9D1u),
    Hex128(0x462FD68C2FC5E098u, 0x6523A458DFC414C6u),
    Hex128(0x49E0DC815FBD16F8u, 0x8322C92037F0A23Du),
    Hex128(0x4D89DCDC1FAF2F34u, 0xE2D5DA4C693D7994u),
    Hex128(0x512A90DB0ABC26A2u, 0xA1BC3AA4C45C6CF1u),
    Hex128(0x54C2B6654735276Du, 0x4CDBFBBDFBECF460u),
    Hex128(0x5852100C273F8658u, 0xDA8EA8EE100507E1u),
    Hex128(0x5BD86507937BC239u, 0xC55190916E7F2241u),
    Hex128(0x5F55812D8ECFDD69u, 0xC885C2B249A08813u),
    Hex128(0x62C934E5286C95B6u, 0xD0BA3748FA85146Eu),
    Hex128(0x6633551535AC619Eu, 0x6C988FD0A76CDBE1u),
    Hex128(0x6993BB0F308FF2DBu, 0x213E4AF4800F389Bu),
    Hex128(0x6CEA44769971B1AEu, 0x187B1CA504031A2Eu),
    Hex128(0x7036D3253B27BE33u, 0xE318F6CB3CC65C01u),
    Hex128(0x73794D0CB04D425Du, 0x305BBE70E536E164u),
    Hex128(0x76B19C1586ED3DA2u, 0xB7F222F65E1D4681u),
    Hex128(0x79DFADFC5D68D10Eu, 0x53DC1BF34356F9FDu),
    Hex128(0x7D03742D50505F2Eu, 0x33691E3EAEE47661u),
    Hex128(0x801CE39E0D205C99u, 0xA6D6C6C54D938596u),
    Hex128(0x832BF4A6D9867E2Au, 0x4B6A09CB61A515C0u),
    Hex128(0x8630A2DADA1ED065u, 0xD3E84ED5013CA37Du),
    Hex128(0x892AECDFDE9547B5u, 0x094478FC472B4AFBu),
    Hex128(0x8C1AD445F3E09B8Cu, 0x439D801860205920u),
    Hex128(0x8F005D5EF7F59F9Bu, 0x5C835E1665C43747u),
    Hex128(0x91DB8F1664F350E2u, 0x10E4F9C1126E021Fu),
    Hex128(0x94AC72C9847186F6u, 0x18C4F393F78A32F8u),
    Hex128(0x97731420365E538Bu, 0xABD3FE19F1AEB6B2u),
    Hex128(0x9A2F80E671BDDA20u, 0x4226F8E2204FF3BCu),
    Hex128(0x9CE1C8E6A0B8CDB9u, 0xF799C4E8174CF11Cu),
    Hex128(0x9F89FDC4F4B7A1ECu, 0xF8B492644F0701DFu),
    Hex128(0xA22832DBCADAAE08u, 0x92FE9C08637AF0E5u),
    Hex128(0xA4BC7D1934F70924u, 0x19A87F2A457DAC9Eu),
    Hex128(0xA746F2DDB7602294u, 0x67B7D66F2D74E019u),
    Hex128(0xA9C7ABDC4830F5C8u, 0x916A84B5BE7933F5u),
    Hex128(0xAC3EC0FB997DD6A1u, 0xA36273A56AFA8EF4u),
    Hex128(0xAEAC4C38B4D8C080u, 0x14725E2F3E52070Au),
    Hex128(0xB110688AEBDC6F6Au, 0x43D65788B9F6A7B5u),
    Hex128(0xB36B31C91F043691u, 0x590141744462F939u),
    Hex128(0xB5BCC49059ECC4AFu, 0xF8F3CEE75E3907D5u),
    Hex128(0xB8053E2BC2319E73u, 0xCB2DA55210A4443Du),
    Hex128(0xBA44BC7DD470782Fu, 0x654C2CB10942E386u),
    Hex128(0xBC7B5DEAE98AF280u, 0xD4113006E80FB290u),
    Hex128(0xBEA94144FD049AACu, 0x1043C5E755282E7Du),
    Hex128(0xC0CE85B8AC526640u, 0x89DD62C46E92FA24u),
    Hex128(0xC2EB4ABB661628B5u, 0xB373FE45C61BB9FAu),
    Hex128(0xC4FFAFFABF8FBD54u, 0x8CB43D10BC9E0221u),
    Hex128(0xC70BD54CE602EE13u, 0xE7D54FBD09F2BE38u),
    Hex128(0xC90FDAA22168C234u, 0xC4C6628B80DC1CD1u),
};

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
