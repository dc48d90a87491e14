// Keeps one interstitial and one rewarded video ready through an AdProvider, reloads each after it is
// shown, retries failed loads once the network is back and holds video loads to Wi-Fi when the player
// asks. Its state is the app context's; the scene object "AdManager" pumps it each frame. Without a provider
// nothing ever loads and every caller takes its "no ad" path.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/setting_state.h"
#include "common/timing.h"
#include "engine/engine.h"
#include "services/ad_provider.h"
#include "services/app_context.h"

class AdManager : public eng::Behaviour {
 public:
  // The current app context's (services/app_context.h); the names below read and write it.
  static AdManagerState& State() { return AppContext::Current().ads; }
  static bool& Interstitial() { return State().Interstitial; }  // an interstitial has finished loading
  static bool& IsInterstitialShowing() { return State().IsInterstitialShowing; }
  static bool& IsInterstitialRetry() { return State().IsInterstitialRetry; }
  static bool& IsRewardVideoShowing() { return State().IsRewardVideoShowing; }
  static bool& IsRewardVideoFinish() { return State().IsRewardVideoFinish; }
  static bool& IsRewardVideoNewOne() { return State().IsRewardVideoNewOne; }
  static bool& IsRewardVideoRetry() { return State().IsRewardVideoRetry; }
  static bool& IsRewardVideoInit() { return State().IsRewardVideoInit; }
  static Reachability& NetworkReachability() { return State().NetworkReachability; }
  static bool& IsInitializeMediationSdk() { return State().IsInitializeMediationSdk; }

  // The menu's settings record (null while missing: videos then load on any connection).
  static std::function<const SettingState*()>& MenuSettings() { return State().MenuSettings; }
  // Reads the device's reachability; tests replace it.
  static std::function<Reachability()>& ReadReachability() { return State().ReadReachability; }
  // The external files folder, where the mediation cache is a folder of ours; while empty, the one the
  // Android helpers answer (on the desktop, the folder beside the data folder). Tests set their own.
  static std::filesystem::path& ExternalFilesPath() { return State().ExternalFilesPath; }
  // An ad still showing this long after it was shown is taken down as if closed: a few seconds beyond
  // the provider's longest ad, so no caller waits for ever.
  static double& ShowLimit() { return State().ShowLimit; }

  static void SetProvider(AdProvider* provider);
  static AdProvider* Provider() { return State().provider; }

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

  // What a network interface is, for the reachability.
  enum class NetLink { Loopback, Wired, Wireless, Cellular };
  struct NetInterface {
    std::string name;
    bool up = false;
    NetLink link = NetLink::Wired;
  };
  // The local area network (2) when a wired or wireless interface is up, else carrier data (1) when a
  // cellular one (a modem: wwan, rmnet, ccmni, ppp) is up, else not reachable; the loopback never counts.
  static Reachability ReachabilityOf(const std::vector<NetInterface>& interfaces);
  // The kind of the system's interface `name` with its flags (IFF_*).
  static NetLink LinkOf(const std::string& name, unsigned flags);
  // The desktop's reachability: ReachabilityOf the system's interfaces.
  static Reachability SystemReachability();
  // ReadReachability when set, else the system's.
  static Reachability DeviceReachability() {
    return ReadReachability() ? ReadReachability()() : SystemReachability();
  }

  // For tests: asks to show an interstitial, and loads asked of the provider.
  static int& ShowInterstitialCalls() { return State().ShowInterstitialCalls; }
  static int& RewardVideoRequests() { return State().RewardVideoRequests; }
  static int& InterstitialRequests() { return State().InterstitialRequests; }
  // Back to the first-start state, no provider.
  static void Clear();

  void Start() override;
  void Update() override;

 private:
  using Pending = AdManagerState::Pending;
  static void Handle(AdKind kind, AdEvent event);
  static void CloseOverdue();
  static void WakeWhenDue();
  eng::Sequence WaitConnect(AdKind kind);
};
