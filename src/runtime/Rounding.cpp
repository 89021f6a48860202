#include "Rounding.h"

#include <charconv>

std::string IntToText(std::int64_t Value)
{
    char Text[24];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
    return std::string(Text, Result.ptr);
}
