// The port interface between the engine layer and a platform backend (SDL window, headless, Android).
// The app owns the Platform and keeps it alive for the Engine's whole life; textures created here are
// owned by the backend. NullPlatform (null_platform.h) is the do-nothing port for logic tests.
//
// Port checklist: a backend must
//  [ ] ScreenWidth/ScreenHeight: the drawable size in physical pixels, at least 1 x 1, stable between
//      PollEvents calls; report a change with `resized` in the next PollEvents.
//  [ ] CreateTexture: upload a straight-alpha ARGB8888 bitmap (top row first); return a non-zero id,
//      or 0 when it cannot (the engine then skips the draw). DestroyTexture accepts 0 and unknown ids.
//  [ ] TextTexture: render UTF-8 text in white at `pixelSize` with a font that covers `face`'s script;
//      write the texture's pixel size; 0 when nothing could be drawn (empty text, no font).
//  [ ] BeginFrame / DrawTexture / FillRect / EndFrame: one frame between BeginFrame (clear colour) and
//      EndFrame (present). Screen pixels, origin bottom-left, y up; DrawTexture centres the texture at
//      (cx, cy), scales it to w x h (negative w mirrors), turns it counter-clockwise by angleDeg and
//      multiplies it by the colour (alpha included), blended "over" what is already drawn.
//  [ ] SetMask: the draws after it put pixels only inside the mask (a pixel is inside when its centre is
//      inside the rounded rectangle), until the next SetMask; BeginFrame starts with none.
//  [ ] SavePNG: write the last presented frame; false on failure (no frame, unwritable path).
//  [ ] PollEvents: called once per frame; append touches (the mouse as finger 0, phases Began ->
//      Moved/Stationary -> Ended or Canceled, screen pixels as above), the back key (Escape / Android
//      back), focus changes, quit requests, resizes and other key presses (engine/input.h: kKey*);
//      where a mouse rests with no button held (`hover`), if the backend has a mouse. Never blocks.
//  [ ] WaitEvents: sleep until an input event is queued or the timeout has passed, leaving the event
//      for PollEvents (the default sleeps for the whole timeout).
//      Backspace and Enter come as keys 8 and 13, the paste shortcut (Ctrl+V) as kKeyPaste.
//  [ ] SetTargetFrameRate: optional hint (vsync); the frame loop paces frames itself.
//  [ ] PrivateFilesPath: a writable folder for saves, created if need be, without a trailing slash
//      (empty: no storage).
//  [ ] SystemLanguage / DeviceName / OperatingSystem: display strings (defaults: English, Desktop,
//      Linux); SystemLanguage names the system's language whether the game offers it or not, and
//      PreferredLanguage the first preferred one it offers (default: SystemLanguage); InternetReachable
//      (default false); SetClipboard, Quit (default no-ops); OpenURL: true only when something took
//      the address (default false); PicturesPath: the player's pictures folder, "" when there is none
//      to use (default); Share: true only when a share sheet took the text and picture (default false);
//      GetClipboard (default empty); SetTextInput: report typed text in
//      PlatformEvents::text while on.
//  [ ] Bad input (a zero-sized bitmap, an unknown id, an invalid UTF-8 string) must not crash.
#pragma once
#include <cstdint>
#include <optional>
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
  int focusChange = 0;    // +1 gained, -1 lost, 0 none
  std::vector<int> keys;  // other key presses, as lower-case ASCII or the kKey* codes of engine/input.h
  // A mouse pointer with no button held (for tooltips): +1 it rests over the window at hoverPosition,
  // -1 it left the window or a button is held, 0 not reported (touch screens, headless runs).
  int hover = 0;
  Vec2 hoverPosition;
  std::string text;  // UTF-8 text typed since the last poll, while text entry is on
};

// Where a draw may put pixels: inside `rect` (screen pixels, origin bottom-left) with its corners rounded
// by `radius` pixels. A pixel is inside when its centre is.
struct Mask {
  Rect rect;
  float radius = 0;
  bool operator==(const Mask&) const = default;
};

enum FontFace {
  kFontLatin = 0,
  kFontCyrillic = 1,
  kFontJapanese = 2,
  kFontKorean = 3,
  kFontChineseS = 4,
  kFontChineseT = 5
};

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
  virtual void DrawTexture(TextureId id, float cx, float cy, float w, float h, float angleDeg,
                           Color color) = 0;
  virtual void FillRect(Rect r, Color color) = 0;
  // The mask of the draws that follow (none: the whole screen), until the next call or BeginFrame.
  virtual void SetMask(const std::optional<Mask>& mask) = 0;
  virtual void EndFrame() = 0;  // presents
  virtual bool SavePNG(const std::string& path) = 0;

  // Input and lifecycle; called once per frame.
  virtual void PollEvents(PlatformEvents& out) = 0;
  virtual void SetTargetFrameRate(int /*fps*/) {}
  // The board is at rest: let go of what only a change would need again (open fonts, a font lookup's
  // configuration).
  virtual void Rest() {}
  // Sleeps until an input event is waiting or `timeoutMs` has passed (the frame loop's pacing), so a
  // touch is answered at once even at a low frame rate.
  virtual void WaitEvents(int timeoutMs);

  // System services.
  virtual std::string PrivateFilesPath() = 0;
  virtual std::string SystemLanguage() { return "English"; }
  // The first of the system's preferred languages that the game offers (the first start's choice).
  virtual std::string PreferredLanguage() { return SystemLanguage(); }
  virtual std::string DeviceName() { return "Desktop"; }
  virtual std::string OperatingSystem() { return "Linux"; }
  virtual bool InternetReachable() { return false; }
  // Hands `url` to what the system opens such addresses with; false when nothing could take it.
  virtual bool OpenURL(const std::string& /*url*/) { return false; }
  // The folder the player keeps pictures in, made when missing; "" when there is none to use.
  virtual std::string PicturesPath() { return {}; }
  // Hands a result's text and picture (a PNG file) to the system's share sheet; false when there is none
  // (the caller then keeps the picture and puts the text on the clipboard itself).
  virtual bool Share(const std::string& /*text*/, const std::string& /*imagePath*/) { return false; }
  virtual void SetClipboard(const std::string& /*text*/) {}
  // The clipboard's text; empty when there is none or it cannot be read.
  virtual std::string GetClipboard() { return {}; }
  // Text entry (PlatformEvents::text, an on-screen keyboard where there is one) on or off.
  virtual void SetTextInput(bool /*on*/) {}
  virtual void Quit() {}
};

}  // namespace eng
