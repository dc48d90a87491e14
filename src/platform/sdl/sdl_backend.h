// The SDL window backend's bundle: the window, the system clock, the desktop's stand-in services, the
// SDL audio device and the cross-thread wake-up. The caller owns what it returns.
#pragma once
#include <string>

#include "platform/backend.h"

namespace eng {

// A bundle without a platform (false) and a message when the window cannot open. Options: the window's
// size (default 540 x 960), the data folder, the renderer ("gpu", "soft", else the backend's pick), the
// placement hook and the stand-ins. KELBRIN_WINDOW_SCALE=N acts as a display scaled N times (tests).
Backend MakeSdlBackend(const BackendOptions& options, std::string* error);

}  // namespace eng
