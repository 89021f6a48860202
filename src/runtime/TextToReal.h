#pragma once
// Reads an extended real: leading spaces (code 32 only), optional sign, digits, optionally the
// separator and digits, optionally E/e with optional sign and digits (read while the exponent so
// far is below 500), trailing spaces. The result is the extended real nearest to the text.
// Anything else, and a value beyond the extended range, raises EConvertError with
// "'<text>' is not a valid floating point value".
#include <string>
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

Extended TextToReal(const std::string& Text, char Separator);

// The extended real nearest to (-1)^Negative x Digits x 10^Exponent10, ties to even (Digits:
// decimal digits only, possibly none); an infinity beyond the range, a denormal or zero below.
Extended DecimalToReal(bool Negative, const std::string& Digits, long Exponent10);
Extended TextToReal(const std::string& Text);  // with DecimalSeparator()

QUORVANE_EXTENDED_NAMESPACE_END
