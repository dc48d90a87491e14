// The game's one door to the game service: sign-in, the cache of the player's achievements, reports and
// the service's screens. Its state is the app context's; the object "Social" carries it in the scene and
// pumps the service's answers each frame. Every operation is skipped while the player is signed out.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/app_context.h"
#include "services/game_service.h"

class SocialWrap : public eng::Behaviour {
 public:
  // The current app context's (services/app_context.h); the names below read and write it.
  static SocialWrapState& State() { return AppContext::Current().social; }
  static bool& IsAuthenticatEnd() { return State().IsAuthenticatEnd; }
  static bool& IsAuthenticatSucces() { return State().IsAuthenticatSucces; }
  static bool& IsShowing() { return State().IsShowing; }
  // id -> {unlocked, visible}; absent until the first LoadAchevements.
  static std::optional<std::map<std::string, std::array<bool, 2>>>& Achievements() {
    return State().Achievements;
  }

  // The service behind the wrapper (the title screen's start-up sets it; null: always signed out).
  static void Init(GameServiceSdk* sdk);
  static GameServiceSdk* Service() { return State().sdk; }
  static void Login();
  static bool IsLogin() { return State().sdk && State().sdk->IsAuthenticated(); }
  static void LoadAchevements();
  static bool CheckIsAchevementUnlock(const std::string& id);
  static bool CheckIsAchevementShow(const std::string& id);
  static void SetAchievementUnlock(const std::string& id);
  static void SetAchievementIncrement(const std::string& id, float value);
  static void SetAchievementShow(const std::string& id);
  static void SetLeaderboardValue(const std::string& id, float value);
  // Shows the service's screen once signed in (giving sign-in up to 20 s); `callBack` runs when the
  // request ends, after 4 s if sign-in is still going on, or at once when another request is waiting.
  static void ShowAchievements(std::function<void()> callBack);
  static void ShowLearderbords(std::function<void()> callBack);

  // Reports sent so far, for tests: "unlock ID", "increment ID N", "show ID", "score ID N".
  static const std::vector<std::string>& Sent() { return State().sent; }
  static void Clear();

  void Awake() override;
  void Update() override;

 private:
  static void Send(std::function<void(GameServiceSdk::Done)> report, std::string what, int attempt);
  static eng::Sequence ShowSequence(bool achievements, std::function<void()> callBack);
};
