// How the SDL window backend puts pixels on screen: our compositor into the window surface (no GL
// context), or SDL's GPU renderer. Internal to src/platform/sdl; the platform owns one painter.
// Coordinates are the compositor's: top-left origin, y down, angles clockwise.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform.h"
#include "platform/headless/frame_damage.h"

struct SDL_Window;

namespace eng {

class WindowPainter {
 public:
  virtual ~WindowPainter() = default;
  virtual const char* name() const = 0;
  // The drawable size in pixels; false when it cannot be told.
  virtual bool OutputSize(int* w, int* h) = 0;

  virtual bool CreateTexture(uint32_t id, const Bitmap& bmp) = 0;
  virtual void DestroyTexture(uint32_t id) = 0;

  virtual void BeginFrame(Color clear) = 0;
  // The picture fills (x, y, |w|, |h|) (negative w or h mirrors), turned by angleDeg about its centre.
  virtual void Draw(uint32_t id, float x, float y, float w, float h, float angleDeg, Color tint) = 0;
  virtual void Fill(float x, float y, float w, float h, Color color) = 0;
  // The mask of the draws and fills that follow (none: the whole frame), until the next call or
  // BeginFrame.
  virtual void SetMask(const std::optional<PixelMask>& mask) = 0;
  // Shows the frame; returns the number of pixels sent to the screen.
  virtual long EndFrame() = 0;
  // Writes the last frame shown (or, inside a frame, what has been drawn so far) as PNG.
  virtual bool SavePNG(const std::string& path) = 0;
  // The window was uncovered or restored: show the last frame again.
  virtual void Expose() = 0;
  // The distinct colours of the last frame shown, counted up to `upTo`; -1 when it cannot be read.
  virtual int ColoursShown(int /*upTo*/) { return -1; }
};

// Our compositor drawing into the window surface, sending only the rectangles that changed.
std::unique_ptr<WindowPainter> MakeSurfacePainter(SDL_Window* window, std::string* error);
// SDL's renderer: `accelerated` asks for a GPU one, else SDL's software renderer.
std::unique_ptr<WindowPainter> MakeRendererPainter(SDL_Window* window, bool accelerated, std::string* error);

}  // namespace eng
