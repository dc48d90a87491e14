// Keeps the window file in step with the window: a move or a resize is written once the window has
// stayed put for a second, and what is left at quit. Fed the window's frame each frame.
#pragma once
#include <optional>

#include "platform/window.h"
#include "savefmt/window_settings.h"

class WindowKeeper {
 public:
  static constexpr double kDebounceSeconds = 1.0;

  // The frame seen now (`now` in seconds); returns what to write once the window has rested. The first
  // frame seen is where the window opened: nothing to write.
  std::optional<WindowSettings> Observe(const eng::WindowFrame& frame, double now);
  // What the window opened with: a window that opens maximized comes back to its size and place.
  void Opened(const WindowSettings& s) { opened_ = s; }
  // When a change seen is due to be written (seconds, Observe's clock); none when all is written.
  std::optional<double> DueAt() const {
    if (!seen_ || current_ == written_) return std::nullopt;
    return changedAt_ + kDebounceSeconds;
  }
  // At quit: what has changed and is not written yet.
  std::optional<WindowSettings> Flush();

 private:
  bool seen_ = false;
  WindowSettings current_, written_;
  double changedAt_ = 0;
  std::optional<WindowSettings> opened_;
};
