// The state the app holds outside its scenes' objects, in one place: what the ad manager, the game
// service wrapper, the Android helpers, the analytics sink, the button dispatcher, the frame pacing, the
// game manager and the save files keep from frame to frame, and the game options' switches. GameApp
// owns one for its whole run and a test makes its own, so nothing one run leaves behind reaches the
// next. The classes keep their static names as accessors over the current context
// (AdManager::IsInterstitialShowing(), PyramidManager::MovingCount(), UIController::SceneDiv()...): the
// context made last of those alive, or, when none is, one the process keeps for code run without an
// app. Main thread only; what a worker needs is handed to it.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/define.h"
#include "common/setting_state.h"
#include "common/timing.h"
#include "engine/current.h"
#include "engine/object.h"
#include "savefmt/extra_settings.h"
#include "services/ad_provider.h"

class AndroidBridge;
class BoardState;
class Card;
class GameServiceSdk;
class NativeDialog;
class WinnableBadge;
namespace rules {
enum class SolveVerdict;
}

enum class Reachability { NotReachable = 0, CarrierData = 1, LocalArea = 2 };

struct AdManagerState {
  bool Interstitial = false;  // an interstitial has finished loading
  bool IsInterstitialShowing = false;
  bool IsInterstitialRetry = false;
  bool IsRewardVideoShowing = false;
  bool IsRewardVideoFinish = false;
  bool IsRewardVideoNewOne = false;
  bool IsRewardVideoRetry = false;
  bool IsRewardVideoInit = false;
  Reachability NetworkReachability = Reachability::NotReachable;
  bool IsInitializeMediationSdk = false;
  std::function<const SettingState*()> MenuSettings;
  std::function<Reachability()> ReadReachability;
  std::filesystem::path ExternalFilesPath;
  double ShowLimit = Timing::kAdShowLimit;
  int ShowInterstitialCalls = 0, RewardVideoRequests = 0, InterstitialRequests = 0;

  struct Pending {
    AdKind kind;
    AdEvent event;
    uint64_t frame;
  };
  AdProvider* provider = nullptr;
  std::vector<Pending> pending;
  double interstitialShownAt = 0, videoShownAt = 0, videoEndedAt = -1e9;
};

struct SocialWrapState {
  bool IsAuthenticatEnd = false;
  bool IsAuthenticatSucces = false;
  bool IsShowing = false;
  std::optional<std::map<std::string, std::array<bool, 2>>> Achievements;
  GameServiceSdk* sdk = nullptr;
  std::vector<std::string> sent;
};

struct AndroidUtilState {
  AndroidBridge* bridge = nullptr;
  std::string desktopFilesPath;
  int apiLevel = 0;
  int targetSdkVersion = 0;
  std::string internalFilesPath, internalCachePath;
  std::optional<std::string> externalFilesPath, externalCachePath;
};

struct UIControllerState {
  Define::UIScene SceneDiv = Define::UIScene::None;
  Define::GUIAction ActionDiv = Define::GUIAction::None;
  bool IsCardDragging = false;
  bool KeyOverlayOpen = false;
  uint64_t KeyOverlayClosedFrame = UINT64_MAX;
  int adOverlays = 0;      // house-ad overlays alive
  int serviceScreens = 0;  // the game service's screens alive
};

using WinnableSolveFn =
    std::function<rules::SolveVerdict(const BoardState&, const std::atomic<bool>& cancel)>;

struct GameManagerState {
  std::atomic<int> MovingCount{0};
  std::map<eng::ObjectRef, int> fontSizeBackups;  // counter pops: the text's own size
  Card* DraggingCard = nullptr;
  WinnableBadge* winnableBadge = nullptr;  // of the running board scene
  WinnableSolveFn solveForTests;
  std::function<void()> wakeFrameLoop;
  int winnableThreadsStarted = 0;
};

struct SaveManagerState {
  std::string filePath = ".";  // the private files folder
  std::function<bool(const std::string& path, std::span<const uint8_t> bytes)> fileWriter;  // tests'
  bool toldFolderLost = false;  // said once on stderr that the folder could not be made again
};

class AppContext : public eng::Stacked<AppContext> {
 public:
  AppContext() = default;
  // The context the static names read: the one made last of those alive.
  static AppContext& Current();

  AdManagerState ads;
  SocialWrapState social;
  AndroidUtilState android;
  std::vector<std::string> analyticsEvents;
  NativeDialog* dialog = nullptr;
  UIControllerState ui;
  std::atomic<int> ObjectMovingCount{0};  // MySceneManager's
  GameManagerState game;
  SaveManagerState saves;
  ExtraSettings extras;  // the game options' switches, read from "Extras" at start-up
};
