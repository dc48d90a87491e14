// The SDL window backend: the window, the choice of painter, textures, frames and PNG output.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <dirent.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/pixel_mask.h"
#include "platform/sdl/window_painter.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {

constexpr int kMinWindowW = 240, kMinWindowH = 320;
constexpr int kMaxSurfaceSide = 8192;

// A DRI render node we may open: the sign of a GPU driver, without starting GL to find out.
bool HaveRenderNode() {
  const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
  DIR* d = opendir("/dev/dri");
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, "renderD", 7) != 0) continue;
    std::string path = std::string("/dev/dri/") + e->d_name;
    if (access(path.c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// The current GL context draws in software (Mesa's llvmpipe or softpipe, or another software rasterizer).
bool SoftwareGl() {
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  const unsigned char* r = get(0x1F01);  // GL_RENDERER
  if (!r) return false;
  std::string name = Lower(reinterpret_cast<const char*>(r));
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("software") != std::string::npos;
}

// The session bus socket libdbus looks for when DBUS_SESSION_BUS_ADDRESS is not set.
bool SessionBusSocketExists() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st;
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlOptions& options) : services_(options.dataDir) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlOptions& options, std::string* error) {
  std::unique_ptr<SdlPlatform> p(new SdlPlatform(options));
  if (!p->Init(options, error)) return nullptr;
  return p;
}

bool SdlPlatform::Init(const SdlOptions& given, std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Scaled Windows displays: window units and a pixel-sized drawable, as on other systems.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
  fonts_ = FontBook::Create(error, services_.PrivateFilesPath() + "/FontFiles.cache");
  if (!fonts_) return false;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // Xlib's input method would parse the locale's whole compose table (10 ms); the game's only text entry
  // takes deal codes, plain letters and digits. A compose file the player set is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // SDL's video start asks D-Bus for the session bus (for an input method); with no bus to be found,
  // libdbus would fork dbus-launch to start one. An address of no known kind fails at once instead, and
  // SDL does not ask again. A bus named in the environment or at XDG_RUNTIME_DIR/bus is used as ever.
  bool noBus = !std::getenv("DBUS_SESSION_BUS_ADDRESS") && !SessionBusSocketExists();
  if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!videoUp) {
    SetError(error, WithSdlError("cannot start SDL video"));
    return false;
  }
  sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  SdlOptions options = given;
  if (options.place) options.place(UsableDisplays(), options);
  fakeScale_ = std::clamp(options.fakeScale, 1, 4);
  // With a physical keyboard typed text always flows (the keys list's "?" comes as text, whatever the
  // layout) and reaches the game only while a text field takes it; where the system shows an on-screen
  // keyboard, text entry is on only while a field takes typing.
  screenKeyboard_ = SDL_HasScreenKeyboardSupport() == SDL_TRUE;
  if (screenKeyboard_)
    SDL_StopTextInput();
  else
    SDL_StartTextInput();
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  WindowRenderer choice = options.renderer;
  if (choice == WindowRenderer::Auto)
    choice = !offscreen && HaveRenderNode() ? WindowRenderer::Gpu : WindowRenderer::Surface;
  // The GPU renderer wants a GL window from the start: SDL would otherwise destroy the window and make
  // another. Drivers with nothing to show get SDL's software renderer: their GL path would queue frames
  // without bound, since we never wait for vsync.
  bool gl = choice == WindowRenderer::Gpu && !offscreen;
  if (choice == WindowRenderer::Surface) {
    // The window surface must be plain memory, not a texture of a GL renderer made behind our back.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  } else if (offscreen) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the environment still wins
  }
  int w = std::clamp(options.width, kMinWindowW, kMaxSurfaceSide / fakeScale_) * fakeScale_;
  int h = std::clamp(options.height, kMinWindowH, kMaxSurfaceSide / fakeScale_) * fakeScale_;
  int x = options.positioned ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  int y = options.positioned ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0) |
                 (options.maximized ? SDL_WINDOW_MAXIMIZED : 0);
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!window_ && gl) {
    gl = false;  // no GL library: SDL's software renderer still draws
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags & ~SDL_WINDOW_OPENGL);
  }
  if (!window_) {
    SetError(error, WithSdlError("cannot create the window"));
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowW * fakeScale_, kMinWindowH * fakeScale_);
  if (choice == WindowRenderer::Gpu) {
    painter_ = MakeRendererPainter(window_, gl, error);
    if (painter_ && options.renderer == WindowRenderer::Auto && SoftwareGl()) {
      painter_.reset();  // chosen for a GPU, found software GL: the compositor does better
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
  }
  if (!painter_) painter_ = MakeSurfacePainter(window_, error);
  if (!painter_) return false;
  RefreshScreenSize();
  return true;
}

