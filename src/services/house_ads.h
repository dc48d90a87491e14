// The desktop's ad provider: full-screen cards of our own, drawn by the game over the board. A rewarded
// one counts down and pays only when the count runs out; closing it early pays nothing. Loads take a
// set delay and can be told to fail; switched off, nothing ever loads. The picture is the view's.
#pragma once
#include <functional>
#include <map>

#include "common/timing.h"
#include "services/ad_provider.h"

enum class HouseCard { Tip, Record, HowTo };
inline constexpr int kHouseCardCount = 3;

struct HouseAdsConfig {
  bool enabled = true;
  double loadDelay = Timing::kHouseLoad;
  bool failLoads = false;
  double videoSeconds = Timing::kHouseVideo;
  double interstitialSeconds = Timing::kHouseInterstitial;
};

class HouseAds : public AdProvider {
 public:
  struct View {
    // Puts the card on screen; `close` is what its close button calls.
    std::function<void(HouseCard card, bool rewarded, std::function<void()> close)> show;
    std::function<void(int secondsLeft)> countdown;  // a rewarded card's whole seconds still to run
    std::function<void()> hide;
  };

  HouseAds(HouseAdsConfig config, View view) : config_(config), view_(std::move(view)) {}
  HouseAdsConfig& Config() { return config_; }

  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void Load(AdKind kind) override;
  bool IsLoaded(AdKind kind) const override;
  bool Show(AdKind kind) override;
  void Dismiss(AdKind kind) override;
  void Update(double now) override;
  double NextDue() const override;
  // The close button: ends the showing card; a video not run out pays nothing.
  void Close();
  bool IsShowing() const { return showing_; }

 private:
  void Send(AdKind kind, AdEvent event) {
    if (listener_) listener_(kind, event);
  }
  void Hide();
  HouseAdsConfig config_;
  View view_;
  Listener listener_;
  std::map<AdKind, double> loadingUntil_;  // kind -> when its load answers
  std::map<AdKind, bool> loaded_;
  bool showing_ = false;
  AdKind showingKind_ = AdKind::Interstitial;
  double shownAt_ = 0, now_ = 0;
  int lastCountdown_ = -1;
  int nextCard_ = 0;
};
