// The window drawn by SDL's renderer (a GPU one for real GL drivers and HiDPI, or SDL's software one).
// The frame's draw calls are kept to draw it again for PNG output and after an expose.
#include <SDL.h>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/headless/frame_damage.h"
#include "platform/headless/pixel_mask.h"
#include "platform/sdl/window_painter.h"
#include "platform/shared/png_file.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {

class RendererPainter : public WindowPainter {
 public:
  explicit RendererPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RenderSetVSync(renderer_, 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ~RendererPainter() override {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer_);
  }

  const char* name() const override { return "renderer"; }

  bool OutputSize(int* w, int* h) override {
    return SDL_GetRendererOutputSize(renderer_, w, h) == 0 && *w > 0 && *h > 0;
  }

  bool CreateTexture(uint32_t id, const Bitmap& bmp) override {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         bmp.width, bmp.height);
    if (!tex) return false;
    if (SDL_UpdateTexture(tex, nullptr, bmp.pixels.data(), bmp.width * 4) != 0) {
      SDL_DestroyTexture(tex);
      return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[id] = tex;
    return true;
  }

  void DestroyTexture(uint32_t id) override {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
  }

  void BeginFrame(Color clear) override {
    frame_.clear();
    frameClear_ = clear;
    inFrame_ = true;
    mask_.reset();
    Clear(clear);
  }

  void Draw(uint32_t id, float x, float y, float w, float h, float angleDeg, Color tint) override {
    frame_.push_back(
        DrawOp{false, id, x, y, w, h, angleDeg, tint, mask_.has_value(), mask_.value_or(PixelMask{})});
    Paint(frame_.back());
  }

  void Fill(float x, float y, float w, float h, Color color) override {
    frame_.push_back(DrawOp{true, 0, x, y, w, h, 0, color, mask_.has_value(), mask_.value_or(PixelMask{})});
    Paint(frame_.back());
  }

  void SetMask(const std::optional<PixelMask>& mask) override { mask_ = mask; }

  long EndFrame() override {
    inFrame_ = false;
    SDL_RenderPresent(renderer_);
    lastFrame_.swap(frame_);
    frame_.clear();
    lastClear_ = frameClear_;
    presented_ = true;
    int w = 0, h = 0;
    return OutputSize(&w, &h) ? static_cast<long>(w) * h : 0;
  }

  bool SavePNG(const std::string& path) override {
    // The back buffer is undefined after a present: draw the last frame again, read it, and do not
    // present. Called mid-frame, it reads the frame drawn so far.
    if (presented_ && !inFrame_) Replay();
    int w = 0, h = 0;
    if (!OutputSize(&w, &h)) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        SavePngFile(shot, path);
    SDL_FreeSurface(shot);
    return ok;
  }

  void Expose() override {
    if (!presented_ || inFrame_) return;
    Replay();
    SDL_RenderPresent(renderer_);
  }

 private:
  void Replay() {
    Clear(lastClear_);
    for (const DrawOp& op : lastFrame_) Paint(op);
  }

  void Clear(Color clear) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  // A masked call is drawn once per band of its mask, clipped to the band.
  void Paint(const DrawOp& op) {
    if (!op.masked) {
      PaintWhole(op);
      return;
    }
    int w = 0, h = 0;
    if (!OutputSize(&w, &h)) return;
    MaskBands(op.mask, {0, 0, w, h}, bands_);
    for (const PixelRect& b : bands_) {
      const SDL_Rect clip{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
      SDL_RenderSetClipRect(renderer_, &clip);
      PaintWhole(op);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  void PaintWhole(const DrawOp& op) {
    if (op.fill) {
      SDL_FRect dst{op.x, op.y, op.w, op.h};
      SDL_SetRenderDrawColor(renderer_, Channel(op.color.r), Channel(op.color.g), Channel(op.color.b),
                             Channel(op.color.a));
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    auto it = textures_.find(op.id);
    if (it == textures_.end() || op.w == 0 || op.h == 0 ||
        !std::isfinite(op.x + op.y + op.w + op.h + op.angle))
      return;
    SDL_Texture* tex = it->second;
    int flip = SDL_FLIP_NONE;
    if (op.w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (op.h < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dst{op.x, op.y, std::fabs(op.w), std::fabs(op.h)};
    SDL_SetTextureColorMod(tex, Channel(op.color.r), Channel(op.color.g), Channel(op.color.b));
    SDL_SetTextureAlphaMod(tex, Channel(op.color.a));
    // Unturned, unmirrored pictures take the plain copy: the software renderer blits those directly,
    // while its turning path copies through temporary surfaces.
    if (flip == SDL_FLIP_NONE && std::fabs(op.angle) < 1e-3f) {
      SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
      return;
    }
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, op.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }

  SDL_Renderer* renderer_;
  std::unordered_map<uint32_t, SDL_Texture*> textures_;
  std::vector<DrawOp> frame_, lastFrame_;
  std::optional<PixelMask> mask_;
  std::vector<PixelRect> bands_;
  Color frameClear_, lastClear_;
  bool presented_ = false, inFrame_ = false;
};

}  // namespace

std::unique_ptr<WindowPainter> MakeRendererPainter(SDL_Window* window, bool accelerated, std::string* error) {
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  if (!r) {
    SetError(error, WithSdlError("cannot create a renderer"));
    return nullptr;
  }
  return std::make_unique<RendererPainter>(r);
}

}  // namespace eng
