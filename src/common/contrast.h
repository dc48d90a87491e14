// Legibility of text over the table: relative luminance and contrast ratio of sRGB colours, and the ink
// that reads on a table colour seen through a dark plate.
#pragma once
#include <algorithm>
#include <cmath>

#include "common/define.h"

namespace contrast {

inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

inline float Luminance(Define::RGB c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

inline float Ratio(Define::RGB a, Define::RGB b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` drawn at `alpha` over `under`.
inline Define::RGB Over(Define::RGB top, float alpha, Define::RGB under) {
  return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
          top.b * alpha + under.b * (1 - alpha)};
}

constexpr Define::RGB kWhite{1, 1, 1};
constexpr Define::RGB kDarkInk{0, 0, 0};
// The board's counters and bars lie on the table under a black plate at least this opaque.
constexpr float kPlateAlpha = 0.28f;
// The lowest contrast a board text may have against what is behind it.
constexpr float kMinRatio = 4.5f;

// White on the darker tables, dark ink on the light ones: the one that reads better through the plate.
inline Define::RGB BoardInk(Define::RGB table) {
  const Define::RGB behind = Over({0, 0, 0}, kPlateAlpha, table);
  return Ratio(kWhite, behind) >= Ratio(kDarkInk, behind) ? kWhite : kDarkInk;
}

}  // namespace contrast
