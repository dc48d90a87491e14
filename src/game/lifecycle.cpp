// Game manager lifecycle: scene start, game start, the per-game and per-deal resets, new game on
// request, the per-frame step and the back key.
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "services/analytics.h"
#include "services/dialog.h"
#include "ui/ad_overlay.h"
#include "ui/menu_manager.h"
#include "ui/messages.h"
#include "ui/service_screens.h"
#include "ui/ui_controller.h"

using eng::CurrentScene;
using eng::Sequence;

namespace {
eng::Text* TextWithTag(const char* tag) {
  auto* go = CurrentScene().FindWithTag(tag);
  return go ? go->GetComponent<eng::Text>() : nullptr;
}
void SetText(eng::Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

void PyramidManager::Awake() {
  auto& sc = CurrentScene();
  BGMManager = sc.Find("BGMManager");
  SEManager = sc.Find("SEManager");
  if (auto* go = sc.Find("UIController")) uIController = go->GetComponent<UIController>();
  if (auto* go = sc.Find("Main Camera")) mainCamera = go->GetComponent<eng::Camera>();
  mainCanvasGo = sc.Find("UICanvas");
  banners.canvas = mainCanvasGo.Get();
  banners.camera = mainCamera;
  banners.curve = &MovingCurve;
  undoButton = sc.Find("UndoButton");
  allUndoButton = sc.Find("AllUndoButton");
  redoButton = sc.Find("RedoButton");
  if (auto* go = sc.Find("UnderDeckMark")) underDeckMark = go->GetComponent<eng::SpriteRenderer>();
  scoreText = TextWithTag("ScoreText");
  drawsText = TextWithTag("DrawsText");
  pyramidsText = TextWithTag("PyramidsText");
  deelRefreshText = TextWithTag("DeelRefreshText");
  stockCounter = sc.Find("StockCounter");
  stockCountText = TextWithTag("StockCountText");
  coinText = TextWithTag("CoinText");
  CoinButton = sc.FindWithTag("CoinButton");
  for (auto* b : {undoButton.Get(), allUndoButton.Get(), redoButton.Get()})
    if (b)
      if (auto* btn = b->GetComponent<eng::Button>()) btn->interactable = false;
}

void PyramidManager::Start() {
  CardLocationInfo = LocationTable{};
  SetCardLocationInfo();
  Cards = MakeCards();
  SetDummyCard();
  if (underDeckMark) {
    auto& t = underDeckMark->gameObject->transform;
    t.SetPosition(Location("DECK", 0));
    if (underDeckMark->sprite) underDeckMark->sprite->size = {CardSize.x * 0.55f, CardSize.x * 0.55f};
  }
  // The home positions are taken before the game start, which may restore a finished board at once and
  // slide the End button in.
  if (DrawButton) DrawButtonPosition = DrawButton->transform.position();
  if (DealButton) DealButtonPosition = DealButton->transform.position();
  if (EndButton) EndButtonPosition = EndButton->transform.position();
  StartSequence(GameStart(true));
  StartSequence(CoinButtonCheckCroutine());
  IsStartEnd = true;
}

bool PyramidManager::SettingsLoaded() const { return menuManager && menuManager->OnMemorySettingState; }

Define::Language PyramidManager::SavedLanguage() const {
  return SettingsLoaded() ? menuManager->OnMemorySettingState->Language : Define::Language::English;
}

Sequence PyramidManager::GameStart(bool isInitStart) {
  if (isInitStart) {
    co_await eng::Until([this] { return SettingsLoaded(); });
    if (menuManager->OnMemorySettingState->LayoutType == Define::LayoutType::Bottom) ReSetCardLocationInfo();
    // Left-handed: the stock, the waste and their controls change sides before anything is dealt.
    if (menuManager->OnMemorySettingState->RightLeftLayoutType == 1) Relayout();
  }
  for (;;) {
    if (IsSaveStart) {
      eng::CountGuard moving(MovingCount());
      ResetGameData();
      co_await LoadGame();
      IsLoadEnd = true;
      if (isInitStart) {
        co_await eng::Seconds(Timing::kAfterRestore);
        SocialLogin(true);
      } else {
        PlayBGM(Define::BGM::Bord);
      }
      co_return;
    }
    if (IsCanStart) {
      eng::CountGuard moving(MovingCount());
      ResetGameData();
      co_await NewGame(isInitStart);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

Sequence PyramidManager::NewGame(bool isInitStart) {
  {
    eng::CountGuard moving(MovingCount());
    co_await NewDeel(isInitStart);
  }
  eng::Engine::Current()->UnloadUnusedAssets();
}

void PyramidManager::ResetGameData() {
  rules::ResetGame(board_, comboChain_);
  ScoreGUID = NewGUID();
  DailyDate.clear();
  Continues = 0;
  UnshownBonus = 0;
  SetText(scoreText, "0");
  SetText(deelRefreshText, FormatCount(board_.DeelRefresh, Define::MaxDeelRefresh));
  Pyramids = 0;
  SetText(pyramidsText, std::to_string(Pyramids));
  Moves = 0;
  ElapsedSeconds = 0;
  UndoCount = HintCount = ComboCountGame = DrawCount = 0;
}

void PyramidManager::ResetDeelData() {
  CancelSelected();
  rules::ResetDeal(board_);
  HintTargets.clear();
  SetText(drawsText, FormatCount(board_.Draws, Define::MaxDraws));
  StartSequence(SwitchDealButtonMove(false));
  CantDrawCount = 0;
}

void PyramidManager::ShowTwoChoiceDialog(const std::string& questionKey, std::function<void()> onYes) {
  NativeDialog* d = NativeDialog::Instance();
  if (!d) return;
  StartSequence(SetIsShowDialog());
  Define::Language lang = SavedLanguage();
  d->SetLabels(Messages::GetLoacalizeMessage(lang, "A_001_1"), Messages::GetLoacalizeMessage(lang, "A_001_2"),
               Messages::GetLoacalizeMessage(lang, "O_001"));
  d->ShowDialog(Messages::GetLoacalizeMessage(lang, questionKey), [onYes](bool yes) {
    if (yes && onYes) onYes();
  });
}

void PyramidManager::NewGameTrigger() {
  if (IsMoving() || IsShowDialog || !SettingsLoaded()) return;
  ShowTwoChoiceDialog("Q_003", [this] { StartOwnNewGame(); });
}

void PyramidManager::PlayDealTrigger(uint64_t seed, std::function<void()> onYes) {
  if (IsMoving() || IsShowDialog || !SettingsLoaded()) return;
  ShowTwoChoiceDialog("Q_003", [this, seed, onYes = std::move(onYes)] {
    if (onYes) onYes();
    // The chosen pyramid replaces any deal already decided, as --deal gives the first one.
    NextDeal.clear();
    NextDealSeed.reset();
    RequestedDealSeed = seed;
    RequestedDailyDate.clear();
    StartOwnNewGame();
  });
}

void PyramidManager::StartOwnNewGame() {
  IsSaveStart = false;
  IsWillShowInterstitial = true;
  // The abandoned deal's counters must not reach the new game's totals.
  rules::ForgetDealCounters(board_);
  StartSequence(GameStart(false));
  Analytics::LogEvent("NewGameOwn");
}

Sequence PyramidManager::WaitAnimate() {
  eng::CountGuard moving(MovingCount());
  co_await eng::Until([] { return CurrentScene().FindGameObjectsWithTag("Animate").empty(); });
}

Sequence PyramidManager::WaitAnimateAndDoNext(std::function<Sequence()> next) {
  co_await WaitAnimate();
  if (next) StartSequence(next());
}

Sequence PyramidManager::SetIsShowDialog() {
  IsShowDialog = true;
  co_await eng::Seconds(Timing::kBackKeyGuard);
  IsShowDialog = false;
}

void PyramidManager::Update() {
  NoteSceneTime();
  SettleCombo();
  const bool counting = HasFocus && IsCanStart && UIController::SceneDiv() == Define::UIScene::Board;
  if (counting) {
    ElapsedSeconds += eng::Time::deltaTime();
    // A frame after the loop slept on a still board stands for the whole sleep, which was counted
    // time when the last frame counted too.
    if (elapsedCounting_) ElapsedSeconds += eng::Time::realDeltaTime() - eng::Time::deltaTime();
  }
  elapsedCounting_ = counting;
  auto* e = eng::Engine::Current();
  UpdateStockCount();
  if (!e->backKeyPressed()) {
    bool can = !board_.Historys.empty() && !IsUndoLockedByCombo();
    for (auto* b : {undoButton.Get(), allUndoButton.Get()})
      if (b)
        if (auto* btn = b->GetComponent<eng::Button>()) btn->interactable = can;
    if (auto* b = redoButton.Get())
      if (auto* btn = b->GetComponent<eng::Button>()) btn->interactable = CanRedo();
    return;
  }
  if (UIController::KeysTaken()) return;  // the keys list closes first
  // The back key closes an open dialog, as it does a native one (after its one-second guard).
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) {
    if (!IsShowDialog) d->Dismiss();
    return;
  }
  if (IsShowDialog || ui::AdOverlayShown(CurrentScene())) return;
  // An open achievements or leaderboards screen is closed first.
  if (ui::CloseServiceScreen()) return;
  auto div = UIController::GetSceneDiv();
  if (div == Define::UIScene::None || div == Define::UIScene::Menu) {
    if (uIController) {
      UIController::ActionDiv() = Define::GUIAction::Menu;
      uIController->OnMenuBackClick();
    }
    return;
  }
  if (!SettingsLoaded()) return;
  ShowTwoChoiceDialog("Q_001", [this] { StartSequence(QuitCroutine()); });
}

void PyramidManager::CloseDealCounters() {
  rules::AddDealToGame(board_, UndoCount, DrawCount, ComboCountGame);
}

void PyramidManager::GrantContinue() { rules::GrantContinue(board_); }
