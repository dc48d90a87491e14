// Which parts of a frame changed: the draw calls of two frames compared, as a few pixel rectangles.
// Used by the window to redraw and send only those. Plain data; no owner.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {

// A draw's mask in the compositor's coordinates: the rectangle (x, y, w, h) with its corners rounded by
// `radius` (platform/headless/pixel_mask.h has its pixels).
struct PixelMask {
  float x = 0, y = 0, w = 0, h = 0, radius = 0;
  bool operator==(const PixelMask&) const = default;
};

// One draw call in the compositor's coordinates (top-left origin, y down; angle clockwise). Texture ids
// are never reused, so the same id means the same picture.
struct DrawOp {
  bool fill = false;
  uint32_t id = 0;
  float x = 0, y = 0, w = 0, h = 0, angle = 0;
  Color color;
  bool masked = false;  // drawn only inside `mask`
  PixelMask mask;
  bool operator==(const DrawOp&) const = default;
};

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x < x1, y0 <= y < y1
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The pixels a draw call may touch, with a pixel of margin (none beyond its mask), clamped to a w x h frame.
PixelRect OpBounds(const DrawOp& op, int w, int h);

// Rectangles covering every pixel that can differ between a frame drawn with `before` and one drawn with
// `after` over the same background: calls in both, in the same order relative to each other, are left
// out; the rest are covered. Overlapping rectangles are merged; at most `maxRects` come back, and when
// they would cover most of the frame, the whole frame does.
std::vector<PixelRect> FrameDamage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after, int w,
                                   int h, size_t maxRects = 16);

}  // namespace eng
