// Coins and the daily bonus: the coin counter, the coin button's looks and what it offers, and the
// grant (daily bonus or a watched video). Every change of coins is saved at once.
#include "scoring/coins.h"

#include "common/saturate.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "persistence/save_manager.h"
#include "rules/daily_bonus.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/menu_manager.h"
#include "ui/ripple.h"
#include "ui/ui_controller.h"

using eng::Sequence;

namespace {

constexpr eng::Color kBonusWaku{229 / 255.0f, 57 / 255.0f, 53 / 255.0f, 1};
constexpr eng::Color kBonusRippleStart{198 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1};

eng::Image* WakuOf(eng::GameObject* button) {
  eng::GameObject* w = eng::FindChild(button, "ButtonWaku");
  return w ? w->GetComponent<eng::Image>() : nullptr;
}

UIRipple* RippleOf(eng::GameObject* button) {
  eng::GameObject* w = eng::FindChild(button, "ButtonWaku");
  return w ? w->GetComponent<UIRipple>() : nullptr;
}

void ShowIcons(eng::GameObject* button, bool bonus) {
  if (auto* i1 = eng::FindChild(button, "ButtonIcon1")) i1->SetActive(!bonus);
  if (auto* i2 = eng::FindChild(button, "ButtonIcon2")) i2->SetActive(bonus);
}

}  // namespace

void CoinKeeper::Connect(ResultEvents& e) {
  e.setCoin.Set([this](int coin, bool isNoAnimate) { SetCoin(coin, isNoAnimate); });
  e.checkDailyBonus.Set([this] { CheckDailyBounus(); });
  e.updateDailyBonus.Set([this] { UpdateDailyBounus(); });
  e.getCoin.Set([this] { GetCoin(); });
  e.saveCoin.Set([this] { SaveCoin(); });
  e.saveSettings.Set([this] { SaveSettings(); });
  e.getCoinSequence.Set([this] { return GetCoinSequence(); });
  e.coinButtonCheck.Set([this] { return CoinButtonCheckCroutine(); });
}

void CoinKeeper::SetCoin(int coin, bool isNoAnimate) {
  pm_.Coin = coin < 0 ? 0 : coin;
  if (!pm_.coinText) return;
  if (isNoAnimate)
    pm_.coinText->text = std::to_string(pm_.Coin);
  else
    pm_.StartSequence(pm_.TextSetAnimate(pm_.coinText, std::to_string(pm_.Coin)));
}

void CoinKeeper::SaveSettings() {
  if (pm_.SettingsLoaded())
    SaveManager::Save(*pm_.menuManager->OnMemorySettingState, Define::SaveDiv::Setting);
}

void CoinKeeper::SaveCoin() {
  if (!pm_.SettingsLoaded()) return;
  pm_.menuManager->OnMemorySettingState->Coin = pm_.Coin;
  SaveSettings();
}

void CoinKeeper::CheckDailyBounus() {
  if (!pm_.SettingsLoaded()) return;
  pm_.IsCanGetDailyBounus =
      rules::IsDailyBonusDue(pm_.menuManager->OnMemorySettingState->DailyBounusGetTime, pm_.LocalNow());
  if (!pm_.IsCanGetDailyBounus) return;
  if (auto* w = WakuOf(pm_.CoinButton.Get())) w->color = kBonusWaku;
  if (auto* r = RippleOf(pm_.CoinButton.Get())) {
    r->StartColor = kBonusRippleStart;
    r->EndColor = kBonusWaku;
  }
  ShowIcons(pm_.CoinButton.Get(), true);
}

