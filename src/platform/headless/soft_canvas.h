// A software compositor for headless runs: premultiplied textures with per-row runs (transparent runs
// skipped, opaque runs copied, the rest blended) drawn into an XRGB frame. Owns its textures and frame.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"

namespace eng {

class SoftCanvas {
 public:
  void Resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  // XRGB8888, top row first, width() * height() pixels.
  const uint32_t* pixels() const { return frame_.data(); }
  uint32_t* pixels() { return frame_.data(); }

  // Takes a straight-alpha ARGB bitmap; false when it is empty or short of pixels.
  bool CreateTexture(uint32_t id, const Bitmap& bmp);
  void DestroyTexture(uint32_t id) { textures_.erase(id); }
  bool HasTexture(uint32_t id) const { return textures_.count(id) != 0; }

  void Clear(Color c);
  // Top-left origin, y down: the picture fills (x, y, w, h) (negative w or h mirrors), turned by angleDeg
  // clockwise about its centre, tinted by `tint` (alpha multiplies).
  void Draw(uint32_t id, float x, float y, float w, float h, float angleDeg, Color tint);
  void Fill(float x, float y, float w, float h, Color c);

 private:
  struct Run {
    uint16_t start, len;
    bool opaque;
  };
  struct Texture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;     // premultiplied ARGB
    std::vector<Run> runs;        // all rows' runs, row by row
    std::vector<uint32_t> rowRun; // index of each row's first run; rowRun[h] = runs.size()
  };
  void BlitExact(const Texture& t, int dx, int dy);
  void DrawMapped(const Texture& t, float x, float y, float w, float h, float angleDeg, uint32_t tint);

  int w_ = 0, h_ = 0;
  std::vector<uint32_t> frame_;
  std::unordered_map<uint32_t, Texture> textures_;
};

}  // namespace eng
