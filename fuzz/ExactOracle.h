#pragma once
// Exact reference conversions for the fuzz targets, from integer arithmetic only (GMP): they
// share no code and no floating-point operation with the conversions they check.
#include <cstdint>
#include <string>
#include <gmpxx.h>
#include "ExtendedBits.h"

// The extended real nearest to Numerator / Denominator (both > 0), ties to even, with the
// denormals of the format; false when it rounds beyond the largest finite value.
bool NearestExtended(const mpz_class& Numerator, const mpz_class& Denominator, bool Negative,
                     ExtendedBits& Result);

// What reading a text must give: either a value or the exact error message.
struct TextReading {
    bool Valid = false;
    ExtendedBits Bits;
    std::string Message;  // for an invalid text
};
TextReading OracleTextToReal(const std::string& Text, char Separator);

// The number text of an 80-bit pattern.
std::string OracleRealToText(ExtendedBits Bits, char Separator);
