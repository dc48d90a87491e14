// Helpers of the platform tests: temporary folders, test bitmaps, and reading a saved PNG back.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform.h"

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

}  // namespace eng::platform_test
