// SDL2 window backend of Platform: a resizable portrait window with a GPU (or software) renderer.
// Headless runs use HeadlessPlatform instead. Owns the window, the renderer, its textures and fonts.
//
// Notes for callers:
//  - Texture ids are never reused within one SdlPlatform; a destroyed or unknown id is ignored.
//  - SavePNG writes the last frame that was presented: the draw calls of that frame are kept and replayed
//    into the back buffer (without presenting) to be read back; textures destroyed since that frame are
//    missing from the picture. Called between BeginFrame and EndFrame, it writes what has been drawn so far.
//  - PrivateFilesPath has no trailing separator.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"
#include "platform/shared/desktop_services.h"
#include "platform/shared/font_book.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct SdlOptions {
  int width = 540, height = 960;  // logical size of the window
  std::string dataDir;            // private files folder; empty = SDL's pref path
  std::string title = "Kelbrin Pyramid";
};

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

  std::string PrivateFilesPath() override { return services_.PrivateFilesPath(); }
  std::string SystemLanguage() override { return services_.SystemLanguage(); }
  std::string OperatingSystem() override { return services_.OperatingSystem(); }
  void OpenURL(const std::string& url) override;
  void SetClipboard(const std::string& text) override;
  void Quit() override { quitPending_ = true; }

  SDL_Window* window() const { return window_; }
  FontLocation ResolveFont(FontFace face, bool bold) { return fonts_->ResolveFont(face, bold); }
  // What the last OpenURL / SetClipboard asked for.
  const std::string& lastOpenedURL() const { return lastURL_; }
  const std::string& lastClipboard() const { return lastClipboard_; }

 private:
  explicit SdlPlatform(const SdlOptions& options) : services_(options.dataDir) {}
  bool Init(const SdlOptions& options, std::string* error);
  void RefreshScreenSize();
  void Clear(Color clear);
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

  uint32_t sdlSubsystems_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  bool quitPending_ = false;

  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextId_ = 1;

  std::unique_ptr<FontBook> fonts_;
  DesktopServices services_;

  std::vector<DrawCmd> frame_, lastFrame_;
  Color frameClear_, lastClear_;
  bool framePresented_ = false, inFrame_ = false;

  // Mouse (finger 0) and touch fingers (1..).
  bool mouseDown_ = false;
  std::map<int64_t, int> fingers_;

  std::string lastURL_, lastClipboard_;
};

}  // namespace eng