void CoinKeeper::UpdateDailyBounus() {
  pm_.IsCanGetDailyBounus = false;
  if (pm_.SettingsLoaded())
    pm_.menuManager->OnMemorySettingState->DailyBounusGetTime = rules::FormatBonusTime(pm_.LocalNow());
  if (auto* w = WakuOf(pm_.CoinButton.Get())) {
    auto* drawWaku = WakuOf(pm_.DrawButton.Get());
    w->color = drawWaku ? drawWaku->color : eng::Color{1, 1, 1, 1};
  }
  if (auto* r = RippleOf(pm_.CoinButton.Get()))
    if (auto* draw = RippleOf(pm_.DrawButton.Get())) {
      r->StartColor = draw->StartColor;
      r->EndColor = draw->EndColor;
    }
  ShowIcons(pm_.CoinButton.Get(), false);
}

void CoinKeeper::GetCoin() {
  if (pm_.IsShowDialog || PyramidManager::IsMoving()) return;
  if (pm_.IsCanGetDailyBounus) {
    pm_.StartSequence(GetCoinSequence());
    return;
  }
  pm_.ShowTwoChoiceDialog("Q_004", [this] { pm_.StartSequence(GetCoinSequence()); });
}

Sequence CoinKeeper::GetCoinSequence() {
  UIController::SetSceneDiv(Define::UIScene::None);
  {
    eng::CountGuard moving(PyramidManager::MovingCount());
    if (pm_.IsCanGetDailyBounus) {
      SetCoin(SatAdd(pm_.Coin, kCoinGrant), false);
      UpdateDailyBounus();
      SaveCoin();  // the coins and the time they were taken, together and at once
      co_await pm_.SetCommonIconTextLine(0, kCoinGrant, "");
      co_await eng::Seconds(Timing::kAfterCoinGrant);
      Analytics::LogEvent("GetCoinDailyBonus");
    } else if (AdManager::ShowRewardVideo()) {
      Analytics::LogEvent("ShowRewardVideoStart_G");
      for (;;) {
        if (AdManager::IsRewardVideoFinish()) {
          SetCoin(SatAdd(pm_.Coin, kCoinGrant), false);
          SaveCoin();  // before the banner: closing the game during it keeps the reward
          co_await pm_.SetCommonIconTextLine(0, kCoinGrant, "");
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
  pm_.StartSequence(CoinButtonCheckCroutine());
}

// Enables the coin button once it has something to offer (a loaded video or the bonus) and shows the
// bonus the moment it comes back. It sleeps until then: a video's load and the settings' arrival are
// seen in the frames they bring.
Sequence CoinKeeper::CoinButtonCheckCroutine() {
  auto* button = pm_.CoinButton ? pm_.CoinButton->GetComponent<eng::Button>() : nullptr;
  if (!button) co_return;
  check_.Stop();  // one watch at a time
  check_ = eng::CurrentSequence();
  eng::ObjectRef ref(pm_.CoinButton), canvas(pm_.mainCanvasGo);
  button->interactable = false;
  for (;;) {
    if (!canvas || !ref) co_return;
    if (AdManager::IsRewardVideoLoaded() || pm_.IsCanGetDailyBounus) button->interactable = true;
    if (pm_.IsCanGetDailyBounus) co_return;
    // A bonus due already is the start's or a focus change's to show; one still to come is shown at
    // its moment. The wall clock is read again at least hourly, so one set forward is followed.
    const bool loaded = pm_.SettingsLoaded();
    long long left = loaded ? rules::SecondsUntilDailyBonus(
                                  pm_.menuManager->OnMemorySettingState->DailyBounusGetTime, pm_.LocalNow())
                            : 0;
    const bool comes = left > 0 && left <= Timing::kCoinBonusLookAtMost;
    if (!comes) left = Timing::kCoinBonusLookAtMost;
    const bool offered = button->interactable;
    co_await eng::SecondsOr(static_cast<double>(left), [this, loaded, offered] {
      return pm_.IsCanGetDailyBounus || pm_.SettingsLoaded() != loaded ||
             (!offered && AdManager::IsRewardVideoLoaded());
    });
    if (comes && !pm_.IsCanGetDailyBounus) {
      // The bonus is back: shown once no move is under way.
      while (PyramidManager::IsMoving()) co_await eng::Seconds(Timing::kCoinButtonCheck);
      pm_.CheckDailyBounus();
    }
  }
}
