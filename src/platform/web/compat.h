// Included ahead of every source of the browser build: what emscripten's C and C++ libraries lack and the
// game's code uses. Each piece answers as the desktop's does where the call is not possible.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <cstring>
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

// The browser's file system cannot swap two names in one step: callers fall back to a plain rename.
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = EINVAL;
  return -1;
}
#endif
#endif
