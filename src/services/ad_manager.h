// The ad manager as the game sees it. Until the house-ads stand-in lands nothing is ever loaded, so
// every caller takes its "no ad" path: no interstitial, no rewarded video.
#pragma once

class AdManager {
 public:
  // True when an interstitial started showing.
  static bool ShowInterstitial() {
    ++ShowInterstitialCalls;
    return false;
  }
  static inline int ShowInterstitialCalls = 0;  // asks to show one, for tests
  static bool IsShowingInterstitial() { return false; }
  // Rewarded video: true when one started showing; then poll Finish (reward earned) and Showing.
  static bool ShowRewardVideo() { return false; }
  static bool IsRewardVideoLoaded() { return false; }
  static bool IsRewardVideoShowing() { return false; }
  static bool IsRewardVideoFinish() { return false; }
  static void RequestInterstitial() {}
  static void RequestRewardVideo() {}
  // The mediation network's cached files, deleted at quit.
  static void DeleteMediationCache() {}
};
