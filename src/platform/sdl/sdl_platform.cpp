#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

constexpr int kMinWindowW = 240, kMinWindowH = 320;
constexpr int kMaxSurfaceSide = 8192;
constexpr int kMaxFontPixels = 1024;

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

std::string WithSdlError(const char* what) {
  const char* e = SDL_GetError();
  return std::string(what) + ((e && *e) ? std::string(": ") + e : std::string());
}

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string StripTrailingSeparators(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

struct FaceQuery {
  const char* family;
  const char* lang;  // steers fontconfig's substitute towards a face covering the script
};

FaceQuery QueryFor(FontFace face) {
  switch (face) {
    case kFontCyrillic:
      return {"Noto Sans", "ru"};
    case kFontJapanese:
      return {"Noto Sans CJK JP", "ja"};
    case kFontKorean:
      return {"Noto Sans CJK KR", "ko"};
    case kFontChineseS:
      return {"Noto Sans CJK SC", "zh-cn"};
    case kFontChineseT:
      return {"Noto Sans CJK TC", "zh-tw"};
    case kFontLatin:
    default:
      return {"URW Gothic", nullptr};
  }
}

// Best match for the pattern in cfg; empty file when fontconfig has nothing.
FontLocation MatchFont(FcConfig* cfg, const char* family, const char* lang, bool bold) {
  FontLocation loc;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return loc;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(cfg, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(cfg, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      loc.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) loc.index = index & 0xFFFF;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return loc;
}

}  // namespace

std::string LanguageForLocale(const std::string& language, const std::string& country) {
  std::string lang = Lower(language), ctry = Lower(country);
  // "zh-Hant-TW", "zh_TW.UTF-8" and the like: split off what follows the language code.
  std::string rest;
  size_t cut = lang.find_first_of("-_.@");
  if (cut != std::string::npos) {
    rest = lang.substr(cut + 1);
    lang = lang.substr(0, cut);
  }
  if (lang == "zh") {
    std::string all = rest + " " + ctry;
    bool traditional = all.find("hant") != std::string::npos || ctry == "tw" || ctry == "hk" ||
                       ctry == "mo" || rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 ||
                       rest.rfind("mo", 0) == 0;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"ja", "Japanese"}, {"en", "English"},    {"es", "Spanish"}, {"de", "German"}, {"fr", "French"},
      {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"ko", "Korean"},
  };
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "";
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlOptions& options, std::string* error) {
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  if (!p->Init(options, error)) return nullptr;
  return p;
}

