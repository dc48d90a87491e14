// The end of a game on a board scene: the result screen's figures and "New" marks, the continue by
// coins with its counters and statistics, the rate question, the back key, damaged statistics, and
// coins with the daily bonus.
#include <fstream>

#include "rules/daily_bonus.h"
#include "rules/deal_code.h"
#include "services/service_ids.h"
#include "support/board_fixture.h"
#include "ui/result_view.h"
#include "ui/ripple.h"

namespace {

using Define::SoundEffect;

class ResultFixture : public PlayFixture {
 protected:
  eng::GameObject* Screen() { return engine->scene().Find("ResultCanvas(Clone)"); }
  eng::GameObject* At(const std::string& path) {
    return eng::FindChild(Screen(), "ResultBackground/" + path);
  }
  bool IsNew(const char* row) { return At(std::string(row) + "/New")->activeSelf(); }
  std::string TextOf(const std::string& path) { return At(path)->GetComponent<eng::Text>()->text; }
  eng::Button* ContinueButton(const char* name) {
    return At(std::string("ResultBottomBar/Continue/") + name)->GetComponent<eng::Button>();
  }
  void EndGame() {
    pm->End();
    RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; }, 4000);
    Settle();
  }
  std::shared_ptr<ScoreState> Stats() {
    std::shared_ptr<ScoreState> s;
    SaveManager::Load(s, Define::SaveDiv::Score);
    return s;
  }
  std::shared_ptr<SettingState> SettingsOnDisk() {
    std::shared_ptr<SettingState> s;
    SaveManager::Load(s, Define::SaveDiv::Setting);
    return s;
  }
  void SaveStats(const ScoreState& s) { SaveManager::Save(s, Define::SaveDiv::Score); }
  int Events(const std::string& name) {
    return static_cast<int>(std::count(Analytics::Events().begin(), Analytics::Events().end(), name));
  }
};

TEST_F(ResultFixture, TheResultButtonsRippleOnTheirOwnPlatesAtThePointerHeldAtATenth) {
  Arrange();
  EndGame();
  for (const char* b : {"ContinueButton", "ContinueCoinButton"}) ContinueButton(b)->interactable = true;
  const eng::Vec2 far{5, static_cast<float>(engine->screenHeight()) / 2};
  for (const char* path :
       {"ResultBottomBar/Continue/ContinueButton", "ResultBottomBar/Continue/ContinueCoinButton",
        "ResultBottomBar/ResultNewGameButton", "ResultBottomBar/ShareButton"}) {
    SCOPED_TRACE(path);
    eng::GameObject* plate = eng::FindChild(At(path), "ButtonWaku");
    ASSERT_TRUE(plate && plate->GetComponent<UIRipple>());
    const eng::Vec2 p = plate->transform.position().xy() + eng::Vec2{14, -6};
    engine->InjectTouch(0, eng::TouchPhase::Began, p);
    Frames(1);
    auto* held = eng::FindChild(plate, "Ripple");
    ASSERT_TRUE(held);
    auto* r = held->GetComponent<Ripple>();
    EXPECT_TRUE(r->IsKeep);
    EXPECT_FLOAT_EQ(r->KeepMaxSizeMag, 0.1f);
    EXPECT_NEAR(held->transform.position().x, p.x, 0.5f);
    EXPECT_NEAR(held->transform.position().y, p.y, 0.5f);
    engine->InjectTouch(0, eng::TouchPhase::Moved, far);
    Frames(1);
    engine->InjectTouch(0, eng::TouchPhase::Ended, far);
    Frames(1);
    EXPECT_FALSE(r->IsKeep);
    EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Result) << "slid off: nothing ran";
  }
}

TEST_F(ResultFixture, TheFirstGameMarksEveryFigureNewAndPlaysNewAfterTheSlidesStart) {
  Arrange();
  BoardRig::Of(*pm).Score = 120;
  BoardRig::Of(*pm).MaxComboCount = 3;
  pm->Pyramids = 1;
  pm->End();
  RunUntil([&] { return Screen() && IsNew("Score"); }, 4000);
  double slidesStart = Now();
  EXPECT_TRUE(IsNew("Combos"));
  EXPECT_TRUE(IsNew("Pyramids"));
  EXPECT_EQ(Played(SoundEffect::New), 0);
  RunUntil([&] { return Played(SoundEffect::New) > 0; });
  EXPECT_NEAR(Now() - slidesStart, 0.2, 0.03);
  Settle();
  EXPECT_EQ(TextOf("Score/Text"), "120");
  EXPECT_EQ(TextOf("Score/TopText"), "BEST 0");
  EXPECT_EQ(TextOf("Combos/Text"), "3");
  EXPECT_EQ(TextOf("Pyramids/Text"), "1");
  EXPECT_EQ(Events("ShowResult"), 1);
  auto s = Stats();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GameCount, 1);
  EXPECT_EQ(s->Total->Score, 120);
  // No coins and no video: neither continue can be pressed.
  EXPECT_FALSE(ContinueButton("ContinueButton")->interactable);
  EXPECT_FALSE(ContinueButton("ContinueCoinButton")->interactable);
}

