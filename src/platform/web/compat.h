// Included ahead of every source of the browser build: what emscripten's C and C++ libraries lack and the
// game's code uses. Each piece answers as the desktop's does where the call is not possible.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// libc++ before 20 has no floating-point from_chars: over strtod, with from_chars's
// form (no leading space or '+', no hexadecimal: "0x1" reads as 0 up to the 'x').
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
namespace kelbrin_compat {
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p)))
    return {first, std::errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = first != p ? T(-0.0) : T(0);
    return {p + 1, std::errc()};
  }
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  T v;  // musl's strtod reads the "C" locale's form whatever the locale
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), &end);
  else
    v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}
}  // namespace kelbrin_compat
namespace std {
inline from_chars_result from_chars(const char* f, const char* l, float& v) {
  return kelbrin_compat::FloatFromChars(f, l, v);
}
inline from_chars_result from_chars(const char* f, const char* l, double& v) {
  return kelbrin_compat::FloatFromChars(f, l, v);
}
}  // namespace std
#endif

// The browser's file system cannot swap two names in one step: callers fall back to a plain rename.
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = EINVAL;
  return -1;
}
#endif
#endif
