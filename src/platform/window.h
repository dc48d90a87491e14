// What a desktop window backend offers beyond the Platform port: its place on the desktop, what it has
// shown, and a wait on its event queue. Optional capabilities, handed out through the backend bundle.
#pragma once
#include <cstdint>

namespace eng {

// Where a window is and how big, in window units (points on a scaled display), top-left origin.
struct WindowFrame {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
};

// A display's usable area (without the desktop's panels), in window units, top-left origin.
struct DisplayBounds {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where a window opens: its size in window units, its place (else centred) and whether maximized.
struct WindowPlacement {
  int width = 0, height = 0;
  bool positioned = false;
  int x = 0, y = 0;
  bool maximized = false;
};

// Frames shown and pixels sent to the screen since the start.
struct WindowStats {
  uint64_t framesShown = 0;
  uint64_t pixelsSent = 0;
  uint64_t exposes = 0;
};

// A real-time backend's event queue, which the frame loop sleeps on between frames.
class InputWait {
 public:
  virtual ~InputWait() = default;
  // True as soon as an event the game acts on is queued (it stays queued for PollEvents); false when
  // `timeoutMs` passed without one (< 0: no limit).
  virtual bool WaitForInput(int timeoutMs) = 0;
};

// A window on a desktop.
class DesktopWindow {
 public:
  virtual ~DesktopWindow() = default;
  // The window's place and size in window units (the restored ones are not known when maximized: the
  // current ones are given with `maximized` set). False when minimized or hidden.
  virtual bool Frame(WindowFrame* out) const = 0;
  // Asks for a new size in window units; the resize reaches the game through PollEvents.
  virtual void ResizeWindow(int w, int h) = 0;
  virtual const WindowStats& stats() const = 0;
  // What draws the window, for traces ("surface", "renderer").
  virtual const char* rendererName() const = 0;
  // The distinct colours of the last frame shown, counted up to `upTo` (for traces: a flat cover is
  // one or two); -1 when the backend cannot read its frame back.
  virtual int ColoursShown(int /*upTo*/) const { return -1; }
};

}  // namespace eng
