// Coins and the daily bonus: the coin counter, the coin button's looks and what it offers, and the
// grant (daily bonus or a watched video). Every change of coins is saved at once.
#include "common/saturate.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "persistence/save_manager.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

using eng::Sequence;

namespace {

constexpr eng::Color kBonusWaku{229 / 255.0f, 57 / 255.0f, 53 / 255.0f, 1};

eng::Image* WakuOf(eng::GameObject* button) {
  eng::GameObject* w = eng::FindChild(button, "ButtonWaku");
  return w ? w->GetComponent<eng::Image>() : nullptr;
}

void ShowIcons(eng::GameObject* button, bool bonus) {
  if (auto* i1 = eng::FindChild(button, "ButtonIcon1")) i1->SetActive(!bonus);
  if (auto* i2 = eng::FindChild(button, "ButtonIcon2")) i2->SetActive(bonus);
}

}  // namespace

void PyramidManager::SetCoin(int coin, bool isNoAnimate) {
  Coin = coin < 0 ? 0 : coin;
  if (!coinText) return;
  if (isNoAnimate)
    coinText->text = std::to_string(Coin);
  else
    StartSequence(TextSetAnimate(coinText, std::to_string(Coin)));
}

void PyramidManager::SaveSettings() {
  if (SettingsLoaded()) SaveManager::Save(*menuManager->OnMemorySettingState, Define::SaveDiv::Setting);
}

void PyramidManager::SaveCoin() {
  if (!SettingsLoaded()) return;
  menuManager->OnMemorySettingState->Coin = Coin;
  SaveSettings();
}

void PyramidManager::CheckDailyBounus() {
  if (!SettingsLoaded()) return;
  IsCanGetDailyBounus =
      rules::IsDailyBonusDue(menuManager->OnMemorySettingState->DailyBounusGetTime, LocalNow());
  if (!IsCanGetDailyBounus) return;
  if (auto* w = WakuOf(CoinButton)) w->color = kBonusWaku;
  ShowIcons(CoinButton, true);
}

void PyramidManager::UpdateDailyBounus() {
  IsCanGetDailyBounus = false;
  if (SettingsLoaded())
    menuManager->OnMemorySettingState->DailyBounusGetTime = rules::FormatBonusTime(LocalNow());
  if (auto* w = WakuOf(CoinButton)) {
    auto* drawWaku = WakuOf(DrawButton);
    w->color = drawWaku ? drawWaku->color : eng::Color{1, 1, 1, 1};
  }
  ShowIcons(CoinButton, false);
}

void PyramidManager::GetCoin() {
  if (IsShowDialog || MovingCount() > 0) return;
  if (IsCanGetDailyBounus) {
    StartSequence(GetCoinSequence());
    return;
  }
  ShowTwoChoiceDialog("Q_004", [this] { StartSequence(GetCoinSequence()); });
}

Sequence PyramidManager::GetCoinSequence() {
  UIController::SetSceneDiv(Define::UIScene::None);
  {
    eng::CountGuard moving(MovingCount());
    if (IsCanGetDailyBounus) {
      SetCoin(SatAdd(Coin, kCoinGrant), false);
      UpdateDailyBounus();
      SaveCoin();  // the coins and the time they were taken, together and at once
      co_await SetCommonIconTextLine(0, kCoinGrant, "");
      co_await eng::Seconds(Timing::kAfterCoinGrant);
      Analytics::LogEvent("GetCoinDailyBonus");
    } else if (AdManager::ShowRewardVideo()) {
      Analytics::LogEvent("ShowRewardVideoStart_G");
      for (;;) {
        if (AdManager::IsRewardVideoFinish()) {
          SetCoin(SatAdd(Coin, kCoinGrant), false);
          SaveCoin();  // before the banner: closing the game during it keeps the reward
          co_await SetCommonIconTextLine(0, kCoinGrant, "");
          co_await eng::Seconds(Timing::kAfterCoinGrant);
          Analytics::LogEvent("ShowRewardVideoComplete_G");
          break;
        }
        if (AdManager::IsRewardVideoPending()) {
          co_await eng::Seconds(Timing::kVideoPoll);
          continue;
        }
        Analytics::LogEvent("ShowRewardVideoClose_G");
        break;
      }
    }
  }
  UIController::SetSceneDiv(Define::UIScene::Board);
  StartSequence(CoinButtonCheckCroutine());
}

Sequence PyramidManager::CoinButtonCheckCroutine() {
  auto* button = CoinButton ? CoinButton->GetComponent<eng::Button>() : nullptr;
  if (!button) co_return;
  eng::ObjectRef ref(CoinButton), canvas(mainCanvasGo);
  button->interactable = false;
  for (;;) {
    if (!canvas || !ref) co_return;
    if (AdManager::IsRewardVideoLoaded() || IsCanGetDailyBounus) {
      button->interactable = true;
      co_return;
    }
    co_await eng::Seconds(Timing::kCoinButtonCheck);
  }
}
