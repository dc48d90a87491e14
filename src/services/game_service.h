// The game-services SDK as the wrapper uses it: sign-in, the player's achievements, reports and the
// service's own screens. Answers come through callbacks on a later frame, as a real SDK's do; the
// wrapper owns none of it. The desktop build's implementation is LocalGameService (services/local/).
//
// Port checklist: an implementation must
//  - answer every call exactly once through its callback, never from inside the call itself;
//  - deliver answers from Pump(), which the wrapper's scene object calls once per frame;
//  - treat unknown identifiers as failures, not crashes;
//  - keep what it was told across runs (a store, a server).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ServiceAchievement {
  std::string id;
  bool completed = false;
  bool hidden = false;
  int steps = 0, target = 1;  // incremental ones: steps so far of target; others 0 of 1
};

class GameServiceSdk {
 public:
  using Done = std::function<void(bool ok)>;
  virtual ~GameServiceSdk() = default;

  virtual void Authenticate(Done done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void LoadAchievements(std::function<void(bool ok, std::vector<ServiceAchievement>)> done) = 0;
  // Progress in percent: 100 unlocks, 0 reveals a hidden one.
  virtual void ReportProgress(const std::string& id, double percent, Done done) = 0;
  virtual void Increment(const std::string& id, int steps, Done done) = 0;
  virtual void ReportScore(const std::string& board, int64_t score, Done done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardsUI() = 0;
  // Delivers the answers that are due.
  virtual void Pump() = 0;
  // Answers wait for a later pump: the wrapper asks for the next frame (a still board's loop sleeps).
  virtual bool AnswersWaiting() const { return false; }
};
