// The browser's bundle: the page's canvas through SDL's emscripten driver, the system clock, the
// desktop's stand-in services (the local game service's store in the IndexedDB-backed data folder) and
// SDL's audio. No input wait: the page's main loop runs one frame per animation frame and returns to
// the browser, so nothing in the frame loop blocks. No desktop window and no resize: the canvas follows
// the page. The caller owns what it returns.
#pragma once
#include <string>

#include "platform/backend.h"

namespace eng {

// A bundle without a platform (false) and a message when the canvas cannot be set up. Options: the
// canvas's first size (default 540 x 960; the page then sizes it), the data folder, the renderer ("gpu",
// "soft", else SDL's pick) and the stand-ins; the placement hook is not called.
Backend MakeWebBackend(const BackendOptions& options, std::string* error);

}  // namespace eng
