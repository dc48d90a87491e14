// Mask pixels: each row's columns from the rounded corners' circles.
#include "platform/headless/pixel_mask.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The first pixel whose centre is at or past `edge`, kept within what an int holds comfortably.
int FirstCentreFrom(float edge) {
  if (!(edge > -1e8f)) return -100000000;
  if (!(edge < 1e8f)) return 100000000;
  return static_cast<int>(std::ceil(edge - 0.5f));
}

}  // namespace

PixelMask ToPixelMask(const Mask& m, int frameH) {
  return {m.rect.x, static_cast<float>(frameH) - m.rect.y - m.rect.h, m.rect.w, m.rect.h, m.radius};
}

PixelRect MaskBounds(const PixelMask& m) {
  if (!std::isfinite(m.x + m.y + m.w + m.h) || !(m.w > 0) || !(m.h > 0)) return {};
  PixelRect r{FirstCentreFrom(m.x), FirstCentreFrom(m.y), FirstCentreFrom(m.x + m.w),
              FirstCentreFrom(m.y + m.h)};
  return r.Empty() ? PixelRect{} : r;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return r.Empty() ? PixelRect{} : r;
}

void MaskBands(const PixelMask& m, const PixelRect& within, std::vector<PixelRect>& out) {
  out.clear();
  const PixelRect box = Intersect(MaskBounds(m), within);
  if (box.Empty()) return;
  const float r = std::isfinite(m.radius) ? std::clamp(m.radius, 0.0f, std::min(m.w, m.h) / 2) : 0.0f;
  const float top = m.y + r, bottom = m.y + m.h - r;
  for (int py = box.y0; py < box.y1; ++py) {
    const float yc = py + 0.5f;
    const float dy = std::max(top - yc, yc - bottom);
    const float inset = dy > 0 ? r - std::sqrt(std::max(0.0f, r * r - dy * dy)) : 0.0f;
    const int a = std::max(box.x0, FirstCentreFrom(m.x + inset)),
              b = std::min(box.x1, FirstCentreFrom(m.x + m.w - inset));
    if (a >= b) continue;
    if (!out.empty() && out.back().y1 == py && out.back().x0 == a && out.back().x1 == b)
      out.back().y1 = py + 1;
    else
      out.push_back({a, py, b, py + 1});
  }
}

}  // namespace eng
