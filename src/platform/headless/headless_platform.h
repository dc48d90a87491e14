// The headless backend: no window and no video driver; our compositor (SoftCanvas) draws a frame into
// memory only when it is drawn, and SavePNG writes it. Input is injected through the engine; the app
// steps a manual clock. Owns its canvas, its textures and its fonts.
//
// Notes for callers:
//  - Texture ids are never reused within one HeadlessPlatform; a destroyed or unknown id is ignored.
//  - SavePNG writes the canvas: the last frame drawn, or, between BeginFrame and EndFrame, what has been
//    drawn so far.
//  - OpenURL and SetClipboard do nothing but record what they were asked (lastOpenedURL, lastClipboard);
//    OpenURL answers false (nothing opens here); GetClipboard gives back what SetClipboard was given.
//  - PollEvents only reports a Quit() asked for since the last poll; WaitEvents sleeps.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/headless/frame_damage.h"
#include "platform/headless/soft_canvas.h"
#include "platform/shared/desktop_services.h"
#include "platform/shared/font_book.h"

struct SDL_Surface;

namespace eng {

struct HeadlessOptions {
  int width = 1080, height = 1920;  // pixels, clamped to 1..8192
  std::string dataDir;              // private files folder; empty = SDL's pref path
};

class HeadlessPlatform : public Platform {
 public:
  static std::unique_ptr<HeadlessPlatform> Create(const HeadlessOptions& options, std::string* error);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  int ScreenWidth() const override { return canvas_.width(); }
  int ScreenHeight() const override { return canvas_.height(); }

  TextureId CreateTexture(const Bitmap& bmp) override;
  void DestroyTexture(TextureId id) override { canvas_.DestroyTexture(id); }
  TextureId TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, int* w,
                        int* h) override;
  // The same with a choice of weight: bold picks the demi/bold face of the family.
  TextureId TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, bool bold, int* w,
                        int* h);
  void BeginFrame(Color clear) override;
  void DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color) override;
  void FillRect(Rect r, Color color) override;
  void SetMask(const std::optional<Mask>& mask) override;
  void EndFrame() override {}
  bool SavePNG(const std::string& path) override;

  void PollEvents(PlatformEvents& out) override;
  // A new screen size (clamped to 1..8192), reported as a resize by the next PollEvents; what was drawn
  // is gone. False when the new surface cannot be made (the old size stays).
  bool Resize(int w, int h);

  std::string PrivateFilesPath() override { return services_.PrivateFilesPath(); }
  std::string SystemLanguage() override { return services_.SystemLanguage(); }
  std::string PreferredLanguage() override { return services_.PreferredLanguage(); }
  std::string OperatingSystem() override { return services_.OperatingSystem(); }
  bool OpenURL(const std::string& url) override {
    lastURL_ = url;
    return false;
  }
  std::string PicturesPath() override { return services_.PicturesPath(); }
  void SetClipboard(const std::string& text) override { lastClipboard_ = text; }
  std::string GetClipboard() override { return lastClipboard_; }
  void Quit() override { quitPending_ = true; }

  FontLocation ResolveFont(FontFace face, bool bold) { return fonts_->ResolveFont(face, bold); }
  const std::string& lastOpenedURL() const { return lastURL_; }
  const std::string& lastClipboard() const { return lastClipboard_; }
  const SoftCanvas& canvas() const { return canvas_; }

 private:
  explicit HeadlessPlatform(const HeadlessOptions& options) : services_(options.dataDir) {}
  TextureId Add(const Bitmap& bmp);

  // Draws once per band of the mask when there is one.
  template <typename DrawFn>
  void Masked(DrawFn draw);

  SoftCanvas canvas_;
  bool masked_ = false;
  std::vector<PixelRect> maskBands_;  // the mask's pixels in the frame
  SDL_Surface* target_ = nullptr;     // wraps the canvas pixels for PNG output
  std::unique_ptr<FontBook> fonts_;
  DesktopServices services_;
  TextureId nextId_ = 1;
  bool quitPending_ = false;
  bool resizePending_ = false;
  std::string lastURL_, lastClipboard_;
};

}  // namespace eng
