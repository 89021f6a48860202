/*
 * Writes a 64-bit integer in decimal, whatever the locale.
 */
#include "Rounding.h"

#include <charconv>

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string IntToText(std::int64_t Value) {
    // The longest text, the minimum's, takes 20 characters.
    char Text[24];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
    return std::string(Text, Result.ptr);
}

QUORVANE_EXTENDED_NAMESPACE_END
