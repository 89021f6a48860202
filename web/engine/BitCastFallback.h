#pragma once
// The web build's C++ library predates std::bit_cast; the extended real's conversions from and
// to the binary128 long double use it. Forced into every file of that build only, and only
// when the library lacks it.
#include <version>
#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& Source) noexcept {
    return __builtin_bit_cast(To, Source);
}
}  // namespace std
#endif
