// The ad manager as the game sees it. Until the house-ads stand-in lands nothing is ever loaded, so
// every caller takes its "no ad" path.
#pragma once

class AdManager {
 public:
  // True when an interstitial started showing.
  static bool ShowInterstitial() { return false; }
  static bool IsShowingInterstitial() { return false; }
};
