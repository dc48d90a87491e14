// The end of a game: closing its counters, the statistics, the result screen with its "New" marks, the
// continue (coins or a video), a new game from the result screen and the rate-this-app question.
#include <memory>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/motion.h"
#include "persistence/save_manager.h"
#include "rules/board_rules.h"
#include "rules/daily_deal.h"
#include "rules/deal_code.h"
#include "savefmt/daily_file.h"
#include "scoring/result_flow.h"
#include "scoring/social_data.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/service_ids.h"
#include "services/social_wrap.h"
#include "ui/captions.h"
#include "ui/menu_manager.h"
#include "ui/result_view.h"
#include "ui/ui_controller.h"

using eng::Sequence;
using eng::Vec3;

namespace {

constexpr const char* kResultName = "ResultCanvas(Clone)";
constexpr float kFadedAlpha = 0.35f;  // the continue texts once the game was continued
constexpr const char* kRows[] = {"Score", "Combos", "Pyramids"};

eng::GameObject* ResultScreen() { return eng::CurrentScene().Find(kResultName); }

eng::GameObject* Background(eng::GameObject* screen) {
  return screen ? eng::FindChild(screen, "ResultBackground") : nullptr;
}

eng::Button* ContinueButtonAt(const char* name) {
  std::string path = std::string("ResultBackground/ResultBottomBar/Continue/") + name;
  return ui::ButtonAt(ResultScreen(), path.c_str());
}

void SetUsable(const char* name, bool usable) {
  if (auto* b = ContinueButtonAt(name)) b->interactable = usable;
}

eng::Text* TaggedText(eng::GameObject* screen, const char* tag) {
  if (!screen) return nullptr;
  for (auto* go : eng::CurrentScene().FindGameObjectsWithTag(tag)) {
    for (auto* t = &go->transform; t; t = t->parent())
      if (t->gameObject() == screen) return go->GetComponent<eng::Text>();
  }
  return nullptr;
}

}  // namespace

ResultFlow& ResultFlow::Attach(PyramidManager& pm) {
  auto flow = std::make_shared<ResultFlow>(pm);
  ResultFlow& f = *flow;
  f.Connect(pm.events.result);
  pm.AdoptPart(std::move(flow));
  return f;
}

void ResultFlow::Connect(ResultEvents& e) {
  e.gameOver.Set([this] { return GameOver(); });
  e.showResult.Set([this] { return ShowResult(); });
  e.hideResult.Set([this] { return HideResult(); });
  e.playNewRecordSound.Set([this] { return PlayNewRecordSound(); });
  e.resultNewGame.Set([this] { return ResultNewGame(); });
  e.share.Set([this] { return Share(); });
  e.continueGame.Set([this](bool isUseCoin) { return Continue(isUseCoin); });
  e.continueTrigger.Set([this] { ContinueTrigger(); });
  e.coinContinueTrigger.Set([this] { CoinContinueTrigger(); });
  e.resultNewGameTrigger.Set([this] { ResultNewGameTrigger(); });
  e.showReviewDialog.Set([this] { ShowReviewDialog(); });
  e.shareTrigger.Set([this] { ShareTrigger(); });
  e.socialData.Set([](ScoreState save, GameScore myScore) {
    return scoring::SetSocialData(std::move(save), std::move(myScore));
  });
  coins_.Connect(e);
}