bool SdlPlatform::Init(const SdlOptions& options, std::string* error) {
  headless_ = options.headless;
  dataDir_ = options.dataDir;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

  if (TTF_Init() != 0) {
    SetError(error, WithSdlError("TTF_Init failed"));
    return false;
  }
  ttfInited_ = true;

  if (headless_) {
    int w = std::clamp(options.width, 1, kMaxSurfaceSide);
    int h = std::clamp(options.height, 1, kMaxSurfaceSide);
    // Our own compositor draws the frame; the surface only wraps its pixels for PNG output.
    canvas_.Resize(w, h);
    target_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.pixels(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
    if (!target_) {
      SetError(error, WithSdlError("cannot create the offscreen surface"));
      return false;
    }
  } else {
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
  }
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshScreenSize();
  return true;
}

SdlPlatform::~SdlPlatform() {
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  textures_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (fcConfig_) FcConfigDestroy(fcConfig_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  if (window_) SDL_DestroyWindow(window_);
  if (ttfInited_) TTF_Quit();
  if (sdlSubsystems_) SDL_QuitSubSystem(sdlSubsystems_);
  // Leave SDL running when someone else (audio, say) still uses it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlPlatform::RefreshScreenSize() {
  if (target_) {
    screenW_ = target_->w;
    screenH_ = target_->h;
    return;
  }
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
  if (headless_) {
    TextureId id = nextId_;
    if (!canvas_.CreateTexture(id, bmp)) return 0;
    ++nextId_;
    return id;
  }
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
  if (headless_) {
    canvas_.DestroyTexture(id);
    return;
  }
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

SDL_Texture* SdlPlatform::Lookup(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second;
}

// ---- Text ----

FontLocation SdlPlatform::ResolveFont(FontFace face, bool bold) {
  auto key = std::make_pair(static_cast<int>(face), bold);
  auto it = fontFiles_.find(key);
  if (it != fontFiles_.end()) return it->second;
  if (!fcTried_) {
    fcTried_ = true;
    // A private configuration, so that destroying it leaves nothing behind.
    fcConfig_ = FcInitLoadConfigAndFonts();
  }
  FontLocation loc;
  if (fcConfig_) {
    FaceQuery q = QueryFor(face);
    loc = MatchFont(fcConfig_, q.family, q.lang, bold);
    if (loc.file.empty()) loc = MatchFont(fcConfig_, "sans-serif", nullptr, bold);
  }
  fontFiles_[key] = loc;
  return loc;
}

TTF_Font* SdlPlatform::FontFor(FontFace face, int pixelSize, bool bold) {
  auto key = std::make_tuple(static_cast<int>(face), pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  FontLocation loc = ResolveFont(face, bold);
  if (!loc.file.empty()) font = TTF_OpenFontIndex(loc.file.c_str(), pixelSize, loc.index);
  if (!font && fcConfig_) {
    // The matched file would not open: try the plain sans-serif face.
    FontLocation any = MatchFont(fcConfig_, "sans-serif", nullptr, bold);
    if (!any.file.empty() && !(any == loc)) font = TTF_OpenFontIndex(any.file.c_str(), pixelSize, any.index);
  }
  if (font) fonts_[key] = font;  // failures are retried next time; they are rare and cheap
  return font;
}

TextureId SdlPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, int* w,
                                   int* h) {
  return TextTexture(utf8, face, pixelSize, color, false, w, h);
}

TextureId SdlPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color,
                                   bool bold, int* w, int* h) {
  if (w) *w = 0;
  if (h) *h = 0;
  if (utf8.empty() || pixelSize <= 0) return 0;
  if (face < kFontLatin || face > kFontChineseT) face = kFontLatin;
  TTF_Font* font = FontFor(face, std::min(pixelSize, kMaxFontPixels), bold);
  if (!font) return 0;
  SDL_Color fg{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  SDL_Surface* surf = utf8.find('\n') != std::string::npos
                          ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), fg, 0)
                          : TTF_RenderUTF8_Blended(font, utf8.c_str(), fg);
  if (!surf) return 0;
  if (headless_) {
    TextureId id = 0;
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)) {
      Bitmap bmp;
      bmp.width = argb->w;
      bmp.height = argb->h;
      bmp.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
      for (int y = 0; y < argb->h; ++y)
        std::memcpy(bmp.pixels.data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
      SDL_FreeSurface(argb);
      if (canvas_.CreateTexture(nextId_, bmp)) id = nextId_++;
    }
    if (id) {
      if (w) *w = surf->w;
      if (h) *h = surf->h;
    }
    SDL_FreeSurface(surf);
    return id;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
  int sw = surf->w, sh = surf->h;
  SDL_FreeSurface(surf);
  if (!tex) return 0;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = nextId_++;
  textures_[id] = tex;
  if (w) *w = sw;
  if (h) *h = sh;
  return id;
}

// ---- Frames ----

void SdlPlatform::BeginFrame(Color clear) {
  frame_.clear();
  frameClear_ = clear;
  inFrame_ = true;
  Clear(clear);
}

void SdlPlatform::Clear(Color clear) {
  if (headless_) {
    canvas_.Clear(clear);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPlatform::Draw(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color) {
  if (headless_) {
    float aw = std::fabs(w), ah = std::fabs(h);
    canvas_.Draw(id, cx - aw * 0.5f, static_cast<float>(screenH_) - cy - ah * 0.5f, w, h, -angleDeg, color);
    return;
  }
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
  if (headless_) {
    canvas_.Fill(r.x, static_cast<float>(screenH_) - r.y - r.h, r.w, r.h, color);
    return;
  }
  SDL_FRect dst{r.x, static_cast<float>(screenH_) - r.y - r.h, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

void SdlPlatform::DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg,
                              Color color) {
  if (!headless_) frame_.push_back(DrawCmd{false, id, cx, cy, w, h, angleDeg, {}, color});
  Draw(id, cx, cy, w, h, angleDeg, color);
}

void SdlPlatform::FillRect(Rect r, Color color) {
  if (!headless_) frame_.push_back(DrawCmd{true, 0, 0, 0, 0, 0, 0, r, color});
  Fill(r, color);
}

void SdlPlatform::EndFrame() {
  inFrame_ = false;
  if (headless_) {
    framePresented_ = true;
    return;
  }
  SDL_RenderPresent(renderer_);
  lastFrame_.swap(frame_);
  frame_.clear();
  lastClear_ = frameClear_;
  framePresented_ = true;
}

bool SdlPlatform::SavePNG(const std::string& path) {
  if (path.empty()) return false;
  if (headless_) return IMG_SavePNG(target_, path.c_str()) == 0;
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

// ---- Input ----

void SdlPlatform::WaitEvents(int timeoutMs) {
  if (timeoutMs <= 0) return;
  if (headless_) {
    Platform::WaitEvents(timeoutMs);
    return;
  }
  // Only drivers that can block on their event source wait well; the others would poll every
  // millisecond.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0))
    SDL_WaitEventTimeout(nullptr, timeoutMs);  // leaves the event queued for PollEvents
  else
    Platform::WaitEvents(timeoutMs);
}

void SdlPlatform::PollEvents(PlatformEvents& out) {
  if (quitPending_) {
    out.quitRequested = true;
    quitPending_ = false;
  }
  if (headless_) return;
  int oldW = screenW_, oldH = screenH_;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  RefreshScreenSize();
  auto mouseToScreen = [&](int x, int y) {
    float sx = winW > 0 ? static_cast<float>(screenW_) / static_cast<float>(winW) : 1.0f;
    float sy = winH > 0 ? static_cast<float>(screenH_) / static_cast<float>(winH) : 1.0f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(screenH_) - static_cast<float>(y) * sy);
  };
  auto touchToScreen = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(screenW_),
                static_cast<float>(screenH_) - ny * static_cast<float>(screenH_));
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            out.resized = true;
            SDL_GetWindowSize(window_, &winW, &winH);
            RefreshScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusChange = 1;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusChange = -1;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        out.focusChange = 1;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        out.focusChange = -1;
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          out.backKey = true;
        } else if (k > 0 && k < 128) {
          out.keys.push_back(std::tolower(static_cast<int>(k)));
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        out.touches.push_back({0, TouchPhase::Began, mouseToScreen(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        out.touches.push_back({0, TouchPhase::Moved, mouseToScreen(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        out.touches.push_back({0, TouchPhase::Ended, mouseToScreen(e.button.x, e.button.y)});
        break;
      case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int id = 1;  // the smallest id from 1 up that no finger holds
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
          ++id;
        fingers_[e.tfinger.fingerId] = id;
        out.touches.push_back({id, TouchPhase::Began, touchToScreen(e.tfinger.x, e.tfinger.y)});
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) break;
        bool up = e.type == SDL_FINGERUP;
        out.touches.push_back({it->second, up ? TouchPhase::Ended : TouchPhase::Moved,
                               touchToScreen(e.tfinger.x, e.tfinger.y)});
        if (up) fingers_.erase(it);
        break;
      }
      default:
        break;
    }
  }
  if (screenW_ != oldW || screenH_ != oldH) out.resized = true;
}

// ---- System services ----

std::string SdlPlatform::PrivateFilesPath() {
  if (!privatePath_.empty()) return privatePath_;
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) std::fprintf(stderr, "kelbrin: cannot create %s: %s\n", dataDir_.c_str(), ec.message().c_str());
    privatePath_ = StripTrailingSeparators(dataDir_);
    return privatePath_;
  }
  if (char* pref = SDL_GetPrefPath("Kelbrin", "Pyramid")) {
    privatePath_ = StripTrailingSeparators(pref);
    SDL_free(pref);
  } else {
    privatePath_ = ".";  // no home folder: the working directory is all there is
  }
  return privatePath_;
}

std::string SdlPlatform::SystemLanguage() {
  std::string result = "English";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language; ++l) {
      std::string name = LanguageForLocale(l->language, l->country ? l->country : "");
      if (!name.empty()) {
        result = name;
        break;
      }
    }
    SDL_free(locales);
  }
  return result;
}

std::string SdlPlatform::OperatingSystem() {
  struct utsname u;
  if (uname(&u) == 0) return std::string("Linux ") + u.release;
  return "Linux";
}

void SdlPlatform::OpenURL(const std::string& url) {
  lastURL_ = url;
  if (headless_ || url.empty()) return;
  SDL_OpenURL(url.c_str());
}

void SdlPlatform::SetClipboard(const std::string& text) {
  lastClipboard_ = text;
  if (headless_) return;
  SDL_SetClipboardText(text.c_str());
}

}  // namespace eng
