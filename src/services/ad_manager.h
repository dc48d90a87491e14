// Keeps one interstitial and one rewarded video ready through an AdProvider, reloads each after it is
// shown, retries failed loads once the network is back and holds video loads to Wi-Fi when the player
// asks. All state is process-wide; the scene object "AdManager" pumps it each frame. Without a provider
// nothing ever loads and every caller takes its "no ad" path.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/setting_state.h"
#include "common/timing.h"
#include "engine/engine.h"
#include "services/ad_provider.h"

enum class Reachability { NotReachable = 0, CarrierData = 1, LocalArea = 2 };

class AdManager : public eng::Behaviour {
 public:
  static inline bool Interstitial = false;  // an interstitial has finished loading
  static inline bool IsInterstitialShowing = false;
  static inline bool IsInterstitialRetry = false;
  static inline bool IsRewardVideoShowing = false;
  static inline bool IsRewardVideoFinish = false;
  static inline bool IsRewardVideoNewOne = false;
  static inline bool IsRewardVideoRetry = false;
  static inline bool IsRewardVideoInit = false;
  static inline Reachability NetworkReachability = Reachability::NotReachable;
  static inline bool IsInitializeMediationSdk = false;

  // The menu's settings record (null while missing: videos then load on any connection).
  static inline std::function<const SettingState*()> MenuSettings;
  // Reads the device's reachability; tests replace it.
  static inline std::function<Reachability()> ReadReachability;
  // The external files folder; the mediation cache is a folder of ours inside it.
  static inline std::filesystem::path ExternalFilesPath;
  // An ad still showing this long after it was shown is taken down as if closed: a few seconds beyond
  // the provider's longest ad, so no caller waits for ever.
  static inline double ShowLimit = Timing::kAdShowLimit;

  static void SetProvider(AdProvider* provider);
  static AdProvider* Provider() { return provider_; }

  static void RequestInterstitial();
  static bool IsInterstitialLoaded();
  static bool ShowInterstitial();
  static void RequestRewardVideo();
  static bool IsRewardVideoLoaded();
  static bool ShowRewardVideo();
  // A shown video not decided yet: on screen, or closed so lately that its reward may still come.
  static bool IsRewardVideoPending();
  static bool IsLoadVideoOK();
  static void DeleteMediationCache();
  static std::filesystem::path MediationCachePath();

  // The desktop's reachability: an interface that is up and wireless is Wi-Fi, any other that is up and
  // not the loopback is carrier data.
  static Reachability SystemReachability();
  // ReadReachability when set, else the system's.
  static Reachability DeviceReachability() {
    return ReadReachability ? ReadReachability() : SystemReachability();
  }

  static inline int ShowInterstitialCalls = 0;  // asks to show one, for tests
  static inline int RewardVideoRequests = 0;    // loads asked of the provider, for tests
  static inline int InterstitialRequests = 0;
  // Back to the first-start state, no provider.
  static void Clear();

  void Start() override;
  void Update() override;

 private:
  struct Pending {
    AdKind kind;
    AdEvent event;
    uint64_t frame;
  };
  static void Handle(AdKind kind, AdEvent event);
  static void CloseOverdue();
  eng::Sequence UpdateNetworkReachability();
  eng::Sequence WaitConnect(AdKind kind);
  static inline AdProvider* provider_ = nullptr;
  static inline std::vector<Pending> pending_;
  static inline double interstitialShownAt_ = 0, videoShownAt_ = 0, videoEndedAt_ = -1e9;
};
