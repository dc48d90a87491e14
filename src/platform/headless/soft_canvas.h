// Our software compositor (headless frames and the window surface): premultiplied textures with per-row
// runs (transparent runs skipped, opaque runs copied, the rest blended) drawn into an XRGB frame, inside a
// clip rectangle. Owns its textures; owns its frame unless attached to someone else's pixels.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"

namespace eng {

class SoftCanvas {
 public:
  // A frame of its own, w x h, black; the clip is reset.
  void Resize(int w, int h);
  // Draws into memory it does not own (a window surface): w x h pixels, rows `stride` pixels apart. The
  // memory must outlive the attachment; Resize or Attach again to leave it. The clip is reset.
  void Attach(uint32_t* pixels, int w, int h, int stride);
  int width() const { return w_; }
  int height() const { return h_; }
  int stride() const { return stride_; }
  // XRGB8888, top row first, height() rows of stride() pixels.
  const uint32_t* pixels() const { return buf_; }
  uint32_t* pixels() { return buf_; }

  // Drawing and clearing change only pixels with x0 <= x < x1 and y0 <= y < y1 (clamped to the frame);
  // inside the clip a pixel comes out as it would with no clip at all.
  void SetClip(int x0, int y0, int x1, int y1);
  void ResetClip() { SetClip(0, 0, w_, h_); }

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
    std::vector<uint32_t> px;      // premultiplied ARGB
    std::vector<Run> runs;         // all rows' runs, row by row
    std::vector<uint32_t> rowRun;  // index of each row's first run; rowRun[h] = runs.size()
  };
  void BlitExact(const Texture& t, int dx, int dy);
  void DrawMapped(const Texture& t, float x, float y, float w, float h, float angleDeg, uint32_t tint);

  uint32_t* Row(int y) { return buf_ + static_cast<size_t>(y) * stride_; }

  int w_ = 0, h_ = 0, stride_ = 0;
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;  // clip
  std::vector<uint32_t> frame_;
  uint32_t* buf_ = nullptr;
  std::unordered_map<uint32_t, Texture> textures_;
  std::vector<int> colMap_;       // DrawMapped's source column of each destination column
  std::vector<uint32_t> tinted_;  // DrawMapped's tinted copy of a small picture
  std::vector<uint32_t> rowBuf_;  // DrawMapped's source pixels of one destination row
};

}  // namespace eng
