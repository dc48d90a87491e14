// Frame damage: an order-keeping match of the two frames' draw calls, then the unmatched calls' bounds.
#include "platform/headless/frame_damage.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/pixel_mask.h"

namespace eng {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Merges rectangles that overlap or nearly touch until none do; then, beyond `maxRects`, all of them.
void Merge(std::vector<PixelRect>& rects, size_t maxRects) {
  constexpr int kSlack = 8;  // rectangles this close cost less merged than sent apart
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        PixelRect grown{rects[i].x0 - kSlack, rects[i].y0 - kSlack, rects[i].x1 + kSlack,
                        rects[i].y1 + kSlack};
        if (!grown.Intersects(rects[j])) continue;
        rects[i] = Union(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<long>(j));
        merged = true;
        break;
      }
  }
  if (rects.size() > maxRects) {
    PixelRect all = rects.front();
    for (const PixelRect& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }
}

}  // namespace

PixelRect OpBounds(const DrawOp& op, int w, int h) {
  float aw = std::fabs(op.w), ah = std::fabs(op.h);
  if (!std::isfinite(op.x + op.y + aw + ah + op.angle)) return {};
  float x0 = op.x, y0 = op.y, x1 = op.x + aw, y1 = op.y + ah;
  if (!op.fill && std::fabs(op.angle) > 1e-3f) {
    float rad = op.angle * kDeg2Rad, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    float cx = op.x + aw / 2, cy = op.y + ah / 2;
    float ex = (c * aw + s * ah) / 2, ey = (s * aw + c * ah) / 2;
    x0 = cx - ex, x1 = cx + ex, y0 = cy - ey, y1 = cy + ey;
  }
  auto clampTo = [](float v, int hi) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(hi)));
  };
  PixelRect r{clampTo(std::floor(x0) - 1, w), clampTo(std::floor(y0) - 1, h), clampTo(std::ceil(x1) + 1, w),
              clampTo(std::ceil(y1) + 1, h)};
  r.x0 = std::max(r.x0, 0);
  r.y0 = std::max(r.y0, 0);
  if (op.masked) r = Intersect(r, MaskBounds(op.mask));
  return r.Empty() ? PixelRect{} : r;
}

std::vector<PixelRect> FrameDamage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after, int w,
                                   int h, size_t maxRects) {
  std::vector<PixelRect> rects;
  auto add = [&](const DrawOp& op) {
    PixelRect r = OpBounds(op, w, h);
    if (!r.Empty()) rects.push_back(r);
  };
  // Greedy in-order match: each call of `after` takes the first equal call of `before` after the last
  // one taken. What is matched keeps its relative order, so a pixel covered only by matched calls is
  // drawn by the same calls in the same order in both frames.
  std::vector<bool> taken(before.size(), false);
  size_t next = 0;
  for (const DrawOp& op : after) {
    size_t k = next;
    while (k < before.size() && !(before[k] == op)) ++k;
    if (k < before.size()) {
      taken[k] = true;
      next = k + 1;
    } else {
      add(op);
    }
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!taken[i]) add(before[i]);
  if (rects.empty()) return rects;
  Merge(rects, std::max<size_t>(1, maxRects));
  long area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  if (area * 10 > static_cast<long>(w) * h * 7) rects.assign(1, PixelRect{0, 0, w, h});
  return rects;
}

}  // namespace eng
