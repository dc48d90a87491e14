// The ad network as the ad manager sees it: load an ad of a kind, show it, and hear back through one
// listener. A provider may call the listener at any time, even inside Load or Show; the ad manager
// hands each event to its handlers on a later frame.
#pragma once
#include <functional>
#include <limits>

enum class AdKind { Interstitial, RewardVideo };
enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed };

class AdProvider {
 public:
  using Listener = std::function<void(AdKind, AdEvent)>;
  virtual ~AdProvider() = default;
  virtual void SetListener(Listener listener) = 0;
  // Starts loading one ad of the kind; ends in Loaded or FailedToLoad.
  virtual void Load(AdKind kind) = 0;
  virtual bool IsLoaded(AdKind kind) const = 0;
  // Puts the loaded ad on screen (Opening, Started, then Rewarded for a watched video, then Closed);
  // false when it cannot (nothing loaded, expired): then no event follows.
  virtual bool Show(AdKind kind) = 0;
  // Takes a showing ad off the screen without its reward; sends nothing.
  virtual void Dismiss(AdKind /*kind*/) {}
  // Called once a frame with the real time since start.
  virtual void Update(double /*now*/) {}
  // The first later time (the same clock) at which Update has something to do (a load answers, a
  // countdown moves); infinity when nothing is due without a call.
  virtual double NextDue() const { return std::numeric_limits<double>::infinity(); }
};