TEST_F(ResultFixture, TheFootNamesThePyramidsDealCodeAndNothingWhenItIsUnknown) {
  for (std::optional<uint64_t> seed : {std::optional<uint64_t>(0x1F2E3D4), std::optional<uint64_t>()}) {
    SCOPED_TRACE(seed ? rules::EncodeDealCode(*seed) : "none");
    Arrange();
    pm->DealSeed = seed;
    EndGame();
    EXPECT_EQ(TextOf("DealCodeText"), seed ? "DEAL " + rules::EncodeDealCode(*seed) : "");
    engine->scene().Destroy(Screen());
    Frames(2);
    UIController::SetSceneDiv(Define::UIScene::Board);
  }
}

TEST_F(ResultFixture, AFigureEqualToTheBestIsNotNew) {
  ScoreState before(true);
  before.AddGameScore([] {
    GameScore g("old");
    g.Score = 120;
    g.MaxCombos = 1;
    g.Pyramids = 5;
    return g;
  }());
  SaveStats(before);
  Arrange();
  BoardRig::Of(*pm).Score = 120;
  BoardRig::Of(*pm).MaxComboCount = 3;
  pm->Pyramids = 1;
  EndGame();
  EXPECT_FALSE(IsNew("Score"));
  EXPECT_TRUE(IsNew("Combos"));
  EXPECT_FALSE(IsNew("Pyramids"));
  EXPECT_EQ(TextOf("Score/TopText"), "BEST 120");
  EXPECT_EQ(TextOf("Pyramids/TopText"), "BEST 5");
  EXPECT_EQ(Stats()->GameCount, 2);
}

// Ended with 20 draws, 3 undos and combos of 2 and 3 in its last deal, continued, then 10 more draws:
// the second ending counts 30 / 3 / 5, not the last deal twice.
TEST_F(ResultFixture, ACoinContinueSpendsTheCoinsAtOnceAndTheSecondEndingCountsEachDealOnce) {
  Arrange();
  pm->Coin = 9;
  BoardRig::Of(*pm).Score = 400;
  pm->Pyramids = 2;
  BoardRig::Of(*pm).DrawCountDeal = 20;
  BoardRig::Of(*pm).UndoCountDeal = 3;
  BoardRig::Of(*pm).ComboCountsDeal = {2, 3};
  EndGame();
  EXPECT_FALSE(ContinueButton("ContinueCoinButton")->interactable);  // 9 coins cannot pay
  pm->CoinContinueTrigger();
  EXPECT_EQ(pm->Continues, 0);
  // With 10 the button takes the press.
  pm->Coin = 10;
  ContinueButton("ContinueCoinButton")->interactable = true;
  std::string guid = pm->ScoreGUID;
  Press("ContinueCoinButton");
  EXPECT_EQ(pm->Coin, 0);
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  auto onDisk = SettingsOnDisk();
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->Coin, 0);  // spent on disk before the new deal
  RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Board; }, 4000);
  Settle();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(pm->Continues, 1);
  EXPECT_EQ(pm->Board().Score, 400);
  EXPECT_EQ(pm->Pyramids, 2);
  EXPECT_EQ(pm->ScoreGUID, guid);
  EXPECT_EQ(pm->Board().DeelRefresh, 2);
  EXPECT_EQ(pm->deelRefreshText->text, "2 / 2");
  for (auto& [id, lc] : pm->Board().LayoutCards) EXPECT_FALSE(lc.IsRemoved) << id;
  EXPECT_EQ(Events("ContinueWithCoin"), 1);
  EXPECT_TRUE(Earned(ServiceIds::achievement_first_continue));
  std::shared_ptr<SaveData> state;
  SaveManager::Load(state, Define::SaveDiv::State);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->IsPlaying);
  EXPECT_EQ(state->Continues, 1);

  BoardRig::Of(*pm).DrawCountDeal = 10;
  BoardRig::Of(*pm).Score = 500;
  EndGame();
  auto s = Stats();
  EXPECT_EQ(s->GameCount, 1);
  EXPECT_EQ(s->Last->DrawCount, 30);
  EXPECT_EQ(s->Last->Undos, 3);
  EXPECT_EQ(s->Last->Combos, 5);
  EXPECT_EQ(s->Total->DrawCount, 30);
  EXPECT_EQ(s->Total->Score, 500);
  EXPECT_EQ(s->Total->Continues, 1);
  ASSERT_EQ(s->ScoreTops.size(), 1u);
  EXPECT_EQ(s->ScoreTops[0].Score, 500);
  // Continued once: both buttons off and the continue texts faded.
  EXPECT_FALSE(ContinueButton("ContinueButton")->interactable);
  EXPECT_FALSE(ContinueButton("ContinueCoinButton")->interactable);
  eng::Color faded = At("ResultBottomBar/Continue/Text")->GetComponent<eng::Text>()->color;
  EXPECT_FLOAT_EQ(faded.a, 0.35f);
  for (const char* sub : {"ContinueSubText", "ContinueCoinSubText"})
    EXPECT_EQ(At(std::string("ResultBottomBar/Continue/") + sub)->GetComponent<eng::Text>()->color, faded);
}

