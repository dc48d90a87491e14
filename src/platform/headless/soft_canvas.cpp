// Software compositing with premultiplied alpha.
#include "platform/headless/soft_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

inline uint32_t Channel(float v) {
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// d * k / 255 for the four bytes of d at once (two at a time).
inline uint32_t Scale(uint32_t d, uint32_t k) {
  uint32_t rb = (d & 0x00FF00FFu) * k;
  rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * k;
  ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

inline uint32_t Over(uint32_t src, uint32_t dst) { return src + Scale(dst, 255 - (src >> 24)); }

// dst[i] = Over(src[i], dst[i]) for n pixels. Over leaves dst as it is under a clear pixel and takes an
// opaque one whole, so every pixel can go through it; with SSE2, four at a time by the same sums.
void OverRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), full = _mm_set1_epi32(255);
  auto scale = [&](__m128i t) {  // (t + 128 + (t >> 8)) >> 8 in each 16-bit lane
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, half), _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i k = _mm_sub_epi32(full, _mm_srli_epi32(sp, 24));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(k, full)) == 0xFFFF) continue;  // all four clear
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(k, zero)) == 0xFFFF) {  // all four opaque
      _mm_storeu_si128(at, sp);
      continue;
    }
    k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    __m128i dp = _mm_loadu_si128(at);
    __m128i lo = scale(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), _mm_unpacklo_epi32(k, k)));
    __m128i hi = scale(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), _mm_unpackhi_epi32(k, k)));
    _mm_storeu_si128(at, _mm_add_epi32(sp, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i)
    if (src[i]) dst[i] = Over(src[i], dst[i]);
}

// Premultiplied source times a premultiplied tint (per channel).
inline uint32_t Tint(uint32_t s, uint32_t tint) {
  if (tint == 0xFFFFFFFFu) return s;
  auto ch = [](uint32_t a, uint32_t b, int shift) {
    uint32_t x = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF);
    return ((x + 128 + ((x + 128) >> 8)) >> 8) << shift;
  };
  return ch(s, tint, 24) | ch(s, tint, 16) | ch(s, tint, 8) | ch(s, tint, 0);
}

uint32_t PremulTint(Color c) {
  uint32_t a = Channel(c.a);
  return (a << 24) | (Channel(c.r * c.a) << 16) | (Channel(c.g * c.a) << 8) | Channel(c.b * c.a);
}

// dst[i] = Over(p, dst[i]) for n pixels of one colour p, translucent.
void OverFill(uint32_t* dst, uint32_t p, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
  const __m128i k = _mm_set1_epi16(static_cast<int16_t>(255 - (p >> 24)));
  const __m128i src = _mm_set1_epi32(static_cast<int32_t>(p));
  auto scale = [&](__m128i t) {  // (t + 128 + (t >> 8)) >> 8 in each 16-bit lane
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, half), _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    __m128i dp = _mm_loadu_si128(at);
    __m128i lo = scale(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), k));
    __m128i hi = scale(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), k));
    _mm_storeu_si128(at, _mm_add_epi32(src, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(p, dst[i]);
}

}  // namespace

void SoftCanvas::Resize(int w, int h) {
  w_ = std::max(1, w);
  h_ = std::max(1, h);
  stride_ = w_;
  frame_.assign(static_cast<size_t>(w_) * h_, 0xFF000000u);
  buf_ = frame_.data();
  ResetClip();
}

void SoftCanvas::Attach(uint32_t* pixels, int w, int h, int stride) {
  std::vector<uint32_t>().swap(frame_);
  buf_ = pixels;
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  stride_ = std::max(w_, stride);
  ResetClip();
}

void SoftCanvas::SetClip(int x0, int y0, int x1, int y1) {
  cx0_ = std::clamp(x0, 0, w_);
  cy0_ = std::clamp(y0, 0, h_);
  cx1_ = std::clamp(x1, cx0_, w_);
  cy1_ = std::clamp(y1, cy0_, h_);
}

bool SoftCanvas::CreateTexture(uint32_t id, const Bitmap& bmp) {
  if (bmp.width <= 0 || bmp.height <= 0 || bmp.width > 65535) return false;
  size_t n = static_cast<size_t>(bmp.width) * bmp.height;
  if (bmp.pixels.size() < n) return false;
  Texture t;
  t.w = bmp.width;
  t.h = bmp.height;
  t.px.resize(n);
  t.rowRun.reserve(t.h + 1);
  for (int y = 0; y < t.h; ++y) {
    t.rowRun.push_back(static_cast<uint32_t>(t.runs.size()));
    int x = 0;
    while (x < t.w) {
      size_t i = static_cast<size_t>(y) * t.w + x;
      uint32_t p = bmp.pixels[i];
      uint32_t a = p >> 24;
      if (a == 0) {
        t.px[i] = 0;
        ++x;
        continue;
      }
      bool opaque = a == 255;
      int start = x;
      while (x < t.w) {
        size_t j = static_cast<size_t>(y) * t.w + x;
        uint32_t q = bmp.pixels[j];
        uint32_t qa = q >> 24;
        if (qa == 0 || (qa == 255) != opaque) break;
        t.px[j] = (qa << 24) | Scale(q & 0x00FFFFFFu, qa);
        ++x;
      }
      t.runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start), opaque});
    }
  }
  t.rowRun.push_back(static_cast<uint32_t>(t.runs.size()));
  textures_[id] = std::move(t);
  return true;
}

