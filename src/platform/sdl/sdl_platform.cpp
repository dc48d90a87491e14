// The SDL window backend: window, renderer, textures, frames and PNG output.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {

constexpr int kMinWindowW = 240, kMinWindowH = 320;
constexpr int kMaxSurfaceSide = 8192;

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlOptions& options, std::string* error) {
  std::unique_ptr<SdlPlatform> p(new SdlPlatform(options));
  if (!p->Init(options, error)) return nullptr;
  return p;
}

bool SdlPlatform::Init(const SdlOptions& options, std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  fonts_ = FontBook::Create(error);
  if (!fonts_) return false;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SetError(error, WithSdlError("cannot start SDL video"));
    return false;
  }
  sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // No GPU wanted (SDL_FRAMEBUFFER_ACCELERATION=0) or none to show (offscreen, dummy): software all the
  // way, including the window surface. The offscreen GL path would queue frames without bound, since we
  // never wait for vsync.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the environment still wins
  bool preferSoftware = offscreen || !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE);
  int w = std::clamp(options.width, kMinWindowW, kMaxSurfaceSide);
  int h = std::clamp(options.height, kMinWindowH, kMaxSurfaceSide);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    SetError(error, WithSdlError("cannot create the window"));
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowW, kMinWindowH);
  if (!preferSoftware) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SetError(error, WithSdlError("cannot create a renderer"));
    return false;
  }
  SDL_RenderSetVSync(renderer_, 0);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshScreenSize();
  return true;
}

SdlPlatform::~SdlPlatform() {
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  textures_.clear();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlSubsystems_) SDL_QuitSubSystem(sdlSubsystems_);
  // Leave SDL running when someone else (audio, say) still uses it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlPlatform::RefreshScreenSize() {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    screenW_ = w;
    screenH_ = h;
  }
}

// ---- Textures ----

TextureId SdlPlatform::CreateTexture(const Bitmap& bmp) {
  if (bmp.width <= 0 || bmp.height <= 0) return 0;
  if (bmp.pixels.size() < static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height)) return 0;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bmp.width, bmp.height);
  if (!tex) return 0;
  if (SDL_UpdateTexture(tex, nullptr, bmp.pixels.data(), bmp.width * 4) != 0) {
    SDL_DestroyTexture(tex);
    return 0;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = nextId_++;
  textures_[id] = tex;
  return id;
}

void SdlPlatform::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

SDL_Texture* SdlPlatform::Lookup(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second;
}

// ---- Frames ----

void SdlPlatform::BeginFrame(Color clear) {
  frame_.clear();
  frameClear_ = clear;
  inFrame_ = true;
  Clear(clear);
}

void SdlPlatform::Clear(Color clear) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPlatform::Draw(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color) {
  SDL_Texture* tex = Lookup(id);
  if (!tex || w == 0 || h == 0 || !std::isfinite(cx + cy + w + h + angleDeg)) return;
  int flip = SDL_FLIP_NONE;
  if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (h < 0) flip |= SDL_FLIP_VERTICAL;
  float aw = std::fabs(w), ah = std::fabs(h);
  float sy = static_cast<float>(screenH_) - cy;
  SDL_FRect dst{cx - aw * 0.5f, sy - ah * 0.5f, aw, ah};
  SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(tex, Channel(color.a));
  // Unturned, unmirrored pictures take the plain copy: the software renderer blits those directly,
  // while its turning path copies through temporary surfaces.
  if (flip == SDL_FLIP_NONE && std::fabs(angleDeg) < 1e-3f) {
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    return;
  }
  // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -static_cast<double>(angleDeg), nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlPlatform::Fill(Rect r, Color color) {
  if (!(r.w > 0) || !(r.h > 0) || !std::isfinite(r.x + r.y)) return;
  SDL_FRect dst{r.x, static_cast<float>(screenH_) - r.y - r.h, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

void SdlPlatform::DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg,
                              Color color) {
  frame_.push_back(DrawCmd{false, id, cx, cy, w, h, angleDeg, {}, color});
  Draw(id, cx, cy, w, h, angleDeg, color);
}

void SdlPlatform::FillRect(Rect r, Color color) {
  frame_.push_back(DrawCmd{true, 0, 0, 0, 0, 0, 0, r, color});
  Fill(r, color);
}

void SdlPlatform::EndFrame() {
  inFrame_ = false;
  SDL_RenderPresent(renderer_);
  lastFrame_.swap(frame_);
  frame_.clear();
  lastClear_ = frameClear_;
  framePresented_ = true;
}

bool SdlPlatform::SavePNG(const std::string& path) {
  if (path.empty()) return false;
  // The back buffer is undefined after a present: draw the last frame again, read it, and do not present.
  // Called mid-frame, it reads the frame drawn so far.
  if (framePresented_ && !inFrame_) {
    Clear(lastClear_);
    for (const DrawCmd& c : lastFrame_) {
      if (c.fill)
        Fill(c.rect, c.color);
      else
        Draw(c.id, c.cx, c.cy, c.w, c.h, c.angle, c.color);
    }
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
      IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

// ---- System services ----

void SdlPlatform::OpenURL(const std::string& url) {
  lastURL_ = url;
  if (url.empty()) return;
  SDL_OpenURL(url.c_str());
}

void SdlPlatform::SetClipboard(const std::string& text) {
  lastClipboard_ = text;
  SDL_SetClipboardText(text.c_str());
}

}  // namespace eng
