// The game manager's end of game, result screen, coins and reports: the result flow above src/game/
// answers them through events.result; what is worked out from the manager's own fields alone is here.
#include <string>
#include <utility>

#include "game/pyramid_manager.h"

using eng::Sequence;

Sequence PyramidManager::GameOver() { return events.result.gameOver(); }
Sequence PyramidManager::ShowResult() { return events.result.showResult(); }
Sequence PyramidManager::HideResult() { return events.result.hideResult(); }
Sequence PyramidManager::PlayNewRecordSound() { return events.result.playNewRecordSound(); }
void PyramidManager::ContinueTrigger() { events.result.continueTrigger(); }
void PyramidManager::CoinContinueTrigger() { events.result.coinContinueTrigger(); }
Sequence PyramidManager::Continue(bool isUseCoin) { return events.result.continueGame(isUseCoin); }
void PyramidManager::ResultNewGameTrigger() { events.result.resultNewGameTrigger(); }
Sequence PyramidManager::ResultNewGame() { return events.result.resultNewGame(); }
void PyramidManager::ShowReviewDialog() { events.result.showReviewDialog(); }
void PyramidManager::ShareTrigger() { events.result.shareTrigger(); }
Sequence PyramidManager::Share() { return events.result.share(); }

void PyramidManager::SetCoin(int coin, bool isNoAnimate) { events.result.setCoin(coin, isNoAnimate); }
void PyramidManager::CheckDailyBounus() { events.result.checkDailyBonus(); }
void PyramidManager::UpdateDailyBounus() { events.result.updateDailyBonus(); }
void PyramidManager::GetCoin() { events.result.getCoin(); }
Sequence PyramidManager::GetCoinSequence() { return events.result.getCoinSequence(); }
Sequence PyramidManager::CoinButtonCheckCroutine() { return events.result.coinButtonCheck(); }
void PyramidManager::SaveCoin() { events.result.saveCoin(); }
void PyramidManager::SaveSettings() { events.result.saveSettings(); }

Sequence PyramidManager::SetSocialData(ScoreState save, GameScore myScore) {
  return events.result.socialData(std::move(save), std::move(myScore));
}

int PyramidManager::GetContinueNeedCoin(int /*score*/) { return kContinueCoins; }

bool PyramidManager::CheckCanCoinContinue(int /*score*/) const { return Coin > kContinueCoins - 1; }

std::string PyramidManager::ShareText(int score, int maxCombo, int pyramids) {
  return "Score:" + std::to_string(score) + "\nMaxCombo:" + std::to_string(maxCombo) +
         "\nPyramids:" + std::to_string(pyramids) + "\n#kelbrin ";
}
