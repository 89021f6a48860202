#include <cstdint>

#include "ExtendedPair.h"
#include "FastElementary.h"
#include "FixedExp.h"
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using fixed_point::Hex128;
using fixed_point::InverseFactorial;
using fixed_point::MulHigh;

// 2^(j/64) x 2^127, j = 0 ... 63, one unit short at most (computed with MPFR)
constexpr U128 Powers[64] = {
    Hex128(0x8000000000000000u, 0x0000000000000000u),
    Hex128(0x8164D1F3BC030773u, 0x7BE56527BD14DEF4u),
    Hex128(0x82CD8698AC2BA1D7u, 0x3E2A475B46520BFFu),
    Hex128(0x843A28C3ACDE4046u, 0x1AF92ECA13FD1582u),
    Hex128(0x85AAC367CC487B14u, 0xC5C95B8C2154C1B2u),
    Hex128(0x871F61969E8D1010u, 0x3A1727C57B52A956u),
    Hex128(0x88980E8092DA8527u, 0x5DF8D76C98C67562u),
    Hex128(0x8A14D575496EFD9Au, 0x080CA1D92C3680C2u),
    Hex128(0x8B95C1E3EA8BD6E6u, 0xFBE4628758A53C90u),
    Hex128(0x8D1ADF5B7E5BA9E5u, 0xB4C7B4968E41AD36u),
    Hex128(0x8EA4398B45CD53C0u, 0x2DC0144C8783D4C5u),
    Hex128(0x9031DC431466B1DCu, 0x775814A8494E87E2u),
    Hex128(0x91C3D373AB11C336u, 0x0FD6D8E0AE5AC9D8u),
    Hex128(0x935A2B2F13E6E92Bu, 0xD339940E9D924EE7u),
    Hex128(0x94F4EFA8FEF70961u, 0x2E8AFAD12551DE54u),
    Hex128(0x96942D3720185A00u, 0x48EA9B683A9C22C4u),
    Hex128(0x9837F0518DB8A96Fu, 0x46AD23182E42F6F6u),
    Hex128(0x99E0459320B7FA64u, 0xE43086CB34B5FCAEu),
    Hex128(0x9B8D39B9D54E5538u, 0xA2A817A2A3CC3F1Fu),
    Hex128(0x9D3ED9A72CFFB750u, 0xDE494CF050E99B0Bu),
    Hex128(0x9EF5326091A111ADu, 0xA0911F09EBB9FDD1u),
    Hex128(0xA0B0510FB9714FC2u, 0x192DC79EDB0FD9A9u),
    Hex128(0xA27043030C496818u, 0x9B7A04EF80CFDEA7u),
    Hex128(0xA43515AE09E6809Eu, 0x0D1DB4831781E1EEu),
    Hex128(0xA5FED6A9B15138EAu, 0x1CBD7F621710701Bu),
    Hex128(0xA7CD93B4E9653569u, 0x9EC5B4D5039F72AFu),
    Hex128(0xA9A15AB4EA7C0EF8u, 0x541E24EC3531FA73u),
    Hex128(0xAB7A39B5A93ED337u, 0x658023B2759E0079u),
    Hex128(0xAD583EEA42A14AC6u, 0x4980A8C8F59A2EC4u),
    Hex128(0xAF3B78AD690A4374u, 0xDF26101CCBB35032u),
    Hex128(0xB123F581D2AC258Fu, 0x87D037E96D215D8Eu),
    Hex128(0xB311C412A9112489u, 0x3ECF14DC798A519Bu),
    Hex128(0xB504F333F9DE6484u, 0x597D89B3754ABE9Fu),
    Hex128(0xB6FD91E328D17791u, 0x07165F0DDD541A59u),
    Hex128(0xB8FBAF4762FB9EE9u, 0x1B879778566B65A1u),
    Hex128(0xBAFF5AB2133E45FBu, 0x74D519D24593838Cu),
    Hex128(0xBD08A39F580C36BEu, 0xA8811FB66D0FAF7Au),
    Hex128(0xBF1799B67A731082u, 0xE815D0ABCBF0B850u),
    Hex128(0xC12C4CCA66709456u, 0x7C457D59A50087B5u),
    Hex128(0xC346CCDA24976407u, 0x20EC856128B83A42u),
    Hex128(0xC5672A115506DADDu, 0x3E2AD0C964DD9F37u),
    Hex128(0xC78D74C8ABB9B15Cu, 0xC13A2E3976C0277Eu),
    Hex128(0xC9B9BD866E2F27A2u, 0x80E1F92A0511697Eu),
    Hex128(0xCBEC14FEF2727C5Cu, 0xF4907C8F45EBF6DCu),
    Hex128(0xCE248C151F8480E3u, 0xE235838F95F2C6EDu),
    Hex128(0xD06333DAEF2B2594u, 0xD6D45C6559A4D502u),
    Hex128(0xD2A81D91F12AE45Au, 0x12248E57C3DE4028u),
    Hex128(0xD4F35AABCFEDFA1Fu, 0x5921DEFFA6262C5Au),
    Hex128(0xD744FCCAD69D6AF4u, 0x39A68BB9902D3FDEu),
    Hex128(0xD99D15C278AFD7B5u, 0xFE873DECA3E12BABu),
    Hex128(0xDBFBB797DAF23755u, 0x3D840D5A9E29AA64u),
    Hex128(0xDE60F4825E0E9123u, 0xDD07A2D9E8466859u),
    Hex128(0xE0CCDEEC2A94E111u, 0x065895048DD333CAu),
    Hex128(0xE33F8972BE8A5A51u, 0x09BFE90795980EECu),
    Hex128(0xE5B906E77C8348A8u, 0x1E5E8F4A4EDBB0ECu),
    Hex128(0xE8396A503C4BDC68u, 0x791790D0AC70C7DDu),
    Hex128(0xEAC0C6E7DD24392Eu, 0xD02D75B3706E54FAu),
    Hex128(0xED4F301ED9942B84u, 0x600D2DB6A64BFB12u),
    Hex128(0xEFE4B99BDCDAF5CBu, 0x46561CF6948DB912u),
    Hex128(0xF281773C59FFB139u, 0xE8980A9CC8F47A4Bu),
    Hex128(0xF5257D152486CC2Cu, 0x7B9D0C7AED980FC3u),
    Hex128(0xF7D0DF730AD13BB8u, 0xFE90D496D60FB6EAu),
    Hex128(0xFA83B2DB722A033Au, 0x7C25BB14315D7FCCu),
    Hex128(0xFD3E0C0CF486C174u, 0x853F3A5931E0EE03u),
};

