// The ad manager's loading state, its handlers and the two retry loops.
#include "services/ad_manager.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/timing.h"
#include "services/android_util.h"

namespace {
double Now() { return eng::Time::realtimeSinceStartup(); }
}  // namespace

void AdManager::SetProvider(AdProvider* provider) {
  State().provider = provider;
  State().pending.clear();
  if (State().provider)
    State().provider->SetListener([](AdKind kind, AdEvent event) {
      State().pending.push_back({kind, event, eng::Time::frameCount()});
    });
}

void AdManager::Clear() {
  if (State().provider) State().provider->SetListener(nullptr);
  State().provider = nullptr;
  State().pending.clear();
  Interstitial() = IsInterstitialShowing() = IsInterstitialRetry() = false;
  IsRewardVideoShowing() = IsRewardVideoFinish() = IsRewardVideoNewOne() = false;
  IsRewardVideoRetry() = IsRewardVideoInit() = IsInitializeMediationSdk() = false;
  NetworkReachability() = Reachability::NotReachable;
  MenuSettings() = nullptr;
  ReadReachability() = nullptr;
  ExternalFilesPath().clear();
  ShowLimit() = Timing::kAdShowLimit;
  ShowInterstitialCalls() = RewardVideoRequests() = InterstitialRequests() = 0;
  State().interstitialShownAt = State().videoShownAt = 0;
  State().videoEndedAt = -1e9;
}

bool AdManager::IsInterstitialLoaded() {
  return Interstitial() && State().provider && State().provider->IsLoaded(AdKind::Interstitial);
}

void AdManager::RequestInterstitial() {
  if (IsInterstitialLoaded()) return;
  IsInterstitialShowing() = false;
  IsInterstitialRetry() = false;
  Interstitial() = false;  // a fresh object; the old one is gone
  if (!State().provider) return;
  ++InterstitialRequests();
  State().provider->Load(AdKind::Interstitial);
}

bool AdManager::ShowInterstitial() {
  ++ShowInterstitialCalls();
  if (!IsInterstitialLoaded()) return false;
  IsInterstitialShowing() = true;
  State().interstitialShownAt = Now();
  if (!State().provider->Show(AdKind::Interstitial)) {
    // Refused (an expired ad): as if it had closed at once, so no caller waits for it.
    Handle(AdKind::Interstitial, AdEvent::Closed);
    return false;
  }
  return true;
}

bool AdManager::IsLoadVideoOK() {
  const SettingState* s = MenuSettings() ? MenuSettings()() : nullptr;
  return !s || !s->IsVideoAdLoadOnlyWifi || NetworkReachability() == Reachability::LocalArea;
}

bool AdManager::IsRewardVideoLoaded() {
  return State().provider && State().provider->IsLoaded(AdKind::RewardVideo) && IsRewardVideoNewOne();
}

void AdManager::RequestRewardVideo() {
  if (IsRewardVideoLoaded()) return;
  NetworkReachability() = DeviceReachability();  // read when a video is wanted, not on a timer
  if (!IsLoadVideoOK()) {
    IsRewardVideoRetry() = true;
    return;
  }
  IsInitializeMediationSdk() = true;
  IsRewardVideoShowing() = IsRewardVideoNewOne() = IsRewardVideoRetry() = false;
  IsRewardVideoInit() = true;  // the handlers are Handle's, one set for the whole run
  if (!State().provider) return;
  ++RewardVideoRequests();
  State().provider->Load(AdKind::RewardVideo);
}

bool AdManager::ShowRewardVideo() {
  if (!IsRewardVideoLoaded()) return false;
  IsRewardVideoFinish() = false;
  IsRewardVideoShowing() = true;
  State().videoShownAt = Now();
  if (!State().provider->Show(AdKind::RewardVideo)) {
    Handle(AdKind::RewardVideo, AdEvent::Closed);
    return false;
  }
  return true;
}

bool AdManager::IsRewardVideoPending() {
  if (IsRewardVideoFinish()) return false;
  return IsRewardVideoShowing() || Now() - State().videoEndedAt < Timing::kRewardGrace;
}

void AdManager::Handle(AdKind kind, AdEvent event) {
  if (kind == AdKind::Interstitial) {
    switch (event) {
      case AdEvent::Loaded:
        Interstitial() = true;
        break;
      case AdEvent::Closed:
        Interstitial() = false;
        IsInterstitialShowing() = false;
        RequestInterstitial();
        break;
      case AdEvent::FailedToLoad:
        IsInterstitialRetry() = true;
        break;
      default:
        break;
    }
    return;
  }
  switch (event) {
    case AdEvent::Loaded:
      IsRewardVideoNewOne() = true;
      break;
    case AdEvent::Opening:
      IsRewardVideoFinish() = false;
      break;
    case AdEvent::Started:
      break;
    case AdEvent::Closed:
      if (IsRewardVideoShowing()) State().videoEndedAt = Now();
      IsRewardVideoShowing() = false;
      IsRewardVideoNewOne() = false;
      RequestRewardVideo();
      break;
    case AdEvent::Rewarded:
      IsRewardVideoFinish() = true;
      IsRewardVideoShowing() = false;
      IsRewardVideoNewOne() = false;
      break;
    case AdEvent::FailedToLoad:
      IsRewardVideoRetry() = true;
      break;
  }
}

