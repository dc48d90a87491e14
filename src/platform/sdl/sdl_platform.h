// SDL2 window backend of Platform: a resizable portrait window drawn by our compositor into the window
// surface (no GL context; only changed rectangles are sent), or by SDL's GPU renderer. Headless runs use
// HeadlessPlatform instead. Owns the window, its painter, the textures and the fonts.
//
// Notes for callers:
//  - Texture ids are never reused within one SdlPlatform; a destroyed or unknown id is ignored.
//  - SavePNG writes the last frame that was presented, or, between BeginFrame and EndFrame, what has
//    been drawn so far. With the GPU renderer the last frame's draw calls are drawn again to be read back,
//    so textures destroyed since that frame are missing from the picture.
//  - An exposed or restored window shows its last frame again by itself; the game need not draw.
//  - WaitForInput sleeps until an event the game acts on is queued; pointer motion with no button held
//    and other events the game ignores are dropped instead of waking it.
//  - PrivateFilesPath has no trailing separator.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/shared/desktop_services.h"
#include "platform/shared/font_book.h"
#include "platform/window.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class WindowPainter;

enum class WindowRenderer {
  Auto,     // the GPU renderer when the GL driver is a hardware one, else the compositor
  Surface,  // our compositor into the window surface
  Gpu,      // SDL's GPU renderer (SDL's software renderer on drivers with nothing to show)
};

struct SdlOptions {
  int width = 540, height = 960;  // logical size of the window
  bool positioned = false;        // open at (x, y), else centred
  int x = 0, y = 0;
  bool maximized = false;
  // Called once the displays are known, before the window opens, with each display's usable area in
  // window units: may change the size, position and maximized state above.
  std::function<void(const std::vector<DisplayBounds>& usable, SdlOptions& options)> place;
  // Test aid: acts as a display scaled by this factor (1 to 4): the window has this many pixels per
  // window unit, and mouse positions are read as window units.
  int fakeScale = 1;
  std::string dataDir;  // private files folder; empty = SDL's pref path
  std::string title = "Kelbrin Pyramid";
  WindowRenderer renderer = WindowRenderer::Auto;
};

// A point in the window (window units, top-left origin, y down) on the screen the game draws: pixels,
// bottom-left origin, y up. The window is `winW` x `winH` units and `pixW` x `pixH` pixels.
Vec2 WindowPointToScreen(float x, float y, int winW, int winH, int pixW, int pixH);

class SdlPlatform : public Platform, public InputWait, public DesktopWindow {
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
  void SetMask(const std::optional<Mask>& mask) override;
  void EndFrame() override;
  bool SavePNG(const std::string& path) override;

  void PollEvents(PlatformEvents& out) override;
  void WaitEvents(int timeoutMs) override { WaitForInput(timeoutMs); }
  bool WaitForInput(int timeoutMs) override;
  // Ends a WaitForInput from any thread (a worker with news for the next frame); harmless before a
  // window exists or when nobody waits.
  static void WakeFromAnyThread();

  std::string PrivateFilesPath() override { return services_.PrivateFilesPath(); }
  std::string SystemLanguage() override { return services_.SystemLanguage(); }
  std::string PreferredLanguage() override { return services_.PreferredLanguage(); }
  std::string OperatingSystem() override { return services_.OperatingSystem(); }
  // False when the system has no opener for the address (on Linux: no xdg-open, or no mail program for
  // a mailto: address) or SDL could not start it.
  bool OpenURL(const std::string& url) override;
  std::string PicturesPath() override { return services_.PicturesPath(); }
  // In a browser: the Web Share API with the picture where the browser can share files, else the picture
  // downloaded and the text on the clipboard (the page's kelbrinShare). Elsewhere there is no share sheet.
  bool Share(const std::string& text, const std::string& imagePath) override;
  void SetClipboard(const std::string& text) override;
  std::string GetClipboard() override;
  void SetTextInput(bool on) override;
  void Quit() override { quitPending_ = true; }

  SDL_Window* window() const { return window_; }
  bool Frame(WindowFrame* out) const override;
  // At least the window's minimum; the resize reaches the game through PollEvents, as a player's would.
  void ResizeWindow(int w, int h) override;
  // Each display's usable area in window units (empty when SDL cannot tell).
  static std::vector<DisplayBounds> UsableDisplays();
  // "surface" (our compositor) or "renderer" (SDL's).
  const char* rendererName() const override;
  int ColoursShown(int upTo) const override;
  FontLocation ResolveFont(FontFace face, bool bold) { return fonts_->ResolveFont(face, bold); }
  void Rest() override { fonts_->Rest(); }
  // What the last OpenURL / SetClipboard asked for.
  const std::string& lastOpenedURL() const { return lastURL_; }
  const std::string& lastClipboard() const { return lastClipboard_; }

  using Stats = WindowStats;
  const Stats& stats() const override { return stats_; }

 private:
  explicit SdlPlatform(const SdlOptions& options);
  bool Init(const SdlOptions& options, std::string* error);
  void RefreshScreenSize();
  bool Relevant(const SDL_Event& e) const;
  // A mouse moving with no button held wakes the loop at most every kHoverWakeMs (tooltips wait for
  // the pointer to rest), the last move of a burst included.
  bool HoverWake(const SDL_Event& e, uint64_t now, bool* pending);
  static constexpr uint64_t kHoverWakeMs = 100;
  // Drivers that cannot block on their events sleep at most this long before they look again.
  static constexpr int kSleepLookMs = 250;
  // The window's size in window units (the real one divided by a fake scale).
  void WindowUnits(int* w, int* h) const;

  uint32_t sdlSubsystems_ = 0;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPainter> painter_;
  int screenW_ = 0, screenH_ = 0;
  int fakeScale_ = 1;
  bool quitPending_ = false;
  TextureId nextId_ = 1;
  Stats stats_;

  std::unique_ptr<FontBook> fonts_;
  DesktopServices services_;

  // Mouse (finger 0) and touch fingers (1..).
  bool mouseDown_ = false;
  // Where the mouse rests (window coordinates), kept from every event looked at, those the wait drops too.
  void NoteHover(const SDL_Event& e);
  bool hoverOver_ = false;
  int hoverX_ = 0, hoverY_ = 0;
  uint64_t lastHoverWake_ = 0;
  std::map<int64_t, int> fingers_;

  std::string lastURL_, lastClipboard_;
  bool textInput_ = false;       // a text field takes typing
  bool screenKeyboard_ = false;  // the system shows an on-screen keyboard for text entry
};

}  // namespace eng