TEST_F(ResultFixture, EveryFifteenthGameAsksToRateUntilThePlayerAgrees) {
  ScoreState s(true);
  s.GameCount = 14;
  SaveStats(s);
  Arrange();
  EndGame();
  ASSERT_FALSE(dialog.shown.empty());
  EXPECT_EQ(dialog.shown.back(),
            "Thank you for playing.\nIf you don't mind, would you please rate this app?");
  dialog.Answer(true);
  EXPECT_TRUE(menu->OnMemorySettingState->IsReviewOK);
  EXPECT_TRUE(SettingsOnDisk()->IsReviewOK);
  // The 30th game: already agreed, no question.
  s.GameCount = 29;
  SaveStats(s);
  size_t asked = dialog.shown.size();
  Press("ResultNewGameButton");
  RunUntil(
      [&] {
        return UIController::GetSceneDiv() == Define::UIScene::Board && PyramidManager::MovingCount() == 0;
      },
      4000);
  EndGame();
  EXPECT_EQ(Stats()->GameCount, 30);
  EXPECT_EQ(dialog.shown.size(), asked);
}

TEST_F(ResultFixture, TheBackKeyOnTheResultAsksToQuitAndNoStaysThere) {
  Arrange();
  EndGame();
  engine->Frame();
  engine->InjectBackKey();
  Frames(1);
  ASSERT_FALSE(dialog.shown.empty());
  EXPECT_EQ(dialog.shown.back(), "Quit game?");
  dialog.Answer(false);
  Frames(2);
  EXPECT_NE(Screen(), nullptr);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Result);
  EXPECT_FALSE(engine->quitRequested);
}

TEST_F(ResultFixture, DamagedStatisticsFallBackToTheSecondCopyThenToAFreshRecord) {
  ScoreState s(true);
  s.GameCount = 3;
  SaveStats(s);
  std::ofstream(SaveManager::FileFullPath(Define::SaveDiv::Score), std::ios::binary | std::ios::trunc)
      << "garbage!";
  Arrange();
  EndGame();
  EXPECT_EQ(Stats()->GameCount, 4);
  EXPECT_EQ(Events("SvLoadException"), 1);
  Analytics::Clear();
  for (auto p : {SaveManager::FileFullPath(Define::SaveDiv::Score),
                 SaveManager::FileSubFullPath(Define::SaveDiv::Score)})
    std::ofstream(p, std::ios::binary | std::ios::trunc) << "\x01\x02\x03";
  Press("ResultNewGameButton");
  RunUntil(
      [&] {
        return UIController::GetSceneDiv() == Define::UIScene::Board && PyramidManager::MovingCount() == 0;
      },
      4000);
  EndGame();
  EXPECT_EQ(Events("SvLoadException"), 2);
  EXPECT_EQ(Stats()->GameCount, 1);
}

class CoinFixture : public PlayFixture {
 protected:
  rules::LocalTime now{2025, 3, 1, 9, 0, 0};
  void SetUp() override {
    PlayFixture::SetUp();
    pm->LocalNow = [this] { return now; };
  }
  eng::GameObject* Part(const char* name) { return eng::FindChild(pm->CoinButton.Get(), name); }
  eng::Color Waku() { return Part("ButtonWaku")->GetComponent<eng::Image>()->color; }
  UIRipple* Ripples(eng::ObjectRef button) {
    return button->transform.Find("ButtonWaku")->gameObject()->GetComponent<UIRipple>();
  }
};

