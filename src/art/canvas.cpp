#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::detail {

int ClampSide(int v) { return v <= 0 ? 0 : std::min(v, kMaxSide); }

Canvas::Canvas(int w, int h) : w_(ClampSide(w)), h_(ClampSide(h)) {
  if (w_ == 0 || h_ == 0) {
    w_ = h_ = 0;
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return;
  }
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cr_ = nullptr;
    return;
  }
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

namespace {

// One horizontal box pass over a row of `count` samples; outside is 0.
void BoxRow(const uint8_t* src, uint8_t* dst, int count, int radius) {
  const int window = 2 * radius + 1;
  const uint32_t scale = (1u << 24) / window;  // fixed-point 1 / window
  uint32_t sum = 0;
  for (int i = 0; i <= radius && i < count; ++i) sum += src[i];
  for (int i = 0; i < count; ++i) {
    dst[i] = static_cast<uint8_t>((sum * scale + (1u << 23)) >> 24);
    const int in = i + radius + 1, out = i - radius;
    if (in < count) sum += src[in];
    if (out >= 0) sum -= src[out];
  }
}

// The vertical pass, walking rows in order with one running sum per column.
void BoxColumns(const uint8_t* src, uint8_t* dst, int w, int h, int radius) {
  const int window = 2 * radius + 1;
  const uint32_t scale = (1u << 24) / window;
  std::vector<uint32_t> sum(w, 0);
  for (int y = 0; y <= radius && y < h; ++y)
    for (int x = 0; x < w; ++x) sum[x] += src[y * w + x];
  for (int y = 0; y < h; ++y) {
    uint8_t* row = dst + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>((sum[x] * scale + (1u << 23)) >> 24);
    const int in = y + radius + 1, out = y - radius;
    if (in < h)
      for (int x = 0; x < w; ++x) sum[x] += src[static_cast<size_t>(in) * w + x];
    if (out >= 0)
      for (int x = 0; x < w; ++x) sum[x] -= src[static_cast<size_t>(out) * w + x];
  }
}

}  // namespace

void Canvas::BlurAlphaAsColor(int radius, uint32_t rgb, double opacity) {
  if (!ok()) return;
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> a(static_cast<size_t>(w_) * h_), tmp(a.size());
  for (int y = 0; y < h_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w_; ++x) a[static_cast<size_t>(y) * w_ + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  radius = std::clamp(radius, 0, std::max(w_, h_));
  if (radius > 0) {
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < h_; ++y)
        BoxRow(&a[static_cast<size_t>(y) * w_], &tmp[static_cast<size_t>(y) * w_], w_, radius);
      BoxColumns(tmp.data(), a.data(), w_, h_, radius);
    }
  }
  const double k = std::clamp(opacity, 0.0, 1.0);
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (int y = 0; y < h_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w_; ++x) {
      const uint32_t al = static_cast<uint32_t>(a[static_cast<size_t>(y) * w_ + x] * k + 0.5);
      row[x] =
          (al << 24) | ((r * al + 127) / 255 << 16) | ((g * al + 127) / 255 << 8) | ((b * al + 127) / 255);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

eng::Bitmap Canvas::ToBitmap() {
  eng::Bitmap out;
  if (w_ == 0 || h_ == 0) return out;
  out.width = w_;
  out.height = h_;
  out.pixels.assign(static_cast<size_t>(w_) * h_, 0);
  if (!ok()) return out;
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < h_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    uint32_t* dst = &out.pixels[static_cast<size_t>(y) * w_];
    for (int x = 0; x < w_; ++x) {
      const uint32_t p = row[x];
      const uint32_t al = p >> 24;
      if (al == 0) {
        dst[x] = 0;
      } else if (al == 255) {
        dst[x] = p;
      } else {
        auto un = [al](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + al / 2) / al); };
        dst[x] = (al << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
      }
    }
  }
  return out;
}

eng::Bitmap Blank(int w, int h) {
  Canvas c(w, h);
  return c.ToBitmap();
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  constexpr double kHalfPi = M_PI / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kHalfPi);
  cairo_arc(cr, x + r, y + h - r, r, kHalfPi, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * kHalfPi);
  cairo_close_path(cr);
}

Box HaloInner(int w, int h) {
  const double cw = w / kHaloScale, ch = h / kHaloScale;
  return {(w - cw) / 2, (h - ch) / 2, cw, ch};
}

Box CentredSquare(int w, int h) {
  const double s = std::min(w, h);
  return {(w - s) / 2, (h - s) / 2, s, s};
}

}  // namespace art::detail