constexpr int Terms = 10;

struct Coefficients {
    U128 C[Terms + 1];  // 1/k!, k = 2 ... Terms
};

constexpr Coefficients MakeCoefficients() {
    Coefficients R{};
    for (int K = 2; K <= Terms; ++K) R.C[K] = InverseFactorial(K);
    return R;
}

constexpr Coefficients Series = MakeCoefficients();

}  // namespace

// e^X = 2^M 2^(J/64) e^r for 2^-40 <= |X| < 2^14 with normal results, in 128-bit fixed point:
// K = 64 M + J the integer nearest to X 64/ln 2 (found in the extended arithmetic; any K near
// it would do), r = X - K ln2/64 with |r| < 2^-7.4.
//
// The error: X 2^113 exact (X's last place is 2^-103 at least); K ln2/64 from ln2/64's first
// 177 bits (LH, LL), within two units of 2^-113; so r within 2^16 units of 2^-128.
// e^r - 1 = r + r^2 B, B = 1/2! + r/3! + ... + r^8/10! by Horner on |r| (every step positive:
// 1/k! > |r|/(k+1)!), within 8 units; r^2 within 2^10, r^2 B within 2^10; the series cut
// after r^10/10!: below 2^-107.8. In units of 2^-127 for the result: T (2^(J/64)) one short,
// T (e^r - 1) within 2^17 + 2, the cut 2^20.2: ExpError = 2^21 bounds all, 2^-106 of it.
bool FixedExp(Extended X, U128& V, int& M) {
    std::uint64_t Significand;
    int Biased;
    bool Negative;
    fixed_point::Unpack(X, Significand, Biased, Negative);
    if (Biased < 16383 - 40 || Biased >= 16383 + 14 || (Significand >> 63) == 0) return false;
    constexpr Extended InvL = 0xb.8aa3b295c17f0bcp+3L;  // 64/ln 2
    Extended KF;
    const std::int64_t K = NearestInteger(X * InvL, KF);
    M = static_cast<int>(K >> 6);  // floor(K / 64)
    const int J = static_cast<int>(K & 63);

    using soft_extended_detail::MulWide;
    const U128 XF = U128(Significand) << (Biased - 16383 - 63 + 113);  // |X| 2^113
    constexpr std::uint64_t LHHigh = 0x0000058B90BFBE8Eu, LHLow = 0x7BCD5E4F1D9CC01Fu,
                            LL = 0x97B57A079A193394u;
    const std::uint64_t AK = static_cast<std::uint64_t>(K < 0 ? -K : K);
    const U128 KL = MulWide(AK, LHLow) + (MulWide(AK, LHHigh) << 64) + (MulWide(AK, LL) >> 64);
    // K has the sign of X (or is 0): r = +-(|X| - |K| ln2/64).
    const bool RNegative = XF >= KL ? Negative : !Negative;
    const U128 RM = (XF >= KL ? XF - KL : KL - XF) << 15;

    U128 B = Series.C[Terms];
    for (int I = Terms - 1; I >= 2; --I)
        B = RNegative ? Series.C[I] - MulHigh(RM, B) : Series.C[I] + MulHigh(RM, B);
    const U128 Q = MulHigh(MulHigh(RM, RM), B);
    const U128 D = RNegative ? RM - Q : RM + Q;  // |e^r - 1|, below 2^-7.3
    const U128 T = Powers[J];
    const U128 TD = MulHigh(T, D);
    V = RNegative ? T - TD : T + TD;  // T e^r in Q1.127
    return true;
}

bool FastExp(Extended X, Extended& Result) {
    U128 V;
    int M;
    return FixedExp(X, V, M) && fixed_point::RoundFixed(V, ExpError, false, Result, M + 1);
}

QUORVANE_EXTENDED_NAMESPACE_END
