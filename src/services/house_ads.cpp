// House ads: timed loads, the countdown and the close.
#include "services/house_ads.h"

#include <algorithm>
#include <cmath>
#include <limits>

void HouseAds::Load(AdKind kind) {
  if (!config_.enabled) return;
  if (loaded_[kind]) {  // still holding one: it answers at once
    Send(kind, AdEvent::Loaded);
    return;
  }
  if (loadingUntil_.count(kind)) return;
  loadingUntil_[kind] = now_ + config_.loadDelay;
}

bool HouseAds::IsLoaded(AdKind kind) const {
  auto it = loaded_.find(kind);
  return config_.enabled && it != loaded_.end() && it->second;
}

bool HouseAds::Show(AdKind kind) {
  if (showing_ || !IsLoaded(kind) || !view_.show) return false;
  loaded_[kind] = false;
  showing_ = true;
  showingKind_ = kind;
  shownAt_ = now_;
  lastCountdown_ = -1;
  const auto card = static_cast<HouseCard>(nextCard_);
  nextCard_ = (nextCard_ + 1) % kHouseCardCount;
  view_.show(card, kind == AdKind::RewardVideo, [this] { Close(); });
  Send(kind, AdEvent::Opening);
  Send(kind, AdEvent::Started);
  if (kind == AdKind::RewardVideo && view_.countdown) {
    lastCountdown_ = static_cast<int>(std::ceil(config_.videoSeconds));
    view_.countdown(lastCountdown_);
  }
  return true;
}

void HouseAds::Hide() {
  showing_ = false;
  if (view_.hide) view_.hide();
}

void HouseAds::Dismiss(AdKind kind) {
  if (showing_ && showingKind_ == kind) Hide();
}

void HouseAds::Close() {
  if (!showing_) return;
  Hide();
  Send(showingKind_, AdEvent::Closed);
}

void HouseAds::Update(double now) {
  now_ = now;
  for (auto it = loadingUntil_.begin(); it != loadingUntil_.end();) {
    if (now < it->second) {
      ++it;
      continue;
    }
    const AdKind kind = it->first;
    it = loadingUntil_.erase(it);
    if (!config_.enabled) continue;
    loaded_[kind] = !config_.failLoads;
    Send(kind, config_.failLoads ? AdEvent::FailedToLoad : AdEvent::Loaded);
  }
  if (!showing_) return;
  const double elapsed = now - shownAt_;
  if (showingKind_ == AdKind::RewardVideo) {
    const double left = config_.videoSeconds - elapsed;
    if (left <= 0) {
      Hide();
      Send(AdKind::RewardVideo, AdEvent::Rewarded);
      Send(AdKind::RewardVideo, AdEvent::Closed);
      return;
    }
    const int whole = static_cast<int>(std::ceil(left));
    if (whole != lastCountdown_ && view_.countdown) view_.countdown(whole);
    lastCountdown_ = whole;
  } else if (elapsed >= config_.interstitialSeconds) {
    Close();
  }
}

double HouseAds::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const auto& [kind, until] : loadingUntil_) due = std::min(due, until);
  if (!showing_) return due;
  if (showingKind_ != AdKind::RewardVideo) return std::min(due, shownAt_ + config_.interstitialSeconds);
  // The count shows whole seconds left: it moves when the time left reaches the next whole second down.
  const double left = config_.videoSeconds - (now_ - shownAt_);
  const double step = left > 1 ? std::ceil(left) - 1 : 0;
  return std::min(due, shownAt_ + config_.videoSeconds - step);
}
