#pragma once
// Shared by the fuzz targets: input decoding helpers and the failure report.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "ExactOracle.h"

// A text as a C string literal, long texts shortened in the middle, so a report stays readable.
inline std::string Printable(const std::string& Text) {
    std::string Out;
    const std::size_t Keep = 200;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text.size() > 2 * Keep && I == Keep) {
            Out += "...(" + std::to_string(Text.size() - 2 * Keep) + " more)...";
            I = Text.size() - Keep;
        }
        const unsigned char C = static_cast<unsigned char>(Text[I]);
        if (C >= 32 && C < 127 && C != '\\' && C != '"') {
            Out += static_cast<char>(C);
        } else {
            char Esc[8];
            std::snprintf(Esc, sizeof Esc, "\\x%02X", C);
            Out += Esc;
        }
    }
    return "\"" + Out + "\"";
}

[[noreturn]] inline void Mismatch(const std::string& What) {
    std::fprintf(stderr, "\n*** MISMATCH WITH THE EXACT ORACLE ***\n%s\n", What.c_str());
    std::fflush(stderr);
    std::abort();
}

// Decimal digits of an integer, or "" for zero.
inline std::string DigitsOf(const mpz_class& V) {
    return V == 0 ? std::string() : V.get_str();
}

// A finite pattern steered to one region of the range: anywhere, the top, the denormals and the
// smallest normals, or values near 1.
inline ExtendedBits PickFinite(FuzzedDataProvider& P) {
    ExtendedBits B;
    std::uint64_t M = P.ConsumeIntegral<std::uint64_t>();
    unsigned Biased = 0;
    switch (P.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            Biased = P.ConsumeIntegralInRange<unsigned>(0, 0x7FFE);
            break;
        case 1:
            Biased = 0x7FFE - P.ConsumeIntegralInRange<unsigned>(0, 3);
            break;
        case 2:
            Biased = P.ConsumeIntegralInRange<unsigned>(0, 2);
            break;
        case 3:
            Biased = 0x3FFF + P.ConsumeIntegralInRange<int>(-70, 70);
            break;
        default:  // all ones or nearly: the largest finite value and its neighbours
            Biased = 0x7FFE;
            M = ~std::uint64_t{0} - P.ConsumeIntegralInRange<std::uint64_t>(0, 2);
            break;
    }
    if (Biased == 0)
        M &= ~(std::uint64_t{1} << 63);
    else
        M |= std::uint64_t{1} << 63;
    B.Significand = M;
    B.SignExponent = static_cast<std::uint16_t>(Biased);
    return B;
}

// The exact value of the finite pattern B plus Halves/2 of its ulp, as Digits x 10^Exponent.
inline void ExactDecimal(ExtendedBits B, int Halves, mpz_class& Digits, long& Exponent) {
    const unsigned Biased = B.SignExponent & 0x7FFFu;
    const long UlpExponent = (Biased == 0 ? 1L : static_cast<long>(Biased)) - 16383 - 63;
    // (2q + Halves) * 2^(UlpExponent - 1)
    mpz_class Twice = mpz_class(static_cast<unsigned long>(B.Significand)) * 2 + Halves;
    const long E2 = UlpExponent - 1;
    if (E2 >= 0) {
        mpz_mul_2exp(Digits.get_mpz_t(), Twice.get_mpz_t(), static_cast<mp_bitcnt_t>(E2));
        Exponent = 0;
    } else {
        mpz_class Five;
        mpz_ui_pow_ui(Five.get_mpz_t(), 5, static_cast<unsigned long>(-E2));
        Digits = Twice * Five;
        Exponent = E2;
    }
}
