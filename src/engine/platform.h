// The port interface between the engine layer and a platform backend (SDL window, headless, Android).
// The engine owns the Platform for the whole run; textures created here are owned by the backend.
//
// Port checklist: every backend must
//  - report the drawable size in physical pixels (ScreenWidth/ScreenHeight) and whether it changed;
//  - upload straight-alpha ARGB8888 bitmaps as textures and draw them rotated about their centre;
//  - render UTF-8 text with a font found for the script of the language (TextTexture);
//  - deliver touches (the mouse as finger 0), the back key and focus changes through PollEvents;
//  - write the last presented frame as PNG (SavePNG);
//  - name storage folders, system language, device name and OS; open URLs; set the clipboard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB8888, straight alpha, top row first
};

using TextureId = uint32_t;  // 0 = none

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin bottom-left, y up
};

struct PlatformEvents {
  std::vector<TouchEvent> touches;
  bool backKey = false;
  bool quitRequested = false;
  bool resized = false;
  int focusChange = 0;  // +1 gained, -1 lost, 0 none
  std::vector<int> keys;  // other key presses, as lower-case ASCII or the codes below
};

enum FontFace { kFontLatin = 0, kFontCyrillic = 1, kFontJapanese = 2, kFontKorean = 3, kFontChineseS = 4, kFontChineseT = 5 };

class Platform {
 public:
  virtual ~Platform() = default;

  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // Drawing. Coordinates are screen pixels with the origin at the bottom-left, y up.
  virtual TextureId CreateTexture(const Bitmap& bmp) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // Renders text into a new texture; writes its pixel size. Returns 0 when nothing could be drawn.
  virtual TextureId TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, int* w,
                                int* h) = 0;
  virtual void BeginFrame(Color clear) = 0;
  // Draws the texture with its centre at (cx, cy), size w x h (negative w mirrors), rotated by angleDeg
  // counter-clockwise, tinted by color (alpha multiplies).
  virtual void DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg, Color color) = 0;
  virtual void FillRect(Rect r, Color color) = 0;
  virtual void EndFrame() = 0;  // presents
  virtual bool SavePNG(const std::string& path) = 0;

  // Input and lifecycle; called once per frame.
  virtual void PollEvents(PlatformEvents& out) = 0;
  virtual void SetTargetFrameRate(int /*fps*/) {}
  // Sleeps until an input event is waiting or `timeoutMs` has passed (the frame loop's pacing), so a
  // touch is answered at once even at a low frame rate.
  virtual void WaitEvents(int timeoutMs);

  // System services.
  virtual std::string PrivateFilesPath() = 0;
  virtual std::string SystemLanguage() { return "English"; }
  virtual std::string DeviceName() { return "Desktop"; }
  virtual std::string OperatingSystem() { return "Linux"; }
  virtual bool InternetReachable() { return false; }
  virtual void OpenURL(const std::string& /*url*/) {}
  virtual void SetClipboard(const std::string& /*text*/) {}
  virtual void Quit() {}
};

}  // namespace eng
