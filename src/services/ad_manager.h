// The ad manager as the game sees it. Until the house-ads stand-in lands nothing is ever loaded, so
// every caller takes its "no ad" path: no interstitial, no rewarded video.
#pragma once

class AdManager {
 public:
  // True when an interstitial started showing.
  static bool ShowInterstitial() { return false; }
  static bool IsShowingInterstitial() { return false; }
  // Rewarded video: true when one started showing; then poll Finish (reward earned) and Showing.
  static bool ShowRewardVideo() { return false; }
  static bool IsRewardVideoLoaded() { return false; }
  static bool IsRewardVideoShowing() { return false; }
  static bool IsRewardVideoFinish() { return false; }
};
