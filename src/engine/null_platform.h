// A platform that does nothing: a fixed screen size, no drawing, no input, no services. The engine uses
// one when it is given no platform (logic tests), so it never has to check for a missing platform.
#pragma once
#include <string>
#include <utility>

#include "engine/platform.h"

namespace eng {

class NullPlatform : public Platform {
 public:
  // `filesPath` is what PrivateFilesPath() reports (empty: no storage).
  NullPlatform(int width, int height, std::string filesPath = {})
      : width_(width), height_(height), filesPath_(std::move(filesPath)) {}

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

  TextureId CreateTexture(const Bitmap& /*bmp*/) override { return 0; }
  void DestroyTexture(TextureId /*id*/) override {}
  TextureId TextTexture(const std::string& /*utf8*/, FontFace /*face*/, int /*pixelSize*/, Color /*color*/,
                        int* w, int* h) override {
    if (w) *w = 0;
    if (h) *h = 0;
    return 0;
  }
  void BeginFrame(Color /*clear*/) override {}
  void DrawTexture(TextureId /*id*/, float /*cx*/, float /*cy*/, float /*w*/, float /*h*/, float /*angleDeg*/,
                   Color /*color*/) override {}
  void FillRect(Rect /*r*/, Color /*color*/) override {}
  void SetMask(const std::optional<Mask>& /*mask*/) override {}
  void EndFrame() override {}
  bool SavePNG(const std::string& /*path*/) override { return false; }

  void PollEvents(PlatformEvents& /*out*/) override {}
  void WaitEvents(int /*timeoutMs*/) override {}  // nothing to wait for: a logic run never sleeps

  std::string PrivateFilesPath() override { return filesPath_; }

 private:
  int width_, height_;
  std::string filesPath_;
};

}  // namespace eng