Sequence ResultFlow::GameOver() {
  PyramidManager& pm = pm_;
  eng::CountGuard moving(PyramidManager::MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  pm.IsCanStart = false;
  // The deal's counters go into the game's once; cleared, a continue's next deal cannot add them again.
  pm.CloseDealCounters();
  pm.StopBGM();
  co_await ShowResult();
  UIController::SetSceneDiv(Define::UIScene::Result);
  pm.StartSequence(pm.SwitchEndButtonMove(false));
}

Sequence ResultFlow::ShowResult() {
  if (ResultScreen()) co_return;
  PyramidManager& pm = pm_;
  Analytics::LogEvent("ShowResult");
  GameScore game(pm.ScoreGUID);
  game.Continues = pm.Continues;
  game.Score = pm.Board().Score;
  game.MaxCombos = pm.Board().MaxComboCount;
  game.Pyramids = pm.Pyramids;
  game.Undos = pm.UndoCount;
  game.Hints = pm.HintCount;
  game.Combos = pm.ComboCountGame;
  game.DrawCount = pm.DrawCount;

  std::shared_ptr<ScoreState> stats;
  SaveManager::Load(stats, Define::SaveDiv::Score);
  if (!stats) stats = std::make_shared<ScoreState>(false);
  const int bests[] = {stats->BestScore(), stats->BestMaxCombos(), stats->BestPyramids()};
  const int values[] = {pm.Board().Score, pm.Board().MaxComboCount, pm.Pyramids};
  bool isNew[3], anyNew = false;
  for (int i = 0; i < 3; ++i) anyNew |= (isNew[i] = bests[i] < values[i]);

  stats->AddGameScore(game);
  pm.RecordDailyGame(pm.Board().Score);
  SaveManager::Save(*stats, Define::SaveDiv::Score);
  pm.StartSequence(scoring::SetSocialData(*stats, game));
  // The finished game is written now, with the statistics: a start after this never plays it again.
  if (pm.OnMemorySaveData) {
    pm.OnMemorySaveData->IsPlaying = false;
    pm.SaveFlush("gameover");
    pm.FlushPendingSave();
  }
  co_await eng::EndOfFrame();

  eng::GameObject* screen = eng::CurrentScene().Instantiate(pm.ResultCanvas, nullptr);
  if (!screen) co_return;
  eng::ObjectRef screenRef(screen);
  eng::Engine::Current()->LayoutCanvases();
  eng::GameObject* bg = Background(screen);
  for (int i = 0; i < 3; ++i) ui::SetResultRow(bg, kRows[i], values[i], bests[i]);
  if (pm.DealSeed)
    ui::Localize(eng::FindChild(bg, "DealCodeText"), "C_DEAL_CODE", true,
                 {rules::EncodeDealCode(*pm.DealSeed)});
  else
    ui::SetTextAt(bg, "DealCodeText", "");
  if (auto date = rules::ParseDailyDate(pm.DailyDate)) {
    const rules::DailyShown d = rules::ShowDaily(DailyFile::Load(SaveManager::FilePath()).records, *date);
    ui::Localize(eng::FindChild(bg, "ResultBottomBar/DailyText"), "C_DAILY_RESULT", false,
                 {pm.DailyDate, std::to_string(d.best), std::to_string(d.streak), std::to_string(d.days)});
  } else {
    ui::SetTextAt(bg, "ResultBottomBar/DailyText", "");
  }
  if (auto* t = TaggedText(screen, "ResultCoinText")) t->text = std::to_string(pm.Coin);
  if (auto* t = TaggedText(screen, "ResultCoinNumText"))
    t->text = std::to_string(PyramidManager::GetContinueNeedCoin(pm.Board().Score));
  if (pm.uIController) {
    const std::string bar = "ResultBackground/ResultBottomBar/";
    auto bind = [&](const std::string& path, Define::GUIAction div, std::function<void()> click) {
      if (auto* t = screen->transform.Find(path))
        pm.uIController->BindButton(t->gameObject(), div, Define::UIScene::Result, std::move(click),
                                    {nullptr, false, UIController::kSmallKeepMag});
    };
    bind(bar + "Continue/ContinueButton", Define::GUIAction::Continue, [this] { ContinueTrigger(); });
    bind(bar + "Continue/ContinueCoinButton", Define::GUIAction::CoinContinue,
         [this] { CoinContinueTrigger(); });
    bind(bar + "ResultNewGameButton", Define::GUIAction::NewGame, [this] { ResultNewGameTrigger(); });
    bind(bar + "ShareButton", Define::GUIAction::Share, [this] { ShareTrigger(); });
  }

  bool buttonsChanged = false;
  if (pm.Continues < 1) {
    if (!pm.CheckCanCoinContinue(pm.Board().Score)) {
      SetUsable("ContinueCoinButton", false);
      buttonsChanged = true;
    }
  } else {
    SetUsable("ContinueButton", false);
    SetUsable("ContinueCoinButton", false);
    eng::GameObject* cont = eng::FindChild(bg, "ResultBottomBar/Continue");
    if (auto* t = ui::TextAt(cont, "Text")) {
      t->color.a = kFadedAlpha;
      for (const char* sub : {"ContinueSubText", "ContinueCoinSubText"})
        if (auto* st = ui::TextAt(cont, sub)) st->color = t->color;
    }
    buttonsChanged = true;
  }
  if (auto* b = ContinueButtonAt("ContinueButton"); b && b->interactable && !AdManager::IsRewardVideoLoaded())
    b->interactable = false;

  // The panel comes down from above the screen.
  if (bg) {
    Vec3 rest = bg->transform.position();
    bg->transform.SetPosition({rest.x, rest.y + 2.01f * rest.y, rest.z});
    co_await eng::EndOfFrame();
    if (!screenRef) co_return;
    co_await pm.MoveObject(bg, rest, Timing::kResultSlide, 0, true, false, 0, nullptr);
  }
  if (!screenRef) co_return;

  pm.PlayBGM(Define::BGM::Result);
  if (anyNew) co_await eng::Seconds(Timing::kBeforeNewMarks);
  if (buttonsChanged) co_await eng::Seconds(Timing::kButtonsChangedHold);
  if (!screenRef) co_return;
  std::vector<eng::SequenceHandle> slides;
  for (int i = 0; i < 3; ++i) {
    if (!isNew[i]) continue;
    eng::GameObject* mark = eng::FindChild(bg, (std::string(kRows[i]) + "/New").c_str());
    if (!mark) continue;
    mark->SetActive(true);
    Vec3 at = mark->transform.position();
    mark->transform.SetPosition({at.x + 2.5f * at.x, at.y, at.z});
    slides.push_back(
        pm.StartSequence(pm.MoveObject(mark, at, Timing::kResultSlide, 0, true, false, 0, nullptr)));
  }
  if (anyNew) pm.StartSequence(PlayNewRecordSound());
  for (auto& h : slides) co_await h;

  const bool agreed = pm.SettingsLoaded() && pm.menuManager->OnMemorySettingState->IsReviewOK;
  if (pm.Continues == 0 && !agreed && stats->GameCount % 15 == 0) {
    co_await eng::Seconds(Timing::kBeforeReview);
    ShowReviewDialog();
  }
}

Sequence ResultFlow::PlayNewRecordSound() {
  co_await eng::Seconds(Timing::kNewRecordSound);
  pm_.PlaySoundEffect(Define::SoundEffect::New);
}

Sequence ResultFlow::HideResult() {
  eng::GameObject* screen = ResultScreen();
  if (!screen) co_return;
  eng::ObjectRef ref(screen);
  if (eng::GameObject* bg = Background(screen)) {
    Vec3 p = bg->transform.position();
    co_await pm_.MoveObject(bg, {p.x, p.y + 2.01f * p.y, p.z}, Timing::kResultSlide, 0, true, false, 0,
                            nullptr);
  }
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}

void ResultFlow::ShowReviewDialog() {
  pm_.ShowTwoChoiceDialog("Q_005", [this] {
    if (!pm_.SettingsLoaded()) return;
    pm_.menuManager->OnMemorySettingState->IsReviewOK = true;
    coins_.SaveSettings();
    pm_.menuManager->Review();
  });
}

void ResultFlow::ContinueTrigger() {
  if (PyramidManager::IsMoving()) return;
  pm_.StartSequence(Continue(false));
}

void ResultFlow::CoinContinueTrigger() {
  if (PyramidManager::IsMoving() || !pm_.CheckCanCoinContinue(pm_.Board().Score)) return;
  pm_.StartSequence(Continue(true));
}

void ResultFlow::ContinueGranted(bool isUseCoin) {
  PyramidManager& pm = pm_;
  pm.Continues = 1;
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_first_continue);
  pm.GrantContinue();
  if (pm.deelRefreshText)
    pm.deelRefreshText->text = PyramidManager::FormatCount(Define::MaxDeelRefresh, Define::MaxDeelRefresh);
  // The record on disk becomes the continued game's next pyramid, as a cleared pyramid's does; the deal
  // that follows lays out this one. The game first, then the coins: a cut between the two never leaves
  // the coins spent on an ended game.
  pm.ScheduleNextDeal();
  if (pm.OnMemorySaveData) pm.OnMemorySaveData->IsPlaying = true;
  pm.SaveMove("continue");
  pm.FlushPendingSave();
  if (isUseCoin) coins_.SaveCoin();
}

