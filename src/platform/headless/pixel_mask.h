// A draw's mask as whole pixels: a pixel is inside when its centre is inside the rounded rectangle (left
// and top edges in, right and bottom out). The painters draw a masked call once per band of rows, clipped
// to the band, so every painter masks the same pixels. Plain functions; no state.
#pragma once
#include <optional>
#include <vector>

#include "engine/platform.h"
#include "platform/headless/frame_damage.h"

namespace eng {

// The engine's mask (bottom-left origin) on a frame `frameH` pixels tall.
PixelMask ToPixelMask(const Mask& m, int frameH);
inline std::optional<PixelMask> ToPixelMask(const std::optional<Mask>& m, int frameH) {
  if (!m) return std::nullopt;
  return ToPixelMask(*m, frameH);
}

// The smallest rectangle holding every pixel of the mask.
PixelRect MaskBounds(const PixelMask& m);
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// The mask's pixels within `within`, as rectangles from top to bottom (rows of the same columns merged);
// `out` is cleared first.
void MaskBands(const PixelMask& m, const PixelRect& within, std::vector<PixelRect>& out);

}  // namespace eng