void SoftCanvas::Clear(Color c) {
  uint32_t v = 0xFF000000u | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
  for (int y = cy0_; y < cy1_; ++y) std::fill(Row(y) + cx0_, Row(y) + cx1_, v);
}

void SoftCanvas::BlitExact(const Texture& t, int dx, int dy) {
  int y0 = std::max(0, cy0_ - dy), y1 = std::min(t.h, cy1_ - dy);
  for (int ty = y0; ty < y1; ++ty) {
    uint32_t* drow = Row(dy + ty);
    const uint32_t* srow = t.px.data() + static_cast<size_t>(ty) * t.w;
    for (uint32_t r = t.rowRun[ty]; r < t.rowRun[ty + 1]; ++r) {
      const Run& run = t.runs[r];
      int a = std::max<int>(run.start, cx0_ - dx), b = std::min<int>(run.start + run.len, cx1_ - dx);
      if (a >= b) continue;
      if (run.opaque) {
        std::memcpy(drow + dx + a, srow + a, static_cast<size_t>(b - a) * 4);
      } else {
        OverRow(drow + dx + a, srow + a, b - a);
      }
    }
  }
}

void SoftCanvas::DrawMapped(const Texture& t, float x, float y, float w, float h, float angleDeg,
                            uint32_t tint) {
  float aw = std::fabs(w), ah = std::fabs(h);
  float cx = x + aw / 2, cy = y + ah / 2;
  float rad = angleDeg * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
  // Bounding box of the turned rectangle.
  float ex = (std::fabs(c) * aw + std::fabs(s) * ah) / 2, ey = (std::fabs(s) * aw + std::fabs(c) * ah) / 2;
  int x0 = std::max(cx0_, static_cast<int>(std::floor(cx - ex))),
      x1 = std::min(cx1_, static_cast<int>(std::ceil(cx + ex)));
  int y0 = std::max(cy0_, static_cast<int>(std::floor(cy - ey))),
      y1 = std::min(cy1_, static_cast<int>(std::ceil(cy + ey)));
  if (x0 >= x1 || y0 >= y1) return;
  float sx = t.w / aw, sy = t.h / ah;
  bool turned = std::fabs(angleDeg) > 1e-3f;
  // A tinted picture that covers more pixels than it has (a ripple grown from a small disc): its own
  // pixels tinted once, not each pixel that shows them. The same sums, so the same pixels.
  const uint32_t* px = t.px.data();
  if (tint != 0xFFFFFFFFu &&
      static_cast<size_t>(t.w) * t.h < static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0)) {
    tinted_.resize(t.px.size());
    for (size_t i = 0; i < t.px.size(); ++i) tinted_[i] = t.px[i] ? Tint(t.px[i], tint) : 0;
    px = tinted_.data();
    tint = 0xFFFFFFFFu;
  }
  if (!turned) {
    // Scaled only: one source row per destination row, columns from the table.
    colMap_.resize(static_cast<size_t>(x1 - x0));
    for (int dx = x0; dx < x1; ++dx) {
      int u = static_cast<int>((dx + 0.5f - x) * sx);
      if (w < 0) u = t.w - 1 - u;
      colMap_[dx - x0] = (u >= 0 && u < t.w) ? u : -1;
    }
    const int* cols = colMap_.data();
    // Each destination row gathers its source row (tinted) once, then blends it in one pass; rows
    // that read the same source row (a picture drawn taller than it is) share the gathered row.
    const int n = x1 - x0;
    rowBuf_.resize(static_cast<size_t>(n));
    uint32_t* gathered = rowBuf_.data();
    int have = -1;
    for (int py = y0; py < y1; ++py) {
      int v = static_cast<int>((py + 0.5f - y) * sy);
      if (h < 0) v = t.h - 1 - v;
      if (v < 0 || v >= t.h) continue;
      if (v != have) {
        const uint32_t* srow = px + static_cast<size_t>(v) * t.w;
        for (int i = 0; i < n; ++i) {
          uint32_t p = cols[i] < 0 ? 0 : srow[cols[i]];
          gathered[i] = p && tint != 0xFFFFFFFFu ? Tint(p, tint) : p;
        }
        have = v;
      }
      OverRow(Row(py) + x0, gathered, n);
    }
    return;
  }
  // Turned: each destination pixel back into the unturned rectangle (the picture turns clockwise on
  // screen), its source pixel gathered (tinted) into a row, and the row blended in one pass. With SSE2
  // the coordinates of four pixels at a time, by the same single-precision sums.
  const int n = x1 - x0;
  rowBuf_.resize(static_cast<size_t>(n));
  uint32_t* gathered = rowBuf_.data();
  const float halfW = aw / 2, halfH = ah / 2, ns = -s;
  auto fetch = [&](int u, int v) -> uint32_t {
    if (w < 0) u = t.w - 1 - u;
    if (h < 0) v = t.h - 1 - v;
    if (u < 0 || u >= t.w || v < 0 || v >= t.h) return 0;
    uint32_t p = px[static_cast<size_t>(v) * t.w + u];
    return p ? Tint(p, tint) : 0;
  };
  for (int py = y0; py < y1; ++py) {
    const float oy = py + 0.5f - cy;
    int i = 0;
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi32(1);
    const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s), vns = _mm_set1_ps(ns), half = _mm_set1_ps(0.5f);
    const __m128 vcx = _mm_set1_ps(cx), vhw = _mm_set1_ps(halfW), vhh = _mm_set1_ps(halfH);
    const __m128 vsx = _mm_set1_ps(sx), vsy = _mm_set1_ps(sy), voy = _mm_set1_ps(oy);
    auto floorInt = [&](__m128 f) {  // floor for values within int range, as (int)std::floor
      __m128i t0 = _mm_cvttps_epi32(f);
      __m128 back = _mm_cvtepi32_ps(t0);
      return _mm_sub_epi32(t0, _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(back, f)), one));
    };
    alignas(16) int us[4], vs4[4];
    for (; i + 4 <= n; i += 4) {
      const int dx = x0 + i;
      __m128 fx = _mm_cvtepi32_ps(_mm_setr_epi32(dx, dx + 1, dx + 2, dx + 3));
      __m128 ox = _mm_sub_ps(_mm_add_ps(fx, half), vcx);
      __m128 lx = _mm_add_ps(_mm_mul_ps(vc, ox), _mm_mul_ps(vs, voy));
      __m128 ly = _mm_add_ps(_mm_mul_ps(vns, ox), _mm_mul_ps(vc, voy));
      _mm_store_si128(reinterpret_cast<__m128i*>(us), floorInt(_mm_mul_ps(_mm_add_ps(lx, vhw), vsx)));
      _mm_store_si128(reinterpret_cast<__m128i*>(vs4), floorInt(_mm_mul_ps(_mm_add_ps(ly, vhh), vsy)));
      for (int k = 0; k < 4; ++k) gathered[i + k] = fetch(us[k], vs4[k]);
    }
