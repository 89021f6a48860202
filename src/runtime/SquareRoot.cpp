#include <bit>
#include <cstdint>

#include "Elementary.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The x87 type's is inline in Elementary.h.
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE

namespace {

// floor(sqrt(N)) and N minus its square, digit by digit.
void IntegerSquareRoot(soft_extended_detail::U128 N, std::uint64_t& Root,
                       soft_extended_detail::U128& Rest) {
    using soft_extended_detail::U128;
    U128 Result = 0;
    for (U128 One = U128(1) << 126; One != 0; One >>= 2) {
        if (N >= Result + One) {
            N -= Result + One;
            Result = (Result >> 1) + One;
        } else {
            Result >>= 1;
        }
    }
    Root = static_cast<std::uint64_t>(Result);
    Rest = N;
}

}  // namespace

Extended Sqrt(Extended X) {
    using Kind = SoftExtended::Kind;
    const Kind K = SoftExtended::KindOf(X);
    if (K >= Kind::QNaN) return X + X;  // the arithmetic's NaN rules, as the unit's fsqrt
    if (K == Kind::Zero) return X;
    if (X.Negative()) {
        SoftFaultFlags |= SoftInvalid;
        return SoftExtended::DefaultNaN();
    }
    if (K == Kind::Infinite) return X;

    // X = Sig x 2^(E - 63) with the leading bit of Sig set.
    int E = static_cast<int>(X.Biased() == 0 ? 1 : X.Biased()) - SoftExtended::Bias;
    std::uint64_t Sig = X.Significand;
    const int Lead = std::countl_zero(Sig);
    Sig <<= Lead;
    E -= Lead;
    // X = N x 2^(E - 63 - S) with an even power and N of 127 or 128 bits, so that the root
    // of N has exactly 64.
    const int S = (E % 2 != 0) ? 64 : 63;
    std::uint64_t Root;
    soft_extended_detail::U128 Rest;
    IntegerSquareRoot(soft_extended_detail::U128(Sig) << S, Root, Rest);
    // sqrt(N) lies in [Root, Root + 1); it is above Root + 1/2 exactly when
    // N >= Root^2 + Root + 1, i.e. Rest > Root (it is never the midpoint: the square of a
    // 65-bit odd number has more than 128 bits).
    int Q = (E - 63 - S) / 2 + 63;  // the exponent of Root's leading bit
    if (Rest > Root) {
        ++Root;
        if (Root == 0) {
            Root = SoftExtended::IntegerBit;
            ++Q;
        }
    }
    // The root of any finite value is normal: from 2^-8223 to below 2^8192.
    return SoftExtended::FromBits(static_cast<std::uint16_t>(Q + SoftExtended::Bias), Root);
}

#endif

QUORVANE_EXTENDED_NAMESPACE_END
