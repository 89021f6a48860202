/*
 * Builds the "C" locale once, on first use, and keeps it for the life of the process; a scope
 * object brackets a conversion with saved and restored floating-point state.
 */
#include "ConversionSupport.h"

#include <cstdlib>

locale_t ClassicLocale() {
    static const locale_t Classic = [] {
        locale_t L = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (L == static_cast<locale_t>(nullptr)) std::abort();  // "C" always exists
        return L;
    }();
    return Classic;
}

ConversionScope::ConversionScope() : SavedFlags(), SavedRounding(std::fegetround()) {
    std::fegetexceptflag(&SavedFlags, FE_ALL_EXCEPT);
    if (SavedRounding != FE_TONEAREST) std::fesetround(FE_TONEAREST);
}

ConversionScope::~ConversionScope() {
    if (SavedRounding != FE_TONEAREST) std::fesetround(SavedRounding);
    // Comes last, so the saved flags replace whatever the scope's work raised.
    std::fesetexceptflag(&SavedFlags, FE_ALL_EXCEPT);
}
