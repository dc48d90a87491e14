// The desktop bundles' shared parts.
#include "platform/shared/desktop_backend.h"

#include <filesystem>

#include "platform/sdl/sdl_audio.h"
#include "services/local/local_game_service.h"

namespace eng {

void AddDesktopParts(Backend& b, const DesktopStandIns& standIns) {
  // The local game service keeps its store beside the save files.
  b.gameService = std::make_unique<LocalGameService>(
      (std::filesystem::path(b.platform->PrivateFilesPath()) / "GameService.db").string());
  b.ads = std::make_unique<HouseAds>(standIns.ads, standIns.adView);
  // The device opens once, for the process; later bundles share it.
  b.startAudio = [](std::vector<std::string> clips, ClipRenderer render) {
    return StartSdlAudio(std::move(clips), std::move(render));
  };
  b.restAudio = [] { return RestSdlAudio(); };
  b.settleAudio = [] { FinishSdlAudioStart(); };
}

}  // namespace eng
