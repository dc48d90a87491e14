// The headless backend's bundle.
#include "platform/headless/headless_backend.h"

#include <cstdlib>

#include "platform/headless/headless_platform.h"
#include "platform/shared/desktop_backend.h"

namespace eng {

Backend MakeHeadlessBackend(const BackendOptions& options, std::string* error) {
  HeadlessOptions ho;
  ho.width = options.width ? options.width : 1080;
  ho.height = options.height ? options.height : 1920;
  ho.dataDir = options.dataDir;
  Backend b;
  std::unique_ptr<HeadlessPlatform> hp = HeadlessPlatform::Create(ho, error);
  if (!hp) return b;
  b.resize = [p = hp.get()](int w, int h) { return p->Resize(w, h); };
  b.platform = std::move(hp);
  b.clock = std::make_unique<ManualClock>();
  AddDesktopParts(b, options.standIns);
  // A run without a window plays into the dummy device unless told otherwise (tests use "disk").
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return b;
}

}  // namespace eng
