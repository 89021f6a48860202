// The correctly rounded functions against MPFR: random arguments over each function's domain
// and the arguments that are hardest to round or to reduce.
#if QUORVANE_HAVE_MPFR
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "Elementary.h"
#include "ElementaryHardCases.h"
#include "AtanTable.h"
#include "ElementaryTesting.h"
#include "ExpTable.h"
#include "FloatingPointFaults.h"
#include "LnTable.h"
#include "MpfrOracle.h"
#include "TwoOverPi.h"

namespace {

struct Function {
    const char* Name;
    Extended (*Ours)(Extended);
    MpfrFunction Reference;
    // Biased exponents of the random arguments: most within the first range, the rest anywhere
    // in the second; negative ones as well when Signed.
    unsigned Low, High, WideLow, WideHigh;
    bool Signed;
};
[[maybe_unused]] void PrintTo(const Function& F, std::ostream* Out) {
    *Out << F.Name;
}

// The biased exponent of 1.0. An argument with exponent One + 13 therefore lies from 2^13 = 8192
// up to just below 16384.
constexpr unsigned One = 16383;

// WideHigh stays at or below 0x7FFE, the largest finite exponent, so no infinity or NaN is drawn.
// For exp, sinh and cosh it ends at One + 14, magnitudes below 32768, which already reaches past
// overflow near 11356. ln is unsigned because negative arguments lie outside its domain.
const Function Functions[] = {
    {"exp", RoundedExp, mpfr_exp, One - 40, One + 13, 0, One + 14, true},
    {"ln", RoundedLn, mpfr_log, One - 2, One + 2, 0, 0x7FFE, false},
    {"sin", RoundedSin, mpfr_sin, One - 40, One + 40, 0, 0x7FFE, true},
    {"cos", RoundedCos, mpfr_cos, One - 40, One + 40, 0, 0x7FFE, true},
    {"tan", RoundedTan, mpfr_tan, One - 40, One + 40, 0, 0x7FFE, true},
    {"atan", RoundedAtan, mpfr_atan, One - 40, One + 40, 0, 0x7FFE, true},
    {"sinh", RoundedSinh, mpfr_sinh, One - 40, One + 13, 0, One + 14, true},
    {"cosh", RoundedCosh, mpfr_cosh, One - 40, One + 13, 0, One + 14, true},
    {"tanh", RoundedTanh, mpfr_tanh, One - 40, One + 5, 0, One + 7, true},
};

// QUORVANE_ELEMENTARY_ARGUMENTS random arguments per function (the fuzz stage runs 10^7).
long ArgumentCount() {
    const char* Text = std::getenv("QUORVANE_ELEMENTARY_ARGUMENTS");
    return Text ? std::atol(Text) : 3000;
}

Extended RandomArgument(const Function& F, std::mt19937_64& Random) {
    const bool Wide = Random() % 4 == 0;
    const unsigned Low = Wide ? F.WideLow : F.Low, High = Wide ? F.WideHigh : F.High;
    // The + 1 makes High inclusive: for the narrow range of ln, Low 16381 and High 16385 give a
    // remainder by 5.
    const unsigned Exponent = Low + static_cast<unsigned>(Random() % (High - Low + 1));
    std::uint64_t Significand = Random();
    // The format stores its integer bit explicitly, and a nonzero exponent without it is an
    // unnormal, an invalid operand. With exponent 0 the bit stays random, so denormals occur as
    // well.
    if (Exponent != 0) Significand |= std::uint64_t{1} << 63;
    const bool Negative = F.Signed && (Random() & 1);
    return FromBits(static_cast<std::uint16_t>(Exponent | (Negative ? 0x8000u : 0)), Significand);
}

class ElementaryAgainstMpfr : public testing::TestWithParam<Function> {
protected:
    void SetUp() override { InitFloatingPoint(); }
};

TEST_P(ElementaryAgainstMpfr, RandomArgumentsRoundAsMpfrDoes) {
    const Function& F = GetParam();
    // A fixed seed per function lets a failure be repeated with the same build. std::hash is
    // implementation-defined, so another standard library may draw other arguments.
    std::mt19937_64 Random(std::hash<std::string>{}(F.Name));
    const long Count = ArgumentCount();
    for (long I = 0; I < Count; ++I) {
        const Extended X = RandomArgument(F, Random);
        // Comparing the bit patterns as text also tells +0 from -0, which == would not.
        ASSERT_EQ(HexOf(F.Ours(X)), HexOf(MpfrRounded(F.Reference, X)))
            << F.Name << " of " << HexOf(X);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, ElementaryAgainstMpfr, testing::ValuesIn(Functions),
                         [](const testing::TestParamInfo<Function>& Info) {
                             return std::string(Info.param.Name);
                         });

// The digits of 2/pi that the exact reduction uses are those of MPFR's pi.
TEST(TwoOverPiTable, HoldsTheDigitsOfTwoOverPi) {
    const int Bits = exact_arithmetic::TwoOverPiBits;
    mpfr_t Pi;
    mpfr_init2(Pi, Bits + 128);
    mpfr_const_pi(Pi, MPFR_RNDN);
    mpfr_ui_div(Pi, 2, Pi, MPFR_RNDN);
    mpfr_mul_2si(Pi, Pi, Bits, MPFR_RNDN);
    mpz_t Digits;
    mpz_init(Digits);
    mpfr_get_z(Digits, Pi, MPFR_RNDD);
    char* Text = mpz_get_str(nullptr, 16, Digits);
    std::string Expected(Text);
    for (char& C : Expected) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    EXPECT_EQ(std::string(exact_arithmetic::TwoOverPiHex), Expected);
    void (*Free)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &Free);
    Free(Text, std::strlen(Text) + 1);
    mpz_clear(Digits);
    mpfr_clear(Pi);
}

// floor(X 2^Shift) for 0 <= X 2^Shift < 2^128, and a 128-bit integer as an MPFR value.
fixed_point::U128 FloorScaled(mpfr_srcptr X, int Shift) {
    mpfr_t Y;
    mpfr_init2(Y, mpfr_get_prec(X));
    mpfr_mul_2si(Y, X, Shift, MPFR_RNDN);  // exact
    mpz_t Z;
    mpz_init(Z);
    mpfr_get_z(Z, Y, MPFR_RNDD);
    std::uint64_t Words[2] = {};
    mpz_export(Words, nullptr, -1, 8, 0, 0, Z);
    mpz_clear(Z);
    mpfr_clear(Y);
    return (fixed_point::U128(Words[1]) << 64) | Words[0];
}

void SetScaled(mpfr_ptr Y, fixed_point::U128 V, int Shift) {
    const std::uint64_t Words[2] = {static_cast<std::uint64_t>(V),
                                    static_cast<std::uint64_t>(V >> 64)};
    mpz_t Z;
    mpz_init(Z);
    mpz_import(Z, 2, -1, 8, 0, 0, Words);
    mpfr_set_z(Y, Z, MPFR_RNDN);  // exact at 256 bits
    mpfr_div_2si(Y, Y, Shift, MPFR_RNDN);
    mpz_clear(Z);
}

// The tables the fast evaluations scale and reduce by hold what their comments promise, which
// their error bounds count on: 2^(+-j/256) 2^127 one unit short at most (ExpTable.h), 512/j
// 2^127 rounded down and -ln of that very C, 2^128 |-ln C| rounded down with its sign
// (LnTable.h), atan(j/64) 2^128 rounded down (AtanTable.h). Their generators compute with
// mpmath (src/runtime/tables); this holds them against a second library.
TEST(ElementaryTables, HoldWhatTheirBoundsCountOn) {
    mpfr_t Value, Exponent;
    mpfr_init2(Value, 256);
    mpfr_init2(Exponent, 256);
    for (int J = 0; J < 256; ++J) {
        for (const bool Inverse : {false, true}) {
            mpfr_set_si(Exponent, Inverse ? -J : J, MPFR_RNDN);
            mpfr_div_ui(Exponent, Exponent, 256, MPFR_RNDN);  // exact
            mpfr_exp2(Value, Exponent, MPFR_RNDN);
            const fixed_point::U128 Floor = FloorScaled(Value, 127);
            const fixed_point::U128 Entry =
                Inverse ? exp_table::InversePowers[J] : exp_table::Powers[J];
            EXPECT_TRUE(Entry == Floor || Entry + 1 == Floor) << (Inverse ? "-" : "") << J;
        }
    }
    for (int J = 384; J <= 768; ++J) {
        const LnTableEntry& Entry = LnTable[J - 384];
        mpfr_set_ui(Value, 512, MPFR_RNDN);
        mpfr_div_ui(Value, Value, static_cast<unsigned>(J), MPFR_RNDN);
        EXPECT_TRUE(Entry.C == FloorScaled(Value, 127)) << J;
        SetScaled(Value, Entry.C, 127);
        mpfr_log(Value, Value, MPFR_RNDN);  // ln C, so -ln C is negative where it is positive
        if (mpfr_sgn(Value) != 0) {
            EXPECT_EQ(Entry.Negative, mpfr_sgn(Value) > 0) << J;
        }
        mpfr_abs(Value, Value, MPFR_RNDN);
        EXPECT_TRUE(Entry.MinusLnC == FloorScaled(Value, 128)) << J;
    }
    for (int J = 0; J <= 64; ++J) {
        mpfr_set_ui(Value, static_cast<unsigned>(J), MPFR_RNDN);
        mpfr_div_ui(Value, Value, 64, MPFR_RNDN);  // exact
        mpfr_atan(Value, Value, MPFR_RNDD);
        EXPECT_TRUE(atan_table::Arctangents[J] == FloorScaled(Value, 128)) << J;
    }
    mpfr_clear(Value);
    mpfr_clear(Exponent);
}

// The table that every platform checks (ElementaryHardCases.h) holds what MPFR gives.
TEST(ElementaryHardCases, HoldMpfrResults) {
    for (const HardCase& Case : HardCases) {
        const Function* F = nullptr;
        for (const Function& Each : Functions)
            if (std::string(Each.Name) == Case.Function) F = &Each;
        // Stops before F is dereferenced below if the table names a function that Functions lacks.
        ASSERT_NE(F, nullptr) << Case.Function;
        const std::string Text(Case.X);
        // Four hex digits of sign and exponent, then sixteen of significand: 3FFF 8000000000000000
        // is 1.0.
        const Extended X =
            FromBits(static_cast<std::uint16_t>(std::stoul(Text.substr(0, 4), nullptr, 16)),
                     std::stoull(Text.substr(4), nullptr, 16));
        EXPECT_EQ(HexOf(MpfrRounded(F->Reference, X)), Case.Expected)
            << Case.Function << " of " << Case.X;
    }
}

}  // namespace
#endif