#endif
    for (; i < n; ++i) {
      const float ox = (x0 + i) + 0.5f - cx;
      const float lx = c * ox + s * oy, ly = ns * ox + c * oy;
      gathered[i] = fetch(static_cast<int>(std::floor((lx + halfW) * sx)),
                          static_cast<int>(std::floor((ly + halfH) * sy)));
    }
    OverRow(Row(py) + x0, gathered, n);
  }
}

void SoftCanvas::Draw(uint32_t id, float x, float y, float w, float h, float angleDeg, Color tint) {
  auto it = textures_.find(id);
  if (it == textures_.end() || w == 0 || h == 0 || !std::isfinite(x + y + w + h + angleDeg)) return;
  const Texture& t = it->second;
  uint32_t tn = PremulTint(tint);
  if (tn >> 24 == 0) return;
  int dx = static_cast<int>(std::lround(x)), dy = static_cast<int>(std::lround(y));
  bool exact = tn == 0xFFFFFFFFu && w > 0 && h > 0 && std::fabs(w - t.w) < 0.5f &&
               std::fabs(h - t.h) < 0.5f && std::fabs(angleDeg) < 1e-3f;
  if (exact)
    BlitExact(t, dx, dy);
  else
    DrawMapped(t, x, y, w, h, angleDeg, tn);
}

void SoftCanvas::Fill(float x, float y, float w, float h, Color c) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(x + y)) return;
  uint32_t p = PremulTint(c);
  if (p >> 24 == 0) return;
  int x0 = std::max(cx0_, static_cast<int>(std::lround(x))),
      x1 = std::min(cx1_, static_cast<int>(std::lround(x + w)));
  int y0 = std::max(cy0_, static_cast<int>(std::lround(y))),
      y1 = std::min(cy1_, static_cast<int>(std::lround(y + h)));
  if (x0 >= x1 || y0 >= y1) return;  // wholly outside the clip
  for (int py = y0; py < y1; ++py) {
    uint32_t* row = Row(py);
    if (p >> 24 == 255)
      std::fill(row + x0, row + x1, p);
    else
      OverFill(row + x0, p, x1 - x0);
  }
}

}  // namespace eng
