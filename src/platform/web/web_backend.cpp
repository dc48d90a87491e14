// The browser's bundle.
#include "platform/web/web_backend.h"

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/desktop_backend.h"

namespace eng {

Backend MakeWebBackend(const BackendOptions& options, std::string* error) {
  SdlOptions so;
  so.width = options.width ? options.width : 540;
  so.height = options.height ? options.height : 960;
  so.dataDir = options.dataDir;
  so.renderer = options.renderer == "gpu"    ? WindowRenderer::Gpu
                : options.renderer == "soft" ? WindowRenderer::Surface
                                             : WindowRenderer::Auto;
  Backend b;
  std::unique_ptr<SdlPlatform> sdl = SdlPlatform::Create(so, error);
  if (!sdl) return b;
  // inputWait, window and resize stay unset: the frames run one per animation frame, never waiting. A
  // worker's news is an event in the queue, so a still board, whose frames the page skips, takes it.
  b.platform = std::move(sdl);
  b.wake = [] { SdlPlatform::WakeFromAnyThread(); };
  b.clock = std::make_unique<SystemClock>();
  AddDesktopParts(b, options.standIns);
  return b;
}

}  // namespace eng
