// The Taylor recurrences' fused interval sums (SumOfProducts.h) against the interval operators'
// own loop, bit for bit, over every sign case of the factors, zeros of either sign, infinite
// bounds and nothing proven; under a hold of the rounding (where the fused loop runs) and
// without it, rounded outwards and, when the tests ask for it, inwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ExtendedBits.h"
#include "SoftExtended.h"
#include "SoftOperands.h"
#include "SumOfProducts.h"

namespace {

// Bit for bit, or both not a number.
bool Same(Extended A, Extended B) {
    if (IsNaN(A) || IsNaN(B)) return IsNaN(A) && IsNaN(B);
    return BitsOf(static_cast<long double>(A)) == BitsOf(static_cast<long double>(B));
}
bool Same(const Interval& A, const Interval& B) {
    return Same(A.Lo, B.Lo) && Same(A.Hi, B.Hi);
}

// A number of any size (the operand source's weighting towards where rounding goes wrong), or
// now and then one of the values the sign cases turn on.
Extended DrawNumber(OperandSource& Source, std::mt19937_64& Random) {
    const Extended Inf = std::numeric_limits<Extended>::infinity();
    const Extended Special[] = {0, -Extended(0), 1, -1, Inf, -Inf, Extended(0.5L)};
    if (Random() % 4 == 0) return Special[Random() % std::size(Special)];
    const Extended X = static_cast<Extended>(ValueOf(Source.Next(nullptr)));
    // The encodings no operation gives (unnormals, pseudo-denormals) become a plain number.
    if (IsNaN(X) || IsNaN(X * 1)) return Extended(static_cast<int>(Random() % 7) - 3);
    return X * 1;
}

// An interval of either sign, holding zero or not, a point, touching zero at either end; with
// an infinite bound when the draw gives one; nothing proven once in a while.
Interval DrawInterval(OperandSource& Source, std::mt19937_64& Random) {
    if (Random() % 64 == 0) return Interval::Nothing();
    const Extended A = DrawNumber(Source, Random);
    switch (Random() % 4) {
        case 0:
            return A;  // a point
        case 1:
            return A < 0 ? Interval(A, 0) : Interval(0, A);  // touching zero
        default: {
            const Extended B = DrawNumber(Source, Random);
            return {std::min(A, B), std::max(A, B)};
        }
    }
}

std::vector<Interval> DrawSeries(OperandSource& Source, std::mt19937_64& Random, std::size_t W) {
    std::vector<Interval> S(W);
    for (Interval& I : S) I = DrawInterval(Source, Random);
    return S;
}

TEST(IntervalSums, FusedSumsGiveTheOperatorsLoopBitForBit) {
    OperandSource Source(2027);
    std::mt19937_64 Random(11);
    constexpr std::size_t W = 14;
    for (const bool Inwards : {false, true}) {
        RoundInwardsForTests = Inwards;
        for (int Trial = 0; Trial < 40000; ++Trial) {
            const std::vector<Interval> P = DrawSeries(Source, Random, W);
            const std::vector<Interval> Q = DrawSeries(Source, Random, W);
            // The shapes the recurrences ask for: from 0 or 1, up to K or about its half.
            const std::size_t K = 1 + Random() % (W - 1);
            const std::size_t From = Random() % 2;
            const std::size_t Last = From + Random() % (K - From + 1);
            const Interval Single = SumOfProductsByOperators(P.data(), Q.data(), From, Last, K);
            Interval Operators, Fused,
                Unheld = SumOfIntervalProducts(P.data(), Q.data(), From, Last, K);
            const int N = 1 + static_cast<int>(Random() % 30);
            Interval Times, Over, TimesHeld, OverHeld;
            Times = P[K] * Interval(Extended(N));
            Over = P[K] / Interval(Extended(N));
            UnderUpwardRounding([&] {
                Operators = SumOfProductsByOperators(P.data(), Q.data(), From, Last, K);
                Fused = SumOfIntervalProducts(P.data(), Q.data(), From, Last, K);
                TimesHeld = TimesPositive(P[K], N);
                OverHeld = OverPositive(P[K], N);
            });
            const auto Where = [&] {
                return testing::Message() << (Inwards ? "inwards, " : "") << "K " << K << " from "
                                          << From << " to " << Last << ", trial " << Trial;
            };
            ASSERT_TRUE(Same(Operators, Single)) << Where();
            ASSERT_TRUE(Same(Fused, Operators))
                << Where() << ": " << Fused.Lo << " " << Fused.Hi << " against " << Operators.Lo
                << " " << Operators.Hi;
            ASSERT_TRUE(Same(Unheld, Single)) << Where();
            ASSERT_TRUE(Same(TimesHeld, Times)) << Where() << " times " << N;
            ASSERT_TRUE(Same(OverHeld, Over)) << Where() << " over " << N;
        }
    }
    RoundInwardsForTests = false;
    SoftFaultFlags = 0;
}

}  // namespace
