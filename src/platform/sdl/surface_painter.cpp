// The window drawn by our compositor into the window surface: the frame's draw calls are kept, compared
// with the last frame's, and only the changed rectangles are drawn again and sent.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/headless/frame_damage.h"
#include "platform/headless/pixel_mask.h"
#include "platform/headless/soft_canvas.h"
#include "platform/sdl/window_painter.h"
#include "platform/shared/png_file.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {

bool IsXrgb(const SDL_Surface* s) {
  return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
         s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu && s->pitch % 4 == 0;
}

class SurfacePainter : public WindowPainter {
 public:
  explicit SurfacePainter(SDL_Window* window) : window_(window) {}
  ~SurfacePainter() override {
    if (shot_) SDL_FreeSurface(shot_);
  }

  bool Attach(std::string* error) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
      SetError(error, WithSdlError("cannot get the window surface"));
      return false;
    }
    surface_ = s;
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = nullptr;
    if (IsXrgb(s)) {
      // Draw straight into the surface: it holds the last frame, which is what the next one is diffed on.
      canvas_.Attach(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
      shot_ = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_RGB888);
    } else {
      canvas_.Resize(s->w, s->h);
      shot_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.pixels(), s->w, s->h, 32, canvas_.stride() * 4,
                                                 SDL_PIXELFORMAT_RGB888);
    }
    full_ = true;
    return shot_ != nullptr;
  }

  const char* name() const override { return "surface"; }

  bool OutputSize(int* w, int* h) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    *w = s->w;
    *h = s->h;
    return true;
  }

  bool CreateTexture(uint32_t id, const Bitmap& bmp) override { return canvas_.CreateTexture(id, bmp); }
  void DestroyTexture(uint32_t id) override { canvas_.DestroyTexture(id); }

  void BeginFrame(Color clear) override {
    // A resized window has a new surface; SDL gives it on asking.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s && (s != surface_ || s->w != canvas_.width() || s->h != canvas_.height() ||
              (IsXrgb(s) && s->pixels != canvas_.pixels())))
      Attach(nullptr);
    if (!(clear == clear_)) full_ = true;
    clear_ = clear;
    ops_.clear();
    mask_.reset();
    inFrame_ = true;
  }

  void Draw(uint32_t id, float x, float y, float w, float h, float angleDeg, Color tint) override {
    if (!canvas_.HasTexture(id) || w == 0 || h == 0 || !std::isfinite(x + y + w + h + angleDeg)) return;
    ops_.push_back(
        DrawOp{false, id, x, y, w, h, angleDeg, tint, mask_.has_value(), mask_.value_or(PixelMask{})});
  }

  void Fill(float x, float y, float w, float h, Color color) override {
    if (!(w > 0) || !(h > 0) || !std::isfinite(x + y)) return;
    ops_.push_back(DrawOp{true, 0, x, y, w, h, 0, color, mask_.has_value(), mask_.value_or(PixelMask{})});
  }

  void SetMask(const std::optional<PixelMask>& mask) override { mask_ = mask; }

  long EndFrame() override {
    inFrame_ = false;
    if (!surface_) return 0;
    int w = canvas_.width(), h = canvas_.height();
    std::vector<PixelRect> damage =
        full_ ? std::vector<PixelRect>{{0, 0, w, h}} : FrameDamage(last_, ops_, w, h);
    full_ = false;
    last_.swap(ops_);
    ops_.clear();
    if (damage.empty()) return 0;
    long pixels = 0;
    std::vector<SDL_Rect> rects;
    rects.reserve(damage.size());
    for (const PixelRect& r : damage) {
      Compose(r);
      rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
      pixels += r.Area();
    }
    if (!IsXrgb(surface_)) {
      for (SDL_Rect& r : rects) {
        SDL_Rect dst = r;
        SDL_BlitSurface(shot_, &r, surface_, &dst);
      }
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    shown_ = true;
    return pixels;
  }

  bool SavePNG(const std::string& path) override {
    if (!shot_) return false;
    if (inFrame_) {
      // What has been drawn so far, drawn whole; the window gets all of it with the next frame.
      last_ = ops_;
      Compose({0, 0, canvas_.width(), canvas_.height()});
      full_ = true;
    }
    return SavePngFile(shot_, path);
  }

  int ColoursShown(int upTo) override {
    if (!shown_) return 0;
    std::vector<uint32_t> seen;
    for (int y = 0; y < canvas_.height(); y += 2) {
      const uint32_t* row = canvas_.pixels() + static_cast<size_t>(y) * canvas_.stride();
      for (int x = 0; x < canvas_.width(); x += 2) {
        uint32_t p = row[x] & 0xFFFFFFu;
        if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
        seen.push_back(p);
        if (static_cast<int>(seen.size()) >= upTo) return upTo;
      }
    }
    return static_cast<int>(seen.size());
  }

  void Expose() override {
    if (surface_ && shown_) SDL_UpdateWindowSurface(window_);
  }

 private:
  void Compose(const PixelRect& r) {
    const std::vector<DrawOp>& ops = inFrame_ ? ops_ : last_;
    canvas_.SetClip(r.x0, r.y0, r.x1, r.y1);
    canvas_.Clear(clear_);
    int w = canvas_.width(), h = canvas_.height();
    for (const DrawOp& op : ops) {
      if (!OpBounds(op, w, h).Intersects(r)) continue;
      if (!op.masked) {
        Paint(op);
        continue;
      }
      MaskBands(op.mask, r, bands_);
      for (const PixelRect& b : bands_) {
        canvas_.SetClip(b.x0, b.y0, b.x1, b.y1);
        Paint(op);
      }
      canvas_.SetClip(r.x0, r.y0, r.x1, r.y1);
    }
    canvas_.ResetClip();
  }

  void Paint(const DrawOp& op) {
    if (op.fill)
      canvas_.Fill(op.x, op.y, op.w, op.h, op.color);
    else
      canvas_.Draw(op.id, op.x, op.y, op.w, op.h, op.angle, op.color);
  }

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
  SDL_Surface* shot_ = nullptr;     // wraps the composed pixels for PNG output
  SoftCanvas canvas_;
  std::vector<DrawOp> ops_, last_;
  std::optional<PixelMask> mask_;
  std::vector<PixelRect> bands_;
  Color clear_{0, 0, 0, 1};
  bool full_ = true, inFrame_ = false, shown_ = false;
};

}  // namespace

std::unique_ptr<WindowPainter> MakeSurfacePainter(SDL_Window* window, std::string* error) {
  auto p = std::make_unique<SurfacePainter>(window);
  if (!p->Attach(error)) return nullptr;
  return p;
}

}  // namespace eng
