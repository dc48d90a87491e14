// Focus changes: the pending save is written when the game loses focus; the daily bonus is checked
// whenever focus changes while the board is still.
#include "audio/game_audio.h"
#include "game/pyramid_manager.h"

void GameAudio::OnApplicationFocus(bool isRun) {
  // Leaving the game must not lose the last move to the save's half-second debounce.
  if (!isRun) pm_.FlushPendingSave();
  if (pm_.IsCanStart && !PyramidManager::IsMoving()) pm_.CheckDailyBounus();
}