TEST_F(CoinFixture, TheDailyBonusPaysOnceADaySavedAtOnce) {
  ASSERT_NE(pm->CoinButton, nullptr);
  // A settings record without a readable time: the bonus is there.
  menu->OnMemorySettingState->DailyBounusGetTime = "not a time";
  pm->CheckDailyBounus();
  EXPECT_TRUE(pm->IsCanGetDailyBounus);
  EXPECT_EQ(Waku(), (eng::Color{229 / 255.0f, 57 / 255.0f, 53 / 255.0f, 1}));
  ASSERT_TRUE(Ripples(pm->CoinButton));
  EXPECT_EQ(Ripples(pm->CoinButton)->StartColor, (eng::Color{198 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}));
  EXPECT_EQ(Ripples(pm->CoinButton)->EndColor, (eng::Color{229 / 255.0f, 57 / 255.0f, 53 / 255.0f, 1}));
  EXPECT_FALSE(Part("ButtonIcon1")->activeSelf());
  EXPECT_TRUE(Part("ButtonIcon2")->activeSelf());
  pm->GetCoin();
  EXPECT_EQ(pm->Coin, 15);
  std::shared_ptr<SettingState> onDisk;
  SaveManager::Load(onDisk, Define::SaveDiv::Setting);
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->Coin, 15);
  EXPECT_EQ(onDisk->DailyBounusGetTime, "20250301090000");
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::None);
  Settle();
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
  EXPECT_EQ(std::count(Analytics::Events().begin(), Analytics::Events().end(), "GetCoinDailyBonus"), 1);
  EXPECT_EQ(Waku(),
            pm->DrawButton->transform.Find("ButtonWaku")->gameObject()->GetComponent<eng::Image>()->color);
  EXPECT_EQ(Ripples(pm->CoinButton)->StartColor, Ripples(pm->DrawButton)->StartColor);
  EXPECT_EQ(Ripples(pm->CoinButton)->EndColor, Ripples(pm->DrawButton)->EndColor);
  EXPECT_TRUE(Part("ButtonIcon1")->activeSelf());
  EXPECT_FALSE(Part("ButtonIcon2")->activeSelf());
  EXPECT_FALSE(pm->CoinButton->GetComponent<eng::Button>()->interactable);  // nothing left to offer
  struct Case {
    long long after;
    bool due;
  } cases[] = {{23 * 3600 + 59 * 60, false}, {24 * 3600, true}, {-3600, false}};
  const rules::LocalTime taken = now;
  for (auto c : cases) {
    now = rules::AddSeconds(taken, c.after);
    pm->CheckDailyBounus();
    EXPECT_EQ(pm->IsCanGetDailyBounus, c.due) << c.after;
  }
  // Not due: the coin button offers a video, and without one nothing is granted.
  pm->CheckDailyBounus();
  pm->GetCoin();
  ASSERT_FALSE(dialog.shown.empty());
  EXPECT_EQ(dialog.shown.back(), "Watch a video and earn coins?");
  Frames(60);  // past the dialog guard
  dialog.Answer(true);
  Settle();
  EXPECT_EQ(pm->Coin, 15);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
}

// The coin button's watch sleeps until the bonus comes back, 24 hours after it was taken: a board that
// runs no frame until then shows it in the first frame after, and not in one a second before.
TEST_F(CoinFixture, TheBonusComesBackAtItsMomentAfterTheBoardSlept) {
  ASSERT_NE(pm->CoinButton, nullptr);
  menu->OnMemorySettingState->DailyBounusGetTime =
      rules::FormatBonusTime(rules::AddSeconds(now, -86400 + 30));
  pm->CheckDailyBounus();
  ASSERT_FALSE(pm->IsCanGetDailyBounus);
  const int64_t t0 = clock_->ns;
  pm->StartSequence(pm->CoinButtonCheckCroutine());
  Settle();
  auto* button = pm->CoinButton->GetComponent<eng::Button>();
  EXPECT_FALSE(button->interactable) << "nothing to offer yet";
  const rules::LocalTime start = now;
  struct Step {
    int64_t sleptMs;  // from the watch's start, with no frame in between
    bool shown;
  } steps[] = {{29000, false}, {30100, true}};
  for (const Step& st : steps) {
    clock_->ns = t0 + st.sleptMs * 1000000 - clock_->step;  // the frame's own step comes on top
    now = rules::AddSeconds(start, st.sleptMs / 1000);
    Frames(1);
    EXPECT_EQ(pm->IsCanGetDailyBounus, st.shown) << st.sleptMs << " ms";
    EXPECT_EQ(button->interactable, st.shown) << st.sleptMs << " ms";
  }
}

TEST_F(CoinFixture, TheCoinCounterNeverShowsANegativeValue) {
  for (auto [give, want] : {std::pair{-5, 0}, {0, 0}, {42, 42}, {INT_MIN, 0}}) {
    pm->SetCoin(give, true);
    EXPECT_EQ(pm->Coin, want);
    EXPECT_EQ(pm->coinText->text, std::to_string(want));
  }
  pm->SetCoin(-1, false);
  EXPECT_EQ(pm->coinText->text, "0");
}

}  // namespace
