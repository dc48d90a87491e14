// SDL2 backend of Platform: a resizable portrait window with a GPU (or software) renderer, or,
// headless, a software renderer drawing into an in-memory surface with no video driver at all.
//
// Notes for callers:
//  - Texture ids are never reused within one SdlPlatform; a destroyed or unknown id is ignored.
//  - SavePNG writes the last frame that was presented. Headless it writes the target surface. In window
//    mode the draw calls of the last presented frame are kept and replayed into the back buffer (without
//    presenting) to be read back; textures destroyed since that frame are missing from the picture. Called
//    between BeginFrame and EndFrame, it writes what has been drawn so far.
//  - PrivateFilesPath has no trailing separator.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"
#include "platform/headless/soft_canvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;
struct _FcConfig;

namespace eng {

struct SdlOptions {
  bool headless = false;
  int width = 540, height = 960;  // window: logical size; headless: pixels
  std::string dataDir;            // private files folder; empty = SDL's pref path
  std::string title = "Kelbrin Pyramid";
};

// A font file and the face index inside it (for .ttc collections).
struct FontLocation {
  std::string file;
  int index = 0;
  bool operator==(const FontLocation&) const = default;
};

// Maps a locale (ISO 639 language, optional ISO 3166 country) to the game's language name, or "" when
// the game has no such language.
std::string LanguageForLocale(const std::string& language, const std::string& country);

class SdlPlatform : public Platform {
 public:
  static std::unique_ptr<SdlPlatform> Create(const SdlOptions& options, std::string* error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  int ScreenWidth() const override { return screenW_; }
  int ScreenHeight() const override { return screenH_; }

  TextureId CreateTexture(const Bitmap& bmp) override;
  void DestroyTexture(TextureId id) override;
  TextureId TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, int* w,
                        int* h) override;
  // The same with a choice of weight: bold picks the demi/bold face of the family.
  TextureId TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, bool bold, int* w,
                        int* h);
  void BeginFrame(Color clear) override;
  void DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color) override;
  void FillRect(Rect r, Color color) override;
  void EndFrame() override;
  bool SavePNG(const std::string& path) override;

  void PollEvents(PlatformEvents& out) override;
  void WaitEvents(int timeoutMs) override;

  std::string PrivateFilesPath() override;
  std::string SystemLanguage() override;
  std::string OperatingSystem() override;
  void OpenURL(const std::string& url) override;
  void SetClipboard(const std::string& text) override;
  void Quit() override { quitPending_ = true; }

  bool headless() const { return headless_; }
  SDL_Window* window() const { return window_; }  // null headless
  // The font file fontconfig picks for a face (with the sans-serif fallback); empty file when none.
  FontLocation ResolveFont(FontFace face, bool bold);
  // What the last OpenURL / SetClipboard asked for (also recorded headless, where they do nothing else).
  const std::string& lastOpenedURL() const { return lastURL_; }
  const std::string& lastClipboard() const { return lastClipboard_; }

 private:
  SdlPlatform() = default;
  bool Init(const SdlOptions& options, std::string* error);
  void RefreshScreenSize();
  void Clear(Color clear);
  _TTF_Font* FontFor(FontFace face, int pixelSize, bool bold);
  SDL_Texture* Lookup(TextureId id) const;
  void Draw(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color);
  void Fill(Rect r, Color color);

  // One recorded draw call of a window-mode frame, for SavePNG.
  struct DrawCmd {
    bool fill = false;
    TextureId id = 0;
    float cx = 0, cy = 0, w = 0, h = 0, angle = 0;
    Rect rect;
    Color color;
  };

  bool headless_ = false;
  bool ttfInited_ = false;
  uint32_t sdlSubsystems_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless: wraps canvas_ pixels for PNG output
  SoftCanvas canvas_;              // headless: the compositor that draws the frame
  int screenW_ = 0, screenH_ = 0;
  bool quitPending_ = false;

  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextId_ = 1;

  _FcConfig* fcConfig_ = nullptr;
  bool fcTried_ = false;
  std::map<std::pair<int, bool>, FontLocation> fontFiles_;
  std::map<std::tuple<int, int, bool>, _TTF_Font*> fonts_;

  std::vector<DrawCmd> frame_, lastFrame_;
  Color frameClear_, lastClear_;
  bool framePresented_ = false, inFrame_ = false;

  // Mouse (finger 0) and touch fingers (1..).
  bool mouseDown_ = false;
  std::map<int64_t, int> fingers_;

  std::string dataDir_, privatePath_;
  std::string lastURL_, lastClipboard_;
};

}  // namespace eng
