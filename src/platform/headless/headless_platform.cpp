// The headless backend: textures and frames in the compositor, PNG out through SDL2_image.
#include "platform/headless/headless_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/headless/pixel_mask.h"
#include "platform/shared/png_file.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {
constexpr int kMaxSurfaceSide = 8192;
}  // namespace

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::Create(const HeadlessOptions& options,
                                                           std::string* error) {
  std::unique_ptr<HeadlessPlatform> p(new HeadlessPlatform(options));
  // No window to open meanwhile: fontconfig loads when a text is first drawn, if ever.
  p->fonts_ = FontBook::Create(error, p->services_.PrivateFilesPath() + "/FontFiles.cache", false);
  if (!p->fonts_) return nullptr;
  if (!p->Resize(options.width, options.height)) {
    SetError(error, WithSdlError("cannot create the offscreen surface"));
    return nullptr;
  }
  p->resizePending_ = false;
  return p;
}

bool HeadlessPlatform::Resize(int w, int h) {
  w = std::clamp(w, 1, kMaxSurfaceSide);
  h = std::clamp(h, 1, kMaxSurfaceSide);
  if (target_ && w == canvas_.width() && h == canvas_.height()) return true;
  int oldW = canvas_.width(), oldH = canvas_.height();
  canvas_.Resize(w, h);
  SDL_Surface* t =
      SDL_CreateRGBSurfaceWithFormatFrom(canvas_.pixels(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
  if (!t) {
    if (target_) canvas_.Resize(oldW, oldH);
    return false;
  }
  if (target_) SDL_FreeSurface(target_);
  target_ = t;
  resizePending_ = true;
  return true;
}

HeadlessPlatform::~HeadlessPlatform() {
  if (target_) SDL_FreeSurface(target_);
  fonts_.reset();
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

TextureId HeadlessPlatform::Add(const Bitmap& bmp) {
  TextureId id = nextId_;
  if (!canvas_.CreateTexture(id, bmp)) return 0;
  ++nextId_;
  return id;
}

TextureId HeadlessPlatform::CreateTexture(const Bitmap& bmp) {
  if (bmp.width <= 0 || bmp.height <= 0) return 0;
  if (bmp.pixels.size() < static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height)) return 0;
  return Add(bmp);
}

TextureId HeadlessPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color,
                                        int* w, int* h) {
  return TextTexture(utf8, face, pixelSize, color, false, w, h);
}

TextureId HeadlessPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color,
                                        bool bold, int* w, int* h) {
  if (w) *w = 0;
  if (h) *h = 0;
  Bitmap bmp = fonts_->Render(utf8, face, pixelSize, color, bold);
  TextureId id = bmp.width > 0 ? Add(bmp) : 0;
  if (id) {
    if (w) *w = bmp.width;
    if (h) *h = bmp.height;
  }
  return id;
}

void HeadlessPlatform::BeginFrame(Color clear) {
  SetMask(std::nullopt);
  canvas_.Clear(clear);
}

template <typename DrawFn>
void HeadlessPlatform::Masked(DrawFn draw) {
  if (!masked_) {
    draw();
    return;
  }
  for (const PixelRect& b : maskBands_) {
    canvas_.SetClip(b.x0, b.y0, b.x1, b.y1);
    draw();
  }
  canvas_.ResetClip();
}

void HeadlessPlatform::DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg,
                                   Color color) {
  float aw = std::fabs(w), ah = std::fabs(h);
  Masked([&] {
    canvas_.Draw(id, cx - aw * 0.5f, static_cast<float>(ScreenHeight()) - cy - ah * 0.5f, w, h, -angleDeg,
                 color);
  });
}

void HeadlessPlatform::FillRect(Rect r, Color color) {
  if (!(r.w > 0) || !(r.h > 0) || !std::isfinite(r.x + r.y)) return;
  Masked([&] { canvas_.Fill(r.x, static_cast<float>(ScreenHeight()) - r.y - r.h, r.w, r.h, color); });
}

void HeadlessPlatform::SetMask(const std::optional<Mask>& mask) {
  masked_ = mask.has_value();
  maskBands_.clear();
  if (mask) MaskBands(ToPixelMask(*mask, ScreenHeight()), {0, 0, ScreenWidth(), ScreenHeight()}, maskBands_);
}

bool HeadlessPlatform::SavePNG(const std::string& path) {
  if (path.empty()) return false;
  return SavePngFile(target_, path);
}

void HeadlessPlatform::PollEvents(PlatformEvents& out) {
  if (resizePending_) {
    out.resized = true;
    resizePending_ = false;
  }
  if (quitPending_) {
    out.quitRequested = true;
    quitPending_ = false;
  }
}

}  // namespace eng
