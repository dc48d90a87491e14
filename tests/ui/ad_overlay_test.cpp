// House ads on the board: the overlay, the countdown that pays, the close that does not, the board's
// input held while a card is up, and every caller's "no ad" path when ads are off.
#include "ui/ad_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input.h"
#include "game/key_focus.h"
#include "services/house_ads.h"
#include "support/board_fixture.h"

namespace {

constexpr const char* kOverlay = "AdBackgroundCanvas(Clone)";

class HouseAdsBoard : public BoardFixture {
 protected:
  void Start(HouseAdsConfig config = {}) {
    config.videoSeconds = 2;
    config.loadDelay = 0.5;
    Build();
    HouseAds::View view;
    view.show = [](HouseCard, bool rewarded, std::function<void()> close) {
      ui::ShowAdOverlay(eng::CurrentScene(), {"HouseAd_Tip", "Tip", "A tip."}, rewarded, std::move(close));
    };
    view.countdown = [this](int left) {
      countdowns.push_back(left);
      ui::SetAdCountdown(eng::CurrentScene(), std::to_string(left));
    };
    view.hide = [] { ui::HideAdOverlay(eng::CurrentScene()); };
    house = std::make_unique<HouseAds>(config, std::move(view));
    AdManager::SetProvider(house.get());
    AdManager::ReadReachability() = [] { return Reachability::LocalArea; };
    StartAndDeal();
    pm->IsCanGetDailyBounus = false;
    AdManager::RequestInterstitial();
    AdManager::RequestRewardVideo();
    Wait(1);
  }
  void TearDown() override {
    AdManager::Clear();
    BoardFixture::TearDown();
  }
  eng::GameObject* Overlay() { return engine->scene().Find(kOverlay); }
  void PressClose() {
    eng::GameObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    eng::Transform* close = overlay->transform.Find("AdCloseButton");
    ASSERT_NE(close, nullptr);
    eng::Rect r = close->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
    Tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  int Logged(const std::string& name) {
    const auto& e = Analytics::Events();
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }
  std::unique_ptr<HouseAds> house;
  std::vector<int> countdowns;
};

// Coins by video: the count runs out and pays 15 once; a close before the end pays nothing. Either way
// the overlay goes, the board takes input again and the next video loads.
TEST_F(HouseAdsBoard, VideoPaysOnlyWhenItsCountRunsOut) {
  for (bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "ran out");
    Start();
    ASSERT_TRUE(AdManager::IsRewardVideoLoaded());
    const int coins = pm->Coin;
    pm->StartSequence(pm->GetCoinSequence());
    Frames(2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_NE(Overlay()->transform.Find("AdCountdownText"), nullptr);
    if (closeEarly) {
      Wait(1);
      PressClose();
    }
    Wait(4);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(pm->Coin, coins + (closeEarly ? 0 : 15));
    EXPECT_EQ(Logged("ShowRewardVideoComplete_G"), closeEarly ? 0 : 1);
    EXPECT_EQ(Logged("ShowRewardVideoClose_G"), closeEarly ? 1 : 0);
    EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
    if (!closeEarly) {
      EXPECT_EQ(countdowns, (std::vector<int>{2, 1}));
    }
    EXPECT_TRUE(AdManager::IsRewardVideoLoaded());
    Wait(5);
    EXPECT_EQ(pm->Coin, coins + (closeEarly ? 0 : 15));  // paid once
  }
}

// While a card is up no touch reaches the board; once it is closed the same tap takes the card.
TEST_F(HouseAdsBoard, OverlayHoldsTheBoardsInput) {
  Start();
  ASSERT_TRUE(AdManager::ShowInterstitial());
  Frames(2);
  ASSERT_NE(Overlay(), nullptr);
  std::string open;
  for (auto& [id, c] : pm->Cards)
    if (pm->IsCanSelect(c) && id != pm->Board().DeckOpenCardID) {
      open = id;
      break;
    }
  ASSERT_FALSE(open.empty());
  TapCard(open);
  Frames(5);
  EXPECT_EQ(pm->SelectedCard, nullptr);
  EXPECT_TRUE(AdManager::IsInterstitialShowing());
  PressClose();
  Frames(2);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  TapCard(open);
  Frames(5);
  EXPECT_TRUE(pm->SelectedCard != nullptr || PyramidManager::MovingCount() > 0);
}

// After three minutes a new game's deal waits for the interstitial; before them it shows none.
TEST_F(HouseAdsBoard, NewDealShowsAnInterstitialOnlyAfterThreeMinutes) {
  for (double at : {100.0, 200.0}) {
    SCOPED_TRACE(at);
    Start();
    clock_->ns = static_cast<int64_t>(at * 1e9);
    Frames(1);
    AdManager::RequestInterstitial();
    Wait(1);
    pm->IsWillShowInterstitial = true;
    pm->StartSequence(pm->NewDeel(false));
    Wait(1);
    EXPECT_EQ(Overlay() != nullptr, at > 180);
    EXPECT_TRUE(pm->IsWillShowInterstitial);  // cleared once the ad has gone, kept before 180 s
    Wait(Timing::kHouseInterstitial + 2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(AdManager::IsInterstitialShowing());
    if (at > 180) {
      EXPECT_FALSE(pm->IsWillShowInterstitial);
    }
  }
}

// After three minutes the quit waits for the interstitial to close, then ends.
TEST_F(HouseAdsBoard, QuitWaitsForTheInterstitial) {
  Start();
  clock_->ns = static_cast<int64_t>(200 * 1e9);
  Frames(1);
  pm->StartSequence(pm->QuitCroutine());
  RunUntil([&] { return Overlay() != nullptr; }, 200);
  Wait(Timing::kHouseInterstitial - 1);
  EXPECT_FALSE(engine->quitRequested);
  PressClose();
  RunUntil([&] { return engine->quitRequested; }, 100);
  EXPECT_EQ(Overlay(), nullptr);
}

// Keys on the card go through its close button: the back key closes it (a video closed early pays
// nothing, as with a tap), Enter first shows the ring on the close button, drawn over the card, then
// presses it.
TEST_F(HouseAdsBoard, TheBackKeyAndEnterCloseTheCardThroughItsCloseButton) {
  Start();
  const int coins = pm->Coin;
  pm->StartSequence(pm->GetCoinSequence());
  Frames(2);
  ASSERT_NE(Overlay(), nullptr);
  Wait(0.5);
  engine->InjectBackKey();
  Frames(2);
  EXPECT_EQ(Overlay(), nullptr);
  Wait(4);
  EXPECT_EQ(pm->Coin, coins);
  EXPECT_EQ(Logged("ShowRewardVideoClose_G"), 1);
  EXPECT_TRUE(dialog.shown.empty()) << "the back key did nothing else";
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);

  ASSERT_TRUE(AdManager::ShowInterstitial());
  Frames(2);
  auto* keys = engine->scene().Find("KeyFocus")->GetComponent<KeyFocus>();
  engine->InjectKey(eng::kKeyEnter);
  Frames(1);
  EXPECT_EQ(keys->FocusName(), "AdCloseButton");
  ASSERT_NE(Overlay(), nullptr) << "the first Enter only shows where the focus is";
  EXPECT_GT(engine->scene().Find("KeyFocusCanvas")->GetComponent<eng::Canvas>()->order,
            Overlay()->GetComponent<eng::Canvas>()->order);
  engine->InjectKey(eng::kKeyEnter);
  Frames(2);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  EXPECT_TRUE(dialog.shown.empty());
}

// The quit screen takes no key and goes on to the end; past three minutes the keys close its ad (through
// its close button) instead of waiting for it.
TEST_F(HouseAdsBoard, KeysOnTheQuitScreenDoNothingButCloseItsAd) {
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "with its ad" : "without an ad");
    Start();
    if (late) {
      clock_->ns = static_cast<int64_t>(200 * 1e9);
      Frames(1);
    }
    pm->StartSequence(pm->QuitCroutine());
    int frames = 0;
    for (; frames < 300 && !engine->quitRequested; ++frames) {
      for (int k : {eng::kKeyEnter, eng::kKeySpace, eng::kKeyTab, eng::kKeyDown, static_cast<int>('n'),
                    static_cast<int>('d')})
        engine->InjectKey(k);
      if (frames % 10 == 5) engine->InjectBackKey();
      Frames(1);
    }
    EXPECT_TRUE(engine->quitRequested);
    EXPECT_LT(frames, late ? 100 : 60) << "an ad would otherwise hold the quit for its whole length";
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(pm->Board().DrawCountDeal, 0);
    EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::None);
  }
}

// Ads off: nothing loads, the coin offer pays nothing, the deal and the quit go on without waiting.
TEST_F(HouseAdsBoard, AdsOffEveryCallerGoesOnWithoutAnAd) {
  HouseAdsConfig off;
  off.enabled = false;
  Start(off);
  Wait(30);
  EXPECT_FALSE(AdManager::IsRewardVideoLoaded());
  EXPECT_FALSE(AdManager::IsInterstitialLoaded());
  const int coins = pm->Coin;
  pm->StartSequence(pm->GetCoinSequence());
  Frames(3);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(pm->Coin, coins);
  EXPECT_EQ(Logged("ShowRewardVideoStart_G"), 0);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);

  clock_->ns = static_cast<int64_t>(200 * 1e9);
  Frames(1);
  pm->IsWillShowInterstitial = true;
  pm->StartSequence(pm->NewDeel(false));
  Wait(1);
  EXPECT_FALSE(pm->IsWillShowInterstitial);
  Settle();
  pm->StartSequence(pm->QuitCroutine());
  RunUntil([&] { return engine->quitRequested; }, 200);
  EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
