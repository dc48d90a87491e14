// The SDL window backend's bundle.
#include "platform/sdl/sdl_backend.h"

#include <cstdlib>

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/desktop_backend.h"
#include "platform/shared/desktop_services.h"

namespace eng {

Backend MakeSdlBackend(const BackendOptions& options, std::string* error) {
  SdlOptions so;
  so.width = options.width ? options.width : 540;
  so.height = options.height ? options.height : 960;
  so.dataDir = options.dataDir;
  if (options.place) {
    std::string folder = DesktopServices(options.dataDir).PrivateFilesPath();
    so.place = [place = options.place, folder](const std::vector<DisplayBounds>& usable, SdlOptions& w) {
      WindowPlacement p{w.width, w.height, w.positioned, w.x, w.y, w.maximized};
      place(folder, usable, p);
      w.width = p.width;
      w.height = p.height;
      w.positioned = p.positioned;
      w.x = p.x;
      w.y = p.y;
      w.maximized = p.maximized;
    };
  }
  if (const char* scale = std::getenv("KELBRIN_WINDOW_SCALE")) so.fakeScale = std::atoi(scale);
  so.renderer = options.renderer == "gpu"    ? WindowRenderer::Gpu
                : options.renderer == "soft" ? WindowRenderer::Surface
                                             : WindowRenderer::Auto;
  Backend b;
  std::unique_ptr<SdlPlatform> sdl = SdlPlatform::Create(so, error);
  if (!sdl) return b;
  b.inputWait = sdl.get();
  b.window = sdl.get();
  b.resize = [p = sdl.get()](int w, int h) {
    p->ResizeWindow(w, h);
    return true;
  };
  b.wake = [] { SdlPlatform::WakeFromAnyThread(); };
  b.platform = std::move(sdl);
  b.clock = std::make_unique<SystemClock>();
  AddDesktopParts(b, options.standIns);
  return b;
}

}  // namespace eng
