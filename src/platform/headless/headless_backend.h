// The headless backend's bundle: the offscreen platform, a manual clock, the desktop's stand-in services
// and the SDL audio device (the dummy driver unless SDL_AUDIODRIVER names one). The caller owns it.
#pragma once
#include <string>

#include "platform/backend.h"

namespace eng {

// A bundle without a platform (false) and a message when it cannot start. Options: the screen size
// (default 1080 x 1920), the data folder and the stand-ins; the window's options are not used. No
// input wait and no wake-up: frames run back to back, each stepping the clock. Resizes make a new canvas.
Backend MakeHeadlessBackend(const BackendOptions& options, std::string* error);

}  // namespace eng
