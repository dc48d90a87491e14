// Helpers of the platform tests: temporary folders, test bitmaps, and reading a saved PNG back.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/headless/pixel_mask.h"

namespace eng::platform_test {

namespace fs = std::filesystem;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
                   kWhite = 0xFFFFFFFF;

inline fs::path TempDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag + "_" + std::to_string(getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path p = fs::temp_directory_path() / ("kelbrin_" + name);
  fs::remove_all(p);
  return p;
}

inline Bitmap Solid(int w, int h, uint32_t argb) {
  return Bitmap{w, h, std::vector<uint32_t>(size_t(w) * h, argb)};
}

// 20x10, left half red, right half blue.
inline Bitmap HalfAndHalf() {
  Bitmap b = Solid(20, 10, kRed);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) b.pixels[y * 20 + x] = kBlue;
  return b;
}

// The saved PNG read back as ARGB8888, rows top first.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

inline Shot SaveAndLoad(Platform& p, const std::string& tag) {
  fs::path dir = TempDir(tag);
  fs::create_directories(dir);
  std::string file = (dir / "shot.png").string();
  Shot s;
  EXPECT_TRUE(p.SavePNG(file));
  SDL_Surface* raw = IMG_Load(file.c_str());
  EXPECT_NE(raw, nullptr) << IMG_GetError();
  if (raw) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!conv) {
      ADD_FAILURE() << SDL_GetError();
      fs::remove_all(dir);
      return s;
    }
    s.w = conv->w;
    s.h = conv->h;
    for (int y = 0; y < conv->h; ++y) {
      auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
      s.px.insert(s.px.end(), row, row + conv->w);
    }
    SDL_FreeSurface(conv);
  }
  fs::remove_all(dir);
  return s;
}

inline ::testing::AssertionResult Near(uint32_t got, uint32_t want, int tol = 6) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tol) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "got %08X, want %08X", got, want);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the centre of pixel (px, py) (top-left origin) is inside the mask's rounded rectangle, by its
// distance to the shape: 1 inside, 0 outside, -1 too near the edge to tell.
inline int InsideMask(const PixelMask& m, int px, int py) {
  if (!std::isfinite(m.x + m.y + m.w + m.h) || !(m.w > 0) || !(m.h > 0)) return 0;
  const float r = std::isfinite(m.radius) ? std::clamp(m.radius, 0.0f, std::min(m.w, m.h) / 2) : 0.0f;
  const double cx = px + 0.5, cy = py + 0.5, mx = m.x + m.w / 2.0, my = m.y + m.h / 2.0;
  const double ex = std::fabs(cx - mx) - (m.w / 2.0 - r), ey = std::fabs(cy - my) - (m.h / 2.0 - r);
  const double d =
      ex <= 0 && ey <= 0 ? std::max(ex, ey) - r : std::hypot(std::max(ex, 0.0), std::max(ey, 0.0)) - r;
  if (std::fabs(d) < 1e-3) return -1;
  return d < 0 ? 1 : 0;
}

// The pixels of `s` that are not `in` inside the mask or not `out` outside it (edge pixels left out).
inline long MaskMisses(const Shot& s, const PixelMask& m, uint32_t in, uint32_t out) {
  long misses = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const int inside = InsideMask(m, x, y);
      if (inside < 0) continue;
      misses += !Near(s.At(x, y), inside ? in : out, 2);
    }
  return misses;
}

// Draws pictures (plain, scaled, turned) and fills under masks on `p` and checks that exactly the mask's
// pixels change; then that the next draw without a mask, and the next frame, cover the whole frame.
inline void ExpectMasksHonoured(Platform& p) {
  const int W = p.ScreenWidth(), H = p.ScreenHeight();
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const TextureId white = p.CreateTexture(Solid(10, 10, kWhite));
  ASSERT_NE(white, 0u);
  const Color kNoTint{1, 1, 1, 1};
  // Pictures well beyond the mask on every side; fills over the whole frame.
  auto picture = [&](const Mask& m) {
    p.DrawTexture(white, m.rect.x + m.rect.w / 2, m.rect.y + m.rect.h / 2, m.rect.w + 40, m.rect.h + 40, 0,
                  kNoTint);
  };
  auto turned = [&](const Mask& m) {
    const float side = 1.5f * (m.rect.w + m.rect.h);
    p.DrawTexture(white, m.rect.x + m.rect.w / 2, m.rect.y + m.rect.h / 2, side, side, 30, kNoTint);
  };
  auto fill = [&](const Mask&) { p.FillRect({-w, -h, 3 * w, 3 * h}, {1, 1, 1, 1}); };
  auto whole = [&] {
    Shot s = SaveAndLoad(p, "whole");
    return MaskMisses(s, PixelMask{-1, -1, w + 2, h + 2, 0}, kWhite, kBlack);
  };
  const struct {
    const char* name;
    Mask mask;
    std::function<void(const Mask&)> draw;
  } cases[] = {
      {"a picture in a rectangle on fractional edges", {{10.3f, 20.6f, 50.2f, 30.1f}, 0}, picture},
      {"a picture in rounded corners", {{20, 15, 70, 40}, 12}, picture},
      {"a turned picture in a disc", {{30.5f, 30.5f, 41, 41}, 20.5f}, turned},
      {"a fill in rounded corners", {{5, 50, 60, 20}, 6}, fill},
      {"a fill in a bar far wider than the frame", {{-20000, 40, 40000, 30}, 0}, fill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.BeginFrame(Color::RGB(0x000000));
    p.SetMask(c.mask);
    c.draw(c.mask);
    p.EndFrame();
    Shot s = SaveAndLoad(p, "masked");
    ASSERT_EQ(s.w, W);
    EXPECT_EQ(MaskMisses(s, ToPixelMask(c.mask, H), kWhite, kBlack), 0);
    p.SetMask(c.mask);
    p.BeginFrame(Color::RGB(0x000000));
    fill(c.mask);
    p.EndFrame();
    EXPECT_EQ(whole(), 0) << "a new frame starts with no mask";
    p.BeginFrame(Color::RGB(0x000000));
    p.SetMask(c.mask);
    c.draw(c.mask);
    p.SetMask(std::nullopt);
    fill(c.mask);
    p.EndFrame();
    EXPECT_EQ(whole(), 0) << "no mask after it is taken away";
  }
}

}  // namespace eng::platform_test
