// The game-services wrapper as the game calls it. The desktop stand-in is signed out until the local
// game service lands: calls are accepted and the unlocked achievements remembered, nothing is reported.
#pragma once
#include <string>
#include <vector>

class SocialWrap {
 public:
  static void UnlockAchievement(const std::string& serviceId);
  static bool IsSignedIn() { return false; }
  // Every achievement unlocked since the start, each once, in the order first unlocked (tests read it).
  static const std::vector<std::string>& Unlocked();
  static void Clear();
};
