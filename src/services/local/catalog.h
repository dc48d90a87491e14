// The local game service's catalogue: the game's 64 achievements and 9 leaderboards as the service
// registers them. Owned by nobody: constants.
#pragma once
#include <vector>

namespace local {

struct CatalogAchievement {
  const char* id;
  const char* title;
  const char* description;
  int target;   // steps to unlock; 1 for one-step achievements
  bool hidden;  // starts hidden until revealed
};
struct CatalogBoard {
  const char* id;
  const char* title;
};

const std::vector<CatalogAchievement>& Achievements();
const std::vector<CatalogBoard>& Leaderboards();

}  // namespace local
