// Combos as the game shows them: each removal and the passing time go to the chain rule
// (rules::ComboChain), and its banners show what it decided.
#include "common/timing.h"
#include "game/pyramid_manager.h"

using eng::Sequence;

int PyramidManager::ComboBonus(int n) { return rules::ComboBonus(n); }

eng::Color PyramidManager::GetComboColor(int comboCount) { return BannerView::ComboColor(comboCount); }

Sequence PyramidManager::SetCombo(float y, std::string guid) {
  rules::ComboStep step = comboChain_.OnRemoval(board_, eng::Time::time(), guid, IsUseHintInCombo);
  if (step.settled) ShowComboAward(*step.settled);
  if (!step.banner) co_return;
  comboY_ = y;
  std::function<void(eng::Vec3)> burst;
  if (step.count >= 7) burst = [this](eng::Vec3 at) { StartSequence(SetBuwa(at, Timing::kBurst)); };
  co_await banners.Combo(Combo, y, step.count, static_cast<float>(Timing::kComboHold), std::move(burst),
                         &comboBarHeight_);
}

Sequence PyramidManager::SetComboScore(float y, int comboScore, eng::Color col, float adjustY) {
  return banners.ComboScore(ComboScore, y, comboScore, col, adjustY,
                            static_cast<float>(Timing::kComboScoreHold));
}

void PyramidManager::SettleCombo() {
  if (auto award = comboChain_.Settle(board_, eng::Time::time())) ShowComboAward(*award);
  if (auto due = comboChain_.DueAt()) eng::Time::WakeAt(*due);  // a still board wakes to settle it
}

void PyramidManager::ShowComboAward(const rules::ComboAward& award) {
  StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
  SaveMove("combo");
  StartSequence(SetComboScore(comboY_, award.bonus, GetComboColor(award.count), -comboBarHeight_));
}
