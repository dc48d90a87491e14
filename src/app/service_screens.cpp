// What the service's store holds, as the screens show it.
#include "app/service_screens.h"

#include "services/local/local_game_service.h"

namespace app {

std::vector<ui::AchievementEntry> AchievementEntries(const LocalGameService& service) {
  std::vector<ui::AchievementEntry> out;
  for (const auto& r : service.AchievementRows())
    out.push_back({r.state.id, r.title, r.description, r.state.completed, r.state.hidden, r.state.steps,
                   r.state.target, r.unlockedAt});
  return out;
}

std::vector<ui::BoardEntry> BoardEntries(const LocalGameService& service) {
  std::vector<ui::BoardEntry> out;
  for (const auto& b : service.BoardRows(10)) out.push_back({b.id, b.title, b.best, b.top});
  return out;
}

void ConnectServiceScreens(LocalGameService& service) {
  LocalGameService* s = &service;
  service.onShowAchievements = [s] { ui::OpenAchievementsScreen(AchievementEntries(*s)); };
  service.onShowLeaderboards = [s] { ui::OpenLeaderboardsScreen(BoardEntries(*s)); };
}

}  // namespace app
