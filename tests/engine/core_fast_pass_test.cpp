// The fast form of the integrator's pass against the C++ pass, side by side: the x87 kernel
// where the unit computes, the pass on the software real taken apart where software does. The
// same bits of the state, the position and the step, the same decision and the same fault, from
// random states and steps as well as from the edges (overflow, infinities and NaN coming in,
// tiny and huge steps, a half step equal to the minimum step, a difference equal to the
// tolerance).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "FloatingPointFaults.h"
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
#include "SoftUnpacked.h"
#endif
#include "Unit2.h"
#include "X87Pass.h"

namespace {

#if QUORVANE_HAVE_X87_PASS || !QUORVANE_EXTENDED_IS_LONG_DOUBLE

#if QUORVANE_HAVE_X87_PASS
constexpr auto FastPass = X87Pass;
#else
constexpr auto FastPass = UnpackedPass;
#endif

using Limits = std::numeric_limits<Extended>;

// The 80 bits of a value: the padding of long double is not part of it.
std::string Bits(Extended V) {
    unsigned char b[10];
    std::memcpy(b, &V, 10);
    std::string s;
    for (int i = 9; i >= 0; --i)
        s += "0123456789ABCDEF"[b[i] >> 4], s += "0123456789ABCDEF"[b[i] & 15];
    return s;
}

struct Case {
    SystemState S;
    Extended X, H;
    PassBounds B;
};

std::string Describe(const Case& C) {
    return "state " + Bits(C.S.Y) + " " + Bits(C.S.Z) + " " + Bits(C.S.W) + ", x " + Bits(C.X) +
           ", h " + Bits(C.H) + ", X1 " + Bits(C.B.X1) + ", HMin " + Bits(C.B.HMin) + ", Eps " +
           Bits(C.B.Eps);
}

struct Result {
    PassOutcome Outcome;
    SystemState S;
    Extended X, H;
    // Overflow among them decides the error of a faulty pass; all of them tell a later fault
    // of the run apart.
    unsigned Faults;
};

template <class F>
Result Run(F Pass, const Case& C) {
    Result r = {PassOutcome::Rejected, C.S, C.X, C.H, 0};
    ClearFaults();
    r.Outcome = Pass(r.S, r.X, r.H, C.B);
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    r.Faults = unsigned(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
#else
    r.Faults = SoftFaultFlags;
#endif
    ClearFaults();
    return r;
}

// Compares the two passes on one case; returns the outcome for the callers' own checks.
PassOutcome ExpectSame(const Case& C) {
    const Result ref = Run(ReferencePass, C);
    const Result ker = Run(FastPass, C);
    EXPECT_EQ(int(ker.Outcome), int(ref.Outcome)) << Describe(C);
    EXPECT_EQ(Bits(ker.S.Y), Bits(ref.S.Y)) << Describe(C);
    EXPECT_EQ(Bits(ker.S.Z), Bits(ref.S.Z)) << Describe(C);
    EXPECT_EQ(Bits(ker.S.W), Bits(ref.S.W)) << Describe(C);
    EXPECT_EQ(Bits(ker.X), Bits(ref.X)) << Describe(C);
    EXPECT_EQ(Bits(ker.H), Bits(ref.H)) << Describe(C);
    // clang's code tests the orderings quietly where the kernel, like GCC's code, signals for
    // a NaN: with a NaN bound only clang's pass leaves invalid operation unraised.
    unsigned compared = ~0u;
#if defined(__clang__) && QUORVANE_EXTENDED_IS_LONG_DOUBLE
    if (IsNaN(C.B.HMin) || IsNaN(C.B.X1)) compared = ~unsigned(FE_INVALID);
#endif
    EXPECT_EQ(ker.Faults & compared, ref.Faults & compared) << Describe(C);
    return ref.Outcome;
}

class FastPassTest : public ::testing::Test {
protected:
    void SetUp() override { InitFloatingPoint(); }
};

Extended FromBits(std::uint64_t Significand, std::uint16_t SignExponent) {
#if QUORVANE_EXTENDED_IS_LONG_DOUBLE
    Extended v = 0;
    std::memcpy(&v, &Significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &SignExponent, 2);
    return v;
#else
    return SoftExtended::FromBits(SignExponent, Significand);
#endif
}

// The next value up from a finite value not below zero, in either form of the type.
Extended NextUp(Extended V) {
    std::uint64_t m;
    std::uint16_t e;
    std::memcpy(&m, &V, 8);
    std::memcpy(&e, reinterpret_cast<unsigned char*>(&V) + 8, 2);
    if (++m == 0 || (e == 0 && m == std::uint64_t{1} << 63)) {
        m = std::uint64_t{1} << 63;
        ++e;
    }
    return FromBits(m, e);
}

TEST_F(FastPassTest, EdgesGiveTheSameBitsAndOutcome) {
    const Extended inf = Limits::infinity(), nan = Limits::quiet_NaN();
    const Extended big = 2e2466L, tiny = Limits::denorm_min(), huge = Limits::max();
    const SystemState start = InitialState;
    const Extended h = 0.1L;
    const PassBounds usual = {1, 0.001L, 0.000001L};
    const Case cases[] = {
        {start, 0, h, usual},                                // rejected: the first pass of Go!
        {start, 0, h / 128, usual},                          // accepted by the minimum step
        {start, 0, h / 64, {1, h / 128, 0.000001L}},         // half step equal to HMin: accepted
        {start, 0, h / 64, {1, h / 128 * (1 - 1e-18L), 0}},  // just above HMin: rejected
        {start, 0, h / 64, {1, 0, 1}},                       // error test passes, step doubles
        {start, 0, h / 64, {1, 0, 1e-9L}},                   // error test fails
        {start, 0.999L, h / 64, {1, 0.001L, 1}},             // cut back at X1
        {start, 0, h, {-1, 0.001L, 1}},                      // X1 behind x
        {start, 0, tiny, {1, 0, 1}},                         // a denormal step
        {start, 0, tiny * 2, {1, 1, 0}},                     // its halves lose bits
        {start, 0, Limits::min() * 3, {1, 1, 0}},            // k1 halved into the denormals
        {start, 0, 1e300L, {1e310L, 1, 0.001L}},             // a huge step overflows
        {start, 0, huge, {inf, 1, 1}},                       // the step overflows doubled
        {start, huge, h, {inf, 1, 1}},                       // x + h stays, X1 infinite
        {start, huge, huge / 2, {inf, huge, 1}},             // x overflows after acceptance
        {start, 0, h, {1, 0.001L, huge}},                    // tol overflows
        {start, 0, h, {1, 0.001L, -huge}},                   // tol overflows to -inf
        {start, 0, h, {1, 0.001L, inf}},                     // tol infinite without overflow
        {start, 0, h, {1, nan, 0.001L}},                     // NaN minimum step
        {start, 0, h, {nan, 1, 1}},                          // NaN end: never cut
        {start, 0, h, {1, 1, nan}},                          // NaN accuracy
        {{big, 0.1L, 0.5L}, 0, h, usual},                    // squares overflow
        {{0.1L, -big, 0.5L}, 0, h, usual},
        {{0.1L, 0.2L, big}, 0, h, usual},
        {{inf, 0.1L, 0.5L}, 0, h, usual},  // infinities and NaN coming in
        {{0.1L, -inf, 0.5L}, 0, h, usual},
        {{0.1L, 0.2L, nan}, 0, h, usual},
        {{0, 0, 0}, 0, h, usual},      // rests: every stage exactly 0
        {{0, 0, 1}, 0, h, {1, 0, 0}},  // zero differences, Eps 0
        {{0.5L, 0, 0.5L}, 0, h, {1, 0, 1}},
        {{tiny, -tiny, tiny}, 0, h, {1, 0, 1}},
        {{FromBits(0x8000000000000001u, 0x3FFF), 0, 0}, 0, h, {1, 0, 1}},
        {{1e-4000L, 1e-4000L, 1e-4000L}, 0, h, {1, 0, 1e-4000L}},
        // The kernel keeps the step as a pair of doubles only for normal steps from 2^-900 to
        // 2^900 and leaves the others to the C++ pass: both sides of each edge, and states
        // with components at those edges, zero, unnormal or with nothing below double bits.
        {{FromBits(0x8000000000000000u, 0x3FFF + 900), 0.1L, 0.5L}, 0, h, usual},
        {{FromBits(0xFFFFFFFFFFFFFFFFu, 0x3FFF + 900), 0.1L, 0.5L}, 0, h, usual},
        {{FromBits(0x8000000000000000u, 0x3FFF + 901), 0.1L, 0.5L}, 0, h, usual},
        {{0.1L, FromBits(0x8000000000000000u, 0x3FFF - 900), 0.5L}, 0, h, usual},
        {{0.1L, FromBits(0xFFFFFFFFFFFFFFFFu, 0x3FFF - 901), 0.5L}, 0, h, usual},
        {{0.1L, 0.2L, FromBits(0xC000000000000001u, 0x8000 | (0x3FFF - 900))}, 0, h, usual},
        {{0.1L, 0.2L, FromBits(0x4000000000000000u, 0x3FFF)}, 0, h, usual},  // unnormal
        {start, 0, FromBits(0x8000000000000000u, 0x3FFF - 900), {1, 0, 1}},
        {start, 0, FromBits(0xFFFFFFFFFFFFFFFFu, 0x3FFF - 901), {1, 0, 1}},
        {start, 0, FromBits(0xFFFFFFFFFFFFFFFFu, 0x3FFF + 900), {inf, 1, 1}},
        {start, 0, FromBits(0x8000000000000000u, 0x3FFF + 901), {inf, 1, 1}},
        // Right-hand sides times h/2 in the denormals: the second half step's first stage
        // is not the first half step's, nor are its later stages.
        {{Limits::min() * 3, Limits::min() * 5, Limits::min() * 7}, 0, h, {1, 0, 1}},
        {{Limits::min() * 0.3L, -Limits::min() * 0.7L, Limits::min()}, 0, h * 3, {1, 0, 1}},
        {{Limits::min() * 1.7L, Limits::min() * 0.1L, -Limits::min() * 2.9L}, 0, h / 3, {1, 0, 1}},
        {{0.1L, 0, 0.5L}, 0, h, usual},                                          // a zero component
        {{FromBits(0xFFFFFFFFFFFFF800u, 0x3FFF - 1), 0.1L, 0.5L}, 0, h, usual},  // lo is zero
    };
    for (const Case& c : cases) ExpectSame(c);
}

// A difference exactly equal to the tolerance rejects the pass. With a step of 1/64 the
// tolerance Eps/128 is exact, so the smallest accepted Eps is the neighbour above 128 times the
// largest difference, and the one below it makes the tolerance equal to that difference.
TEST_F(FastPassTest, DifferenceEqualToTheToleranceRejectsThePass) {
    const Extended h = 1.0L / 64;
    auto accepted = [&](Extended eps) {
        return ExpectSame({InitialState, 0, h, {1, 0, eps}}) == PassOutcome::Accepted;
    };
    Extended lo = 0, hi = 1;
    ASSERT_FALSE(accepted(lo));
    ASSERT_TRUE(accepted(hi));
    while (NextUp(lo) != hi) {
        const Extended mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) break;
        (accepted(mid) ? hi : lo) = mid;
    }
    while (NextUp(lo) != hi) (accepted(NextUp(lo)) ? hi : lo) = NextUp(lo);
    EXPECT_FALSE(accepted(lo));
    EXPECT_TRUE(accepted(hi));
    EXPECT_GT(lo, 0);
}

// Random states, steps and bounds over the whole range of the format.
TEST_F(FastPassTest, RandomCasesGiveTheSameBitsAndOutcome) {
    std::mt19937_64 rng(20240516);
    auto uniform = [&](Extended lo, Extended hi) {
        return lo + (hi - lo) * Extended(rng() >> 11) / Extended(std::uint64_t{1} << 53);
    };
    auto anyBits = [&]() {  // any finite or special value, exponents all over the range
        const std::uint64_t m = rng() | (std::uint64_t{1} << 63);
        return FromBits(m, std::uint16_t(rng() & 0xFFFF));
    };
    auto component = [&]() {
        switch (rng() % 8) {
            case 0:
                return anyBits();
            case 1:
                return uniform(-1e10L, 1e10L);
            case 2:
                return uniform(-1e2470L, 1e2470L);
            default:
                return uniform(-2, 2);
        }
    };
    int outcomes[3] = {};
    for (int i = 0; i < 20000; ++i) {
        Case c;
        c.S = {component(), component(), component()};
        c.X = rng() % 4 ? uniform(0, 500) : anyBits();
        switch (rng() % 5) {
            case 0:
                c.H = anyBits();
                break;
            case 1:
                c.H = 0.1L / Extended(std::uint64_t{1} << (rng() % 60));
                break;
            default:
                c.H = uniform(0, 0.1L);
                break;
        }
        c.B.X1 = rng() % 4 ? c.X + uniform(-0.01L, 1) : anyBits();
        switch (rng() % 4) {
            case 0:
                c.B.HMin = c.H / 2;
                break;
            case 1:
                c.B.HMin = anyBits();
                break;
            default:
                c.B.HMin = uniform(0, 0.002L);
                break;
        }
        c.B.Eps = rng() % 4 ? uniform(0, 0.001L) * uniform(0, 1) : anyBits();
        ++outcomes[int(ExpectSame(c))];
        if (HasFailure()) break;
    }
    // The random cases reach every outcome, so each path of the kernel is compared.
    EXPECT_GT(outcomes[0], 100);
    EXPECT_GT(outcomes[1], 100);
    EXPECT_GT(outcomes[2], 100);
}

// Whole runs pass after pass, with the states and steps the integrator really meets.
TEST_F(FastPassTest, PassesOfRealRunsGiveTheSameBits) {
    const PassBounds bounds[] = {{1, 0.001L, 0.000001L},
                                 {500, 0.001L, 0.001L},
                                 {3, 0, 1},
                                 {2, 0.1L, 0.5L},
                                 {1, 1e-12L, 1e-12L}};
    for (const PassBounds& b : bounds) {
        SystemState s = InitialState;
        Extended x = 0, h = 0.1L;
        for (int pass = 0; pass < 20000 && b.X1 > x; ++pass) {
            ExpectSame({s, x, h, b});
#if !QUORVANE_EXTENDED_IS_LONG_DOUBLE
            // Nothing in a real run leaves the normal numbers: no pass is done twice.
            EXPECT_FALSE(SoftUnpackedUndecided) << "pass " << pass << " from x " << x;
#endif
            if (ReferencePass(s, x, h, b) == PassOutcome::Fault) break;
            if (HasFailure()) return;
        }
    }
}

#else

TEST(FastPassTest, NoFastPassOnThisPlatform) {
    GTEST_SKIP() << "the pass has no fast form here";
}

#endif

}  // namespace