SdlPlatform::~SdlPlatform() {
  painter_.reset();
  fonts_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlSubsystems_) SDL_QuitSubSystem(sdlSubsystems_);
  // Leave SDL running when someone else (audio, say) still uses it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

const char* SdlPlatform::rendererName() const { return painter_->name(); }

void SdlPlatform::RefreshScreenSize() {
  int w = 0, h = 0;
  if (painter_->OutputSize(&w, &h) && w > 0 && h > 0) {
    screenW_ = w;
    screenH_ = h;
  }
}

// ---- Textures ----

TextureId SdlPlatform::CreateTexture(const Bitmap& bmp) {
  if (bmp.width <= 0 || bmp.height <= 0) return 0;
  if (bmp.pixels.size() < static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height)) return 0;
  if (!painter_->CreateTexture(nextId_, bmp)) return 0;
  return nextId_++;
}

void SdlPlatform::DestroyTexture(TextureId id) {
  if (id) painter_->DestroyTexture(id);
}

// ---- Frames ----

void SdlPlatform::BeginFrame(Color clear) { painter_->BeginFrame(clear); }

void SdlPlatform::DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg,
                              Color color) {
  if (!id || w == 0 || h == 0 || !std::isfinite(cx + cy + w + h + angleDeg)) return;
  float aw = std::fabs(w), ah = std::fabs(h);
  // Our angles turn counter-clockwise with y up; the painters' turn clockwise with y down.
  painter_->Draw(id, cx - aw * 0.5f, static_cast<float>(screenH_) - cy - ah * 0.5f, w, h, -angleDeg, color);
}

void SdlPlatform::FillRect(Rect r, Color color) {
  if (!(r.w > 0) || !(r.h > 0) || !std::isfinite(r.x + r.y)) return;
  painter_->Fill(r.x, static_cast<float>(screenH_) - r.y - r.h, r.w, r.h, color);
}

void SdlPlatform::SetMask(const std::optional<Mask>& mask) { painter_->SetMask(ToPixelMask(mask, screenH_)); }

void SdlPlatform::EndFrame() {
  long sent = painter_->EndFrame();
  if (sent > 0) {
    ++stats_.framesShown;
    stats_.pixelsSent += static_cast<uint64_t>(sent);
  }
}

int SdlPlatform::ColoursShown(int upTo) const { return painter_ ? painter_->ColoursShown(upTo) : -1; }

bool SdlPlatform::SavePNG(const std::string& path) {
  if (path.empty()) return false;
  return painter_->SavePNG(path);
}

// ---- System services ----

bool SdlPlatform::OpenURL(const std::string& url) {
  lastURL_ = url;
  if (url.empty() || !DesktopServices::CanOpen(url)) return false;
#if defined(__EMSCRIPTEN__)
  // A new tab that cannot reach back into the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  return SDL_OpenURL(url.c_str()) == 0;
#endif
}

bool SdlPlatform::Share(const std::string& text, const std::string& imagePath) {
#if defined(__EMSCRIPTEN__)
  lastClipboard_ = text;
  return EM_ASM_INT(
             {
               if (!Module['kelbrinShare']) return 0;
               Module['kelbrinShare'](UTF8ToString($0), UTF8ToString($1));
               return 1;
             },
             text.c_str(), imagePath.c_str()) != 0;
#else
  (void)text;
  (void)imagePath;
  return false;
#endif
}

void SdlPlatform::SetClipboard(const std::string& text) {
  lastClipboard_ = text;
  SDL_SetClipboardText(text.c_str());
}

std::string SdlPlatform::GetClipboard() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlPlatform::SetTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (!screenKeyboard_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace eng
