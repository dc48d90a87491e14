// The local game service's "show" requests open the game's own screens, filled from its store.
#pragma once
#include <vector>

#include "ui/service_screens.h"

class LocalGameService;

namespace app {

std::vector<ui::AchievementEntry> AchievementEntries(const LocalGameService& service);
std::vector<ui::BoardEntry> BoardEntries(const LocalGameService& service);
// Sets the service's show hooks to open the achievements and leaderboards screens.
void ConnectServiceScreens(LocalGameService& service);

}  // namespace app
