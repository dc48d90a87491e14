// The backend port: what a platform gives the app, in one bundle made by each backend's factory
// (platform/sdl, platform/headless). The app owns the bundle for the run and sees nothing else of it.
// Beside the backends, over the engine's ports and the services' ports, both below it.
//
// Port checklist: a backend's factory must give
//  [ ] platform: the Platform port (engine/platform.h has its own checklist), always.
//  [ ] clock: always; a manual clock where each frame steps time by itself (no real time passes), else
//      one that follows real time.
//  [ ] dialog: the system's two-choice dialog, or null where the game's own in-game modal stands in
//      (the board scene builds it).
//  [ ] gameService, ads: the platform's game service SDK and ad network, or the desktop's stand-ins
//      (the local game service in the private files folder; the house ads as `DesktopStandIns` says).
//  [ ] wake: ends the frame loop's wait from any thread (a worker with news); null where nothing waits.
//  [ ] startAudio / restAudio / settleAudio: open the sound device once with the game's clips; rest it
//      once a frame (it says when it wants the next look: a still board's loop sleeps); wait for an
//      opening still under way before the platform goes.
//  [ ] the optional capabilities below, where the backend has them; null otherwise:
//      inputWait: a real-time event queue; the app paces frames on it (no inputWait: frames run back to
//        back, as a manual clock wants);
//      window: a desktop window (its frame is kept in the window file, its figures traced);
//      resize: a new screen size on a script's request; false when it cannot be made.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "platform/window.h"
#include "services/ad_provider.h"
#include "services/dialog.h"
#include "services/game_service.h"
#include "services/house_ads.h"

namespace eng {

// The desktop's stand-ins for the online services: how the house ads behave and how they are drawn.
struct DesktopStandIns {
  HouseAdsConfig ads;
  HouseAds::View adView;
};

struct BackendOptions {
  int width = 0, height = 0;  // the screen or window size; 0: the backend's own
  std::string dataDir;        // the private files folder; empty: the system's
  std::string renderer;       // a window's drawing: "gpu", "soft", else the backend's choice
  // Called once before a window opens, with the private files folder and each display's usable area:
  // may change where and how big it opens. Unset: the window's default place and the size above.
  std::function<void(const std::string& filesPath, const std::vector<DisplayBounds>& usable,
                     WindowPlacement& placement)>
      place;
  DesktopStandIns standIns;
};

struct Backend {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<NativeDialog> dialog;
  std::unique_ptr<GameServiceSdk> gameService;
  std::unique_ptr<AdProvider> ads;
  std::function<void()> wake;
  std::function<bool(std::vector<std::string> clips, ClipRenderer render)> startAudio;
  std::function<int()> restAudio;  // the milliseconds until it wants to rest again; -1: none due
  // Waits for a sound device still being opened: called before the platform shuts SDL down.
  std::function<void()> settleAudio;

  // Capabilities, owned by `platform`.
  InputWait* inputWait = nullptr;
  DesktopWindow* window = nullptr;
  std::function<bool(int w, int h)> resize;

  explicit operator bool() const { return platform != nullptr; }
};

}  // namespace eng