void AdManager::CloseOverdue() {
  const double now = Now();
  if (IsInterstitialShowing() && now - State().interstitialShownAt > ShowLimit()) {
    if (State().provider) State().provider->Dismiss(AdKind::Interstitial);
    Handle(AdKind::Interstitial, AdEvent::Closed);
  }
  if (IsRewardVideoShowing() && now - State().videoShownAt > ShowLimit()) {
    if (State().provider) State().provider->Dismiss(AdKind::RewardVideo);
    Handle(AdKind::RewardVideo, AdEvent::Closed);
  }
}

void AdManager::Start() {
  NetworkReachability() = DeviceReachability();
  DeleteMediationCache();
}

void AdManager::Update() {
  // Events raised before this frame, in order; handlers may raise more, which wait for the next one.
  std::vector<Pending> due;
  for (auto it = State().pending.begin(); it != State().pending.end();) {
    if (it->frame < eng::Time::frameCount()) {
      due.push_back(*it);
      it = State().pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) Handle(p.kind, p.event);
  if (State().provider) State().provider->Update(Now());
  CloseOverdue();
  if (IsInterstitialRetry()) {
    IsInterstitialRetry() = false;
    StartSequence(WaitConnect(AdKind::Interstitial));
  }
  if (IsRewardVideoRetry()) {
    IsRewardVideoRetry() = false;
    StartSequence(WaitConnect(AdKind::RewardVideo));
  }
  WakeWhenDue();
}

// The frame loop sleeps on a still board: the frames this needs are asked for.
void AdManager::WakeWhenDue() {
  // Events handled a frame later; a close that stays away too long; the provider's own times.
  double due = State().pending.empty() ? std::numeric_limits<double>::infinity() : Now();
  if (IsInterstitialShowing()) due = std::min(due, State().interstitialShownAt + ShowLimit());
  if (IsRewardVideoShowing()) due = std::min(due, State().videoShownAt + ShowLimit());
  if (State().provider) due = std::min(due, State().provider->NextDue());
  if (std::isfinite(due)) eng::Time::WakeAt(due);
}

// Runs only while an ad is wanted and could not load: the network is read again before each try.
eng::Sequence AdManager::WaitConnect(AdKind kind) {
  for (;;) {
    co_await eng::Seconds(Timing::kAdRetryWait);
    NetworkReachability() = DeviceReachability();
    if (NetworkReachability() == Reachability::NotReachable) continue;
    if (kind == AdKind::Interstitial)
      RequestInterstitial();
    else
      RequestRewardVideo();
    co_return;
  }
}

std::filesystem::path AdManager::MediationCachePath() {
  std::filesystem::path external = ExternalFilesPath();
  if (external.empty()) {
    try {
      external = AndroidUtil::externalFilesPath().value_or("");
    } catch (const AndroidError&) {
      return {};  // not readable now: there is no cache to find
    }
  }
  if (external.empty()) return {};
  return external / "ad-cache";
}

void AdManager::DeleteMediationCache() {
  std::filesystem::path dir = MediationCachePath();
  if (dir.empty()) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    std::filesystem::remove_all(it->path(), ignored);
  }
}

Reachability AdManager::ReachabilityOf(const std::vector<NetInterface>& interfaces) {
  Reachability best = Reachability::NotReachable;
  for (const NetInterface& i : interfaces) {
    if (!i.up || i.link == NetLink::Loopback) continue;
    if (i.link == NetLink::Cellular) {
      best = Reachability::CarrierData;
      continue;
    }
    return Reachability::LocalArea;
  }
  return best;
}

AdManager::NetLink AdManager::LinkOf(const std::string& name, unsigned flags) {
  if (flags & IFF_LOOPBACK) return NetLink::Loopback;
  std::error_code ec;
  if (name.rfind("wl", 0) == 0 || std::filesystem::exists("/sys/class/net/" + name + "/wireless", ec))
    return NetLink::Wireless;
  for (const char* modem : {"wwan", "rmnet", "ccmni", "ppp"})
    if (name.rfind(modem, 0) == 0) return NetLink::Cellular;
  return NetLink::Wired;
}

Reachability AdManager::SystemReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  std::vector<NetInterface> interfaces;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name || !a->ifa_addr) continue;
    interfaces.push_back({a->ifa_name, (a->ifa_flags & IFF_UP) != 0, LinkOf(a->ifa_name, a->ifa_flags)});
  }
  freeifaddrs(list);
  return ReachabilityOf(interfaces);
}
