#pragma once
// Shared by the two number conversions: the fixed "C" locale (the user's locale must never
// change the grammar or the separator of the C library's conversions) and a scope that gives
// them round-to-nearest and leaves the floating-point flags as it found them.
#include <cfenv>
#include <locale.h>

locale_t ClassicLocale();

class ConversionScope {
public:
    ConversionScope();
    ~ConversionScope();
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;

private:
    std::fexcept_t SavedFlags;
    int SavedRounding;
};
