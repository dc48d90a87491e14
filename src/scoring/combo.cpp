// Combos: chains of quick removals, their banner and bonus.
#include <algorithm>
#include <cstdint>

#include "common/saturate.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"

using eng::Sequence;
using eng::Vec3;

int PyramidManager::ComboBonus(int n) {
  static constexpr int kBonus[16] = {0,    0,    10,   30,   100,  350,   1000,  2100,
                                     3300, 4600, 6000, 7500, 9100, 10800, 12600, 14500};
  return n >= 1 && n <= 15 ? kBonus[n] : 16500;
}

eng::Color PyramidManager::GetComboColor(int comboCount) {
  if (comboCount >= 5) return {0.8980392f, 0.22352941f, 0.20784314f, 1};
  if (comboCount >= 3) return {0.95686275f, 0.31764707f, 0.11764706f, 1};
  return {0.9372549f, 0.42352942f, 0, 1};
}

Sequence PyramidManager::SetCombo(float y, std::string guid) {
  if (ComboCount > 0 && IsUseHintInCombo) co_return;
  SatAddTo(ComboCount, 1);
  int bef = ComboCount, n = ComboCount;
  if (n == 1) {
    co_await eng::Seconds(Timing::kComboWindow);
    if (!(ComboCount > bef)) ComboCount = 0;
    co_return;
  }
  eng::Color col = GetComboColor(n);
  eng::GameObject* go = MakeBanner(Combo, true);
  eng::ObjectRef ref(go);
  float w = 0, barH = 0;
  if (go) {
    if (auto* t = eng::FindChild(go, "ImageAddText"))
      if (auto* tx = t->GetComponent<eng::Text>()) tx->text = "x " + std::to_string(n);
    if (auto* bar = eng::FindChild(go, "BarWaku")) {
      if (auto* img = bar->GetComponent<eng::Image>()) img->color = col;
      w = GetRectObjectWidth(bar);
      barH = GetRectObjectHeight(bar);
    }
  }
  float left = mainCamera ? WorldToScreenPoint(mainCamera->ViewportToWorldPoint({0, 0, 0})).x : 0;
  Vec3 rest{left + w / 2, WorldToScreenPoint({0, y, 0}).y, 0};
  Vec3 start{rest.x * (1 - 2.05f), rest.y, 0};
  eng::SequenceHandle slideIn;
  if (go) {
    go->transform.SetPosition(start);
    slideIn = StartSequence(MoveObject(go, rest, Timing::kMove, 0, true, false, 0, nullptr));
  }
  if (n >= 7) StartSequence(SetBuwa(start, Timing::kBurst));
  co_await slideIn;
  co_await eng::Seconds(Timing::kComboHold);
  eng::SequenceHandle slideOut;
  if (ref) slideOut = StartSequence(MoveObject(ref.Get(), start, Timing::kMove, 0, true, false, 0, nullptr));
  bool undone =
      std::none_of(Historys.begin(), Historys.end(), [&](const History& h) { return h.GUID == guid; });
  if (ComboCount > bef || undone) {
    if (undone) ComboCount = 0;
  } else {
    ComboCountsDeal.push_back(ComboCount);
    MaxComboCount = std::max(MaxComboCount, ComboCount);
    ComboCount = 0;
    int d = ComboBonus(n);
    SatAddTo(Score, d);
    StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
    ExScoreHistorys[guid + "_C"] = d;
    SaveMove("combo");
    StartSequence(SetComboScore(y, d, col, -barH));
  }
  co_await slideOut;
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}

Sequence PyramidManager::SetComboScore(float y, int comboScore, eng::Color col, float adjustY) {
  eng::GameObject* go = MakeBanner(ComboScore, true);
  if (!go) co_return;
  eng::ObjectRef ref(go);
  float w = 0;
  if (auto* t = eng::FindChild(go, "Text"))
    if (auto* tx = t->GetComponent<eng::Text>()) tx->text = "+" + std::to_string(comboScore);
  if (auto* bar = eng::FindChild(go, "BarWaku")) {
    if (auto* img = bar->GetComponent<eng::Image>()) img->color = col;
    w = GetRectObjectWidth(bar);
  }
  float left = mainCamera ? WorldToScreenPoint(mainCamera->ViewportToWorldPoint({0, 0, 0})).x : 0;
  Vec3 rest{left + w / 2, WorldToScreenPoint({0, y, 0}).y + adjustY, 0};
  Vec3 start{rest.x * (1 - 2.05f), rest.y, 0};
  go->transform.SetPosition(start);
  co_await MoveObject(go, rest, Timing::kMove, 0, true, false, 0, nullptr);
  co_await eng::Seconds(Timing::kComboScoreHold);
  if (ref) co_await MoveObject(ref.Get(), start, Timing::kMove, 0, true, false, 0, nullptr);
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}
