// The end of a game: closing its counters, the statistics, the result screen with its "New" marks, the
// continue (coins or a video), a new game from the result screen and the rate-this-app question.
#include <numeric>

#include "common/saturate.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/motion.h"
#include "persistence/save_manager.h"
#include "rules/deal_code.h"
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

int PyramidManager::GetContinueNeedCoin(int /*score*/) { return kContinueCoins; }

bool PyramidManager::CheckCanCoinContinue(int /*score*/) const { return Coin > kContinueCoins - 1; }

Sequence PyramidManager::GameOver() {
  eng::CountGuard moving(MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  IsCanStart = false;
  // The deal's counters go into the game's once; cleared, a continue's next deal cannot add them again.
  SatAddTo(UndoCount, UndoCountDeal);
  SatAddTo(DrawCount, DrawCountDeal);
  SatAddTo(ComboCountGame, std::accumulate(ComboCountsDeal.begin(), ComboCountsDeal.end(), 0LL));
  UndoCountDeal = 0;
  DrawCountDeal = 0;
  ComboCountsDeal.clear();
  StopBGM();
  co_await ShowResult();
  UIController::SetSceneDiv(Define::UIScene::Result);
  StartSequence(SwitchEndButtonMove(false));
}

Sequence PyramidManager::ShowResult() {
  if (ResultScreen()) co_return;
  Analytics::LogEvent("ShowResult");
  GameScore game(ScoreGUID);
  game.Continues = Continues;
  game.Score = Score;
  game.MaxCombos = MaxComboCount;
  game.Pyramids = Pyramids;
  game.Undos = UndoCount;
  game.Hints = HintCount;
  game.Combos = ComboCountGame;
  game.DrawCount = DrawCount;

  std::shared_ptr<ScoreState> stats;
  SaveManager::Load(stats, Define::SaveDiv::Score);
  if (!stats) stats = std::make_shared<ScoreState>(false);
  const int bests[] = {stats->BestScore(), stats->BestMaxCombos(), stats->BestPyramids()};
  const int values[] = {Score, MaxComboCount, Pyramids};
  bool isNew[3], anyNew = false;
  for (int i = 0; i < 3; ++i) anyNew |= (isNew[i] = bests[i] < values[i]);

  stats->AddGameScore(game);
  SaveManager::Save(*stats, Define::SaveDiv::Score);
  StartSequence(SetSocialData(*stats, game));
  // The finished game is written now, with the statistics: a start after this never plays it again.
  if (OnMemorySaveData) {
    OnMemorySaveData->IsPlaying = false;
    SaveFlush("gameover");
    FlushPendingSave();
  }
  co_await eng::EndOfFrame();

  eng::GameObject* screen = eng::CurrentScene().Instantiate(ResultCanvas, nullptr);
  if (!screen) co_return;
  eng::ObjectRef screenRef(screen);
  eng::Engine::Current()->LayoutCanvases();
  eng::GameObject* bg = Background(screen);
  for (int i = 0; i < 3; ++i) ui::SetResultRow(bg, kRows[i], values[i], bests[i]);
  if (DealSeed)
    ui::Localize(eng::FindChild(bg, "DealCodeText"), "C_DEAL_CODE", true, {rules::EncodeDealCode(*DealSeed)});
  else
    ui::SetTextAt(bg, "DealCodeText", "");
  if (auto* t = TaggedText(screen, "ResultCoinText")) t->text = std::to_string(Coin);
  if (auto* t = TaggedText(screen, "ResultCoinNumText")) t->text = std::to_string(GetContinueNeedCoin(Score));
  if (uIController) {
    const std::string bar = "ResultBackground/ResultBottomBar/";
    auto bind = [&](const std::string& path, Define::GUIAction div, std::function<void()> click) {
      if (auto* t = screen->transform.Find(path))
        uIController->BindButton(t->gameObject(), div, Define::UIScene::Result, std::move(click));
    };
    bind(bar + "Continue/ContinueButton", Define::GUIAction::Continue, [this] { ContinueTrigger(); });
    bind(bar + "Continue/ContinueCoinButton", Define::GUIAction::CoinContinue,
         [this] { CoinContinueTrigger(); });
    bind(bar + "ResultNewGameButton", Define::GUIAction::NewGame, [this] { ResultNewGameTrigger(); });
    bind(bar + "ShareButton", Define::GUIAction::Share, [this] { ShareTrigger(); });
  }

  bool buttonsChanged = false;
  if (Continues < 1) {
    if (!CheckCanCoinContinue(Score)) {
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
    co_await MoveObject(bg, rest, Timing::kResultSlide, 0, true, false, 0, nullptr);
  }
  if (!screenRef) co_return;

  PlayBGM(Define::BGM::Result);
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
    slides.push_back(StartSequence(MoveObject(mark, at, Timing::kResultSlide, 0, true, false, 0, nullptr)));
  }
  if (anyNew) StartSequence(PlayNewRecordSound());
  for (auto& h : slides) co_await h;

  const bool agreed = SettingsLoaded() && menuManager->OnMemorySettingState->IsReviewOK;
  if (Continues == 0 && !agreed && stats->GameCount % 15 == 0) {
    co_await eng::Seconds(Timing::kBeforeReview);
    ShowReviewDialog();
  }
}

Sequence PyramidManager::PlayNewRecordSound() {
  co_await eng::Seconds(Timing::kNewRecordSound);
  PlaySoundEffect(Define::SoundEffect::New);
}

Sequence PyramidManager::HideResult() {
  eng::GameObject* screen = ResultScreen();
  if (!screen) co_return;
  eng::ObjectRef ref(screen);
  if (eng::GameObject* bg = Background(screen)) {
    Vec3 p = bg->transform.position();
    co_await MoveObject(bg, {p.x, p.y + 2.01f * p.y, p.z}, Timing::kResultSlide, 0, true, false, 0, nullptr);
  }
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}

void PyramidManager::ShowReviewDialog() {
  ShowTwoChoiceDialog("Q_005", [this] {
    if (!SettingsLoaded()) return;
    menuManager->OnMemorySettingState->IsReviewOK = true;
    SaveSettings();
    menuManager->Review();
  });
}

void PyramidManager::ContinueTrigger() {
  if (MovingCount() > 0) return;
  StartSequence(Continue(false));
}

void PyramidManager::CoinContinueTrigger() {
  if (MovingCount() > 0 || !CheckCanCoinContinue(Score)) return;
  StartSequence(Continue(true));
}

Sequence PyramidManager::Continue(bool isUseCoin) {
  eng::CountGuard moving(MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  SetUsable("ContinueButton", false);
  SetUsable("ContinueCoinButton", false);
  if (isUseCoin) {
    SetCoin(Coin - kContinueCoins, false);
    SaveCoin();  // the coins are spent on disk before anything else can happen
    PlaySoundEffect(Define::SoundEffect::UseCoin);
    co_await TextSetAnimate(TaggedText(ResultScreen(), "ResultCoinText"), std::to_string(Coin));
  } else if (AdManager::ShowRewardVideo()) {
    Analytics::LogEvent("ShowRewardVideoStart_C");
    for (;;) {
      if (AdManager::IsRewardVideoFinish()) {
        Analytics::LogEvent("ShowRewardVideoComplete_C");
        co_await eng::Seconds(Timing::kAfterVideo);
        PlaySoundEffect(Define::SoundEffect::UseCoin);
        break;
      }
      if (AdManager::IsRewardVideoPending()) {
        co_await eng::Seconds(Timing::kVideoPoll);
        continue;
      }
      // Closed before the reward: the game stays ended, the result screen takes input again.
      Analytics::LogEvent("ShowRewardVideoClose_C");
      if (CheckCanCoinContinue(Score)) SetUsable("ContinueCoinButton", true);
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
  Continues = 1;
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_first_continue);
  DeelRefresh = Define::MaxDeelRefresh;
  if (deelRefreshText) deelRefreshText->text = FormatCount(Define::MaxDeelRefresh, Define::MaxDeelRefresh);
  co_await HideResult();
  StopBGM();
  IsSaveStart = false;
  IsCanStart = true;
  co_await NewDeel(false);
  Analytics::LogEvent(std::string("ContinueWith") + (isUseCoin ? "Coin" : "Ad"));
  UIController::SetSceneDiv(Define::UIScene::Board);
}

void PyramidManager::ResultNewGameTrigger() {
  if (MovingCount() > 0) return;
  StopBGM();
  StartSequence(ResultNewGame());
}

Sequence PyramidManager::ResultNewGame() {
  eng::CountGuard moving(MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  IsWillShowInterstitial = true;
  ResetGameData();
  ResetDeelData();
  co_await HideResult();
  IsSaveStart = false;
  IsCanStart = true;
  co_await GameStart(false);
  Analytics::LogEvent("ResultNewGame");
  UIController::SetSceneDiv(Define::UIScene::Board);
}
