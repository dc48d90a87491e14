// Hooks for the coin code: what the title and the focus change ask of coins and the daily bonus.
// The coin code replaces these bodies with SetCoin(coin, true) and CheckDailyBounus().
#include "game/pyramid_manager.h"

void PyramidManager::TitleSetCoin(int coin) {
  Coin = coin;
  if (coinText) coinText->text = std::to_string(coin);
}

void PyramidManager::CheckDailyBonusHook() { ++DailyBonusChecks; }