Sequence ResultFlow::Continue(bool isUseCoin) {
  PyramidManager& pm = pm_;
  eng::CountGuard moving(PyramidManager::MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  SetUsable("ContinueButton", false);
  SetUsable("ContinueCoinButton", false);
  bool watched = false;
  if (isUseCoin) {
    coins_.SetCoin(pm.Coin - PyramidManager::kContinueCoins, false);
    ContinueGranted(true);
    pm.PlaySoundEffect(Define::SoundEffect::UseCoin);
    co_await pm.TextSetAnimate(TaggedText(ResultScreen(), "ResultCoinText"), std::to_string(pm.Coin));
  } else if (AdManager::ShowRewardVideo()) {
    Analytics::LogEvent("ShowRewardVideoStart_C");
    for (;;) {
      if (AdManager::IsRewardVideoFinish()) {
        Analytics::LogEvent("ShowRewardVideoComplete_C");
        watched = true;
        ContinueGranted(false);
        co_await eng::Seconds(Timing::kAfterVideo);
        pm.PlaySoundEffect(Define::SoundEffect::UseCoin);
        break;
      }
      if (AdManager::IsRewardVideoPending()) {
        co_await eng::Seconds(Timing::kVideoPoll);
        continue;
      }
      // Closed before the reward: the game stays ended, the result screen takes input again.
      Analytics::LogEvent("ShowRewardVideoClose_C");
      if (pm.CheckCanCoinContinue(pm.Board().Score)) SetUsable("ContinueCoinButton", true);
      UIController::SetSceneDiv(Define::UIScene::Result);
      moving.Release();
      while (ResultScreen()) {
        if (AdManager::IsRewardVideoLoaded()) {
          SetUsable("ContinueButton", true);
          co_return;
        }
        co_await eng::Seconds(Timing::kVideoPoll);
      }
      co_return;
    }
  }
  if (!isUseCoin && !watched) ContinueGranted(false);  // no video could be shown: the continue is given
  co_await HideResult();
  pm.StopBGM();
  pm.IsSaveStart = false;
  pm.IsCanStart = true;
  co_await pm.NewDeel(false);
  Analytics::LogEvent(std::string("ContinueWith") + (isUseCoin ? "Coin" : "Ad"));
  UIController::SetSceneDiv(Define::UIScene::Board);
}

void ResultFlow::ResultNewGameTrigger() {
  if (PyramidManager::IsMoving()) return;
  pm_.StopBGM();
  pm_.StartSequence(ResultNewGame());
}

Sequence ResultFlow::ResultNewGame() {
  PyramidManager& pm = pm_;
  eng::CountGuard moving(PyramidManager::MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  pm.IsWillShowInterstitial = true;
  pm.ResetGameData();
  pm.ResetDeelData();
  co_await HideResult();
  pm.IsSaveStart = false;
  pm.IsCanStart = true;
  co_await pm.GameStart(false);
  Analytics::LogEvent("ResultNewGame");
  UIController::SetSceneDiv(Define::UIScene::Board);
}
