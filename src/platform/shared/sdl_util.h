// Small helpers shared by the backends' files: error text, colour channels, paths.
// Internal to src/platform.
#pragma once
#include <SDL.h>

#include <cctype>
#include <cmath>
#include <string>

namespace eng::sdl_detail {

inline void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

inline std::string WithSdlError(const char* what) {
  const char* e = SDL_GetError();
  return std::string(what) + ((e && *e) ? std::string(": ") + e : std::string());
}

inline Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::string StripTrailingSeparators(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

}  // namespace eng::sdl_detail
