// Focus changes: the pending save is written when the game loses focus; the daily bonus is checked
// whenever focus changes while the board is still.
#include "game/pyramid_manager.h"

void PyramidManager::OnApplicationFocus(bool isRun) {
  // Leaving the game must not lose the last move to the save's half-second debounce.
  if (!isRun) FlushPendingSave();
  if (IsCanStart && MovingCount() <= 0) CheckDailyBounus();
}
