// The game manager: owns the board (its rule state as a private BoardState that only the rules write;
// the card objects) and runs every game operation. A front: the rules are rules::, the scene work is in
// the card view, the stock buttons and the banner view below it; the save keeper, the result flow and the
// game's audio sit above it and hear its events (game_events.h). Every member is defined in src/game/.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/define.h"
#include "engine/engine.h"
#include "game/card.h"
#include "game/game_events.h"
#include "rules/board_rules.h"
#include "rules/board_state.h"
#include "rules/card_state.h"
#include "rules/daily_bonus.h"
#include "rules/history.h"
#include "savefmt/save_records.h"
#include "services/app_context.h"
#include "ui/banner_view.h"

class MenuManager;
class UIController;

class WinnableDealer;

class PyramidManager : public eng::Behaviour {
 public:
  // Shared state: the current app context's (services/app_context.h).
  static std::atomic<int>& MovingCount() { return AppContext::Current().game.MovingCount; }
  // An operation is in progress (cards moving, a banner, a deal, a sequence holding the board): every
  // button's operation and every card touch waits.
  static bool IsMoving() { return MovingCount() > 0; }
  // Counter pops: the text's own size.
  static std::map<eng::ObjectRef, int>& fontSizeBackups() {
    return AppContext::Current().game.fontSizeBackups;
  }

  // Card tables and board positions.
  OrderedMap<std::string, Card*> Cards;
  LocationTable CardLocationInfo;
  eng::Vec2 CardSize{0.75f, 1.06f};

  // Selection.
  Card* SelectedCard = nullptr;
  // Game totals of the deal counters (the deal's own, the score, combos and history are BoardState's).
  int DrawCount = 0, CantDrawCount = 0;
  // Hints.
  std::vector<eng::ObjectRef> HintTargets;
  int HintCount = 0;  // the game's; the deal's is BoardState's
  int Pyramids = 0;
  // The game's moves (each removal, draw, re-deck and re-deal; an undo takes one back, a redo puts it
  // back) and its playing time, counted while the board is shown and the window has focus.
  int Moves = 0;
  double ElapsedSeconds = 0;
  bool HasFocus = true;
  int ComboCountGame = 0;
  bool IsUseHintInCombo = false;
  int UndoCount = 0;
  // End of game, coins, statistics, saving.
  int Continues = 0;
  int Coin = 0;
  bool IsCanGetDailyBounus = false;
  std::string ScoreGUID;
  int SaveQue = 0;
  // Start-up, dialog and ad flags.
  bool IsStartEnd = false, IsLoadEnd = false, IsSaveStart = false, IsCanStart = false;
  bool IsShowDialog = false, IsWillShowInterstitial = false;
  // Button home positions.
  eng::Vec3 DrawButtonPosition, DealButtonPosition, EndButtonPosition;

  // Scene references and templates.
  eng::ObjectRef BGMManager;
  eng::ObjectRef SEManager;
  UIController* uIController = nullptr;
  eng::Camera* mainCamera = nullptr;
  eng::ObjectRef mainCanvasGo;
  eng::ObjectRef undoButton;
  eng::ObjectRef allUndoButton;
  eng::ObjectRef redoButton;
  eng::SpriteRenderer* underDeckMark = nullptr;
  eng::Text* scoreText = nullptr;
  eng::Text* drawsText = nullptr;
  eng::Text* pyramidsText = nullptr;
  eng::Text* deelRefreshText = nullptr;
  eng::ObjectRef stockCounter;  // the count beside the stock ("StockCounter")
  eng::Text* stockCountText = nullptr;
  eng::Text* coinText = nullptr;
  MenuManager* menuManager = nullptr;
  eng::Template card, DummyCard;
  eng::Template CommonIconLine, CommonIconTextLine, LineClear, Combo, ComboScore, BonusSocre, Buwa;
  std::function<float(float)> MovingCurve;
  BannerView banners;  // its canvas, camera and easing are set in Awake
  // The board's rule state. Read here; written only by the rules, which the manager hands it to, and
  // replaced whole by the restore with the board a saved record holds.
  const BoardState& Board() const { return board_; }
  void RestoreBoard(BoardState board) {
    board_ = std::move(board);
    redo_.clear();
  }
  // The end of a game adds the deal's counters to the game's once (rules::AddDealToGame).
  void CloseDealCounters();
  // A continue gives the re-deals back (rules::GrantContinue).
  void GrantContinue();

  // Raised for the parts above src/game/, which connect when the board scene is built.
  GameEvents events;
  // The parts the scene gave the manager to keep (they live as long as it does and start their sequences
  // on it, so they stop with it).
  void AdoptPart(std::shared_ptr<void> part) { parts_.push_back(std::move(part)); }
  ~PyramidManager() override { StopOwnedSequences(); }
  eng::ObjectRef DrawButton;
  eng::ObjectRef DealButton;
  eng::ObjectRef EndButton;
  eng::ObjectRef CoinButton;  // tag "CoinButton"
  eng::Template ResultCanvas;

  // Lifecycle (game/lifecycle.cpp).
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  eng::Sequence GameStart(bool isInitStart);
  eng::Sequence NewGame(bool isInitStart);
  void ResetGameData();
  void ResetDeelData();
  void NewGameTrigger();
  // Asks whether to start a new game and, on yes, runs `onYes` and deals the pyramid of `seed`.
  void PlayDealTrigger(uint64_t seed, std::function<void()> onYes);
  // The same for the deal of the day of `date` ("YYYY-MM-DD", game/daily.cpp).
  void DailyDealTrigger(const std::string& date, std::function<void()> onYes);
  // Asks for the deal of the day of `date` as the next new game's first pyramid.
  void RequestDailyDeal(const std::string& date);
  eng::Sequence WaitAnimate();
  eng::Sequence WaitAnimateAndDoNext(std::function<eng::Sequence()> next);
  eng::Sequence SetIsShowDialog();
  bool SettingsLoaded() const;
  Define::Language SavedLanguage() const;
  void ShowTwoChoiceDialog(const std::string& questionKey, std::function<void()> onYes);

  // Board geometry (game/board.cpp) and card objects (forwarding to game/card_view.h).
  void SetCardLocationInfo();
  void ReSetCardLocationInfo();
  OrderedMap<std::string, Card*> MakeCards();
  void SetDummyCard();
  void SwitchCardBack(eng::GameObject* go, bool isBack);
  void SetCardSortingOrder(eng::GameObject* go, int sortIndex, bool isSetDeckCardShadow, bool isSetInit);
  void ResetCardRigid(Card* c);
  eng::Vec3 Location(const std::string& key, float z) const;
  void ResizeCards();
  // The window changed size: once nothing moves, everything is laid out for the new view.
  void OnScreenResized();
  eng::Sequence RelayoutWhenStill();
  void Relayout();

  // Shuffle and deal (game/deal.cpp).
  eng::Sequence NewDeel(bool isInitStart);
  eng::Sequence NewDeelCardMoveInit(std::vector<Card*> cards, eng::Vec2 posi);
  eng::Sequence NewDeelCardMove(std::vector<Card*> cards, eng::Vec2 posi);
  eng::Sequence NewDeelSubStep(Card* c);
  eng::Sequence NewDeelStep();
  void SetCards();
  std::vector<Card*> CardList() const;

  // Selection and removal (game/selection.cpp).
  bool IsCanSelect(Card* c) const;
  bool SelectCard(Card* c);
  void CancelSelected();
  void SetDragSelected(Card* c, bool isSelect);
  void Remove(Card* c1, Card* c2);

  // Hints (game/hint.cpp).
  std::vector<Card*> SearchHint() const;
  void Hint();
  void CancelHint();
  eng::Sequence SwitchIsUseHintInCombo();
  eng::SequenceHandle SwitchIsUseHintInComboCroutine;

  // Scoring banners and the counter pop (game/banners.cpp; drawn by ui/banner_view).
  eng::Sequence TextSetAnimate(eng::Text* text, std::string newText);
  eng::Sequence SetLineScore(float y, int yIndex, int lineSocre);
  eng::Sequence SetBonusScore(float y, int bonusSocre, std::string spriteKey, int count);
  eng::Sequence SetCommonIconTextLine(float y, int lineSocre, std::string spriteKey);
  eng::Sequence SetBuwa(eng::Vec3 position, float time);
  static eng::Color GetLineColor(int yIndex);
  eng::GameObject* MakeBanner(const eng::Template& t, bool onTop);
  eng::Sequence SlideBanner(eng::ObjectRef banner, eng::Vec3 rest, float hold, bool leaveRight,
                            std::function<void(eng::Vec3)> afterIn);

  // Combos (game/combo.cpp): a removal's step of the chain rule and its banner; the chain settles as
  // scene time passes (each frame's Update).
  eng::Sequence SetCombo(float y, std::string guid);
  eng::Sequence SetComboScore(float y, int comboScore, eng::Color col, float adjustY);
  static eng::Color GetComboColor(int comboCount);
  static int ComboBonus(int n);
  const rules::ComboChain& Combos() const { return comboChain_; }

  // Undo (game/undo.cpp): the rules restore the records, these move the cards back.
  std::optional<std::vector<eng::SequenceHandle>> Undo(bool isAllUndo);
  void AllUndo();
  eng::Sequence AllUndoSequence();
  // The take-back motions of one card; the records were already restored by the rules.
  eng::Sequence DrawCancelMove(Card* c, rules::UndoCard u, bool isAllUndo);
  eng::Sequence RemoveCancelMove(Card* c, rules::UndoCard u, bool isAllUndo);
  eng::Sequence ReDeckCancelMove(std::string id, float waitTime, bool isAllUndo);
  void TurnStockCardDown(const std::string& id);
  // Redo (game/undo.cpp): rules::RedoLast puts the last undone move back, these make its motions again.
  // False when nothing was redone (locked, moving, or nothing to redo).
  bool Redo();
  bool CanRedo() const { return !redo_.empty() && board_.ComboCount < 2; }
  size_t RedoCount() const { return redo_.boards.size(); }
  // A new move, deal or game: what could be redone is gone.
  void ForgetRedo() { redo_.clear(); }

  // End of game, the result screen, continues and sharing: the result flow's (scoring/result_flow.h),
  // reached through events.result (game/result_front.cpp).
  eng::Sequence GameOver();
  eng::Sequence ShowResult();
  eng::Sequence HideResult();
  eng::Sequence PlayNewRecordSound();
  void ContinueTrigger();
  void CoinContinueTrigger();
  eng::Sequence Continue(bool isUseCoin);
  void ResultNewGameTrigger();
  eng::Sequence ResultNewGame();
  void ShowReviewDialog();
  void ShareTrigger();
  eng::Sequence Share();
  static std::string ShareText(int score, int maxCombo, int pyramids);
  static int GetContinueNeedCoin(int score);
  bool CheckCanCoinContinue(int score) const;
  static constexpr int kContinueCoins = 10;

  // Coins and the daily bonus: the coin keeper's (scoring/coins.h), through events.result.
  void SetCoin(int coin, bool isNoAnimate);
  void CheckDailyBounus();
  void UpdateDailyBounus();
  void GetCoin();
  eng::Sequence GetCoinSequence();
  eng::Sequence CoinButtonCheckCroutine();
  // Writes Coin into the settings record and saves the settings file at once.
  void SaveCoin();
  // Saves the settings record (no-op before it is loaded).
  void SaveSettings();
  // The player's local clock (tests set their own).
  std::function<rules::LocalTime()> LocalNow = &rules::LocalNow;

  // What an ended game reports to the game service (scoring/social_data.h, through events.result):
  // `save` is the statistics with the game added, `myScore` the game's own record.
  eng::Sequence SetSocialData(ScoreState save, GameScore myScore);

  // Stock and waste (game/stock.cpp).
  void DrawCard();
  void DrawDeckCard();
  // Turns the stock card that just became the open one face up (nothing for an empty name).
  void ShowDeckOpenCard(const std::string& id);
  void ReverseAltDeckCard();
  void DealCard();
  void End();
  eng::Sequence EndCroutine();
  bool IsGameOver() const;
  bool SwitchDealButton();
  void UpdateUnderDeckMark();
  // The count beside the stock follows the records; hidden until there is a stock.
  void UpdateStockCount();
  // Undo and Undo All wait while a chain of removals runs (it could otherwise be undone mid-banner).
  bool IsUndoLockedByCombo() const { return board_.ComboCount >= 2 && !board_.Historys.empty(); }
  eng::Sequence SetDeckCardShadowEnable();
  eng::Sequence SwitchDealButtonMove(bool isDsip);
  eng::Sequence SwitchEndButtonMove(bool isDsip);
  eng::Sequence SwitchButtonMove(eng::GameObject* other, eng::Vec3 otherHome, bool isDsip);

  // Motion primitives (forwarding to motion/motion.h) and card moves (game/card_moves.cpp).
  eng::Sequence MoveObject(eng::GameObject* go, eng::Vec3 endPosition, float time, float waitTime,
                           bool isUseCurve, bool isSetYRotation, float endYRotation,
                           std::function<void()> act);
  eng::Sequence RoutateObjectY(eng::GameObject* go, float endYRotation, float time, float waitTime,
                               std::function<void()> act);
  eng::Vec2 WorldToScreenPoint(eng::Vec3 worldPoint) const;
  eng::Vec3 GetYokoOutsidePosi(eng::Vec3 trgtPosi, float width) const;
  eng::Vec3 GetTateOutsidePosi(eng::Vec3 trgtPosi, float height) const;
  float GetRectObjectWidth(eng::GameObject* rectObj) const;
  float GetRectObjectHeight(eng::GameObject* rectObj) const;
  eng::Sequence LayoutSetMove(Card* c, LayoutCard layoutCard, int index);
  eng::Sequence DeckSetMove(Card* c, DeckCard deckCard, int index);
  eng::Sequence RemoveMove(Card* c);
  // Slides a drawn card onto the waste, above `prevAltOpen` (the waste top before the draw).
  eng::Sequence DrawMove(std::string cardID, std::string prevAltOpen);
  eng::Sequence DrawMove(std::string cardID) { return DrawMove(cardID, board_.AltDeckOpenCardID); }
  eng::Sequence ReDeckMove(std::string key, DeckCard deckCard, float waitTime);

  // Audio: the game audio's (audio/game_audio.h), through events.audio (game/audio_front.cpp). Players
  // of BGMManager in Define::BGM order, of SEManager in Define::SoundEffect order. A fade ends its
  // player stopped at the volume the fade started from.
  void PlaySoundEffect(Define::SoundEffect se);
  void PlayBGM(Define::BGM bgm);
  void StopBGM();
  eng::Sequence FeedOutBGM(int player);
  void SocialLogin(bool isCallbackBGMStart);

  // Saving: the front of the save keeper (persistence/save_keeper.h); game/saving.cpp hands each call
  // on through events.save. The record in memory is the one the keeper brings up to date.
  std::shared_ptr<SaveData> OnMemorySaveData;
  void SaveNewData();
  void SaveBaseInfo();
  void SaveOpenCardInfo();
  void SaveCardInfo();
  void SaveHistoryinfo();
  void SaveDeckCardInfo(const std::string& key, const DeckCard& rec);
  void SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec);
  void SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt);
  void SaveHistoryinfo(const History& hist);
  void FillHistory(HistorySave& entry, const History& hist);  // every field of `entry` from `hist`
  // Writes a pending debounced save at once (focus lost, window closed).
  void FlushPendingSave();
  void SaveAllGameState();
  // A move was made: its record now, written at most half a second later. `kind` names it in the
  // move log.
  void SaveMove(const char* kind = "move");
  void SaveFlush();
  // The record as it stands asked to be written, named `kind` in the move log (the end of a game).
  void SaveFlush(const char* kind);
  eng::Sequence SaveFlushCroutine();
  void WriteStateFile();
  int StateWrites = 0;  // completed writes of the game in progress
  // Each frame's update: the move log's time line (KELBRIN_MOVE_LOG).
  void NoteSceneTime();
  // The next deal (game/deal.cpp) once it is decided (a cleared pyramid, a re-deal, a new game) and
  // until it is laid out: (sort key, identifier) in dealt order. The record written meanwhile is that
  // deal's.
  std::vector<std::pair<int, std::string>> NextDeal;
  void ScheduleNextDeal();
  // The seed of the pyramid on the board (its deal code), of the next one once decided, and the one a
  // player asked for (dealt by the next new pyramid). Unknown for a restored game whose seed was not kept.
  std::optional<uint64_t> DealSeed, NextDealSeed, RequestedDealSeed;
  // The date of the deal of the day this game began with ("" for another game), kept through the
  // game's later pyramids; the one asked for with RequestedDealSeed. The "Daily" file names the game.
  std::string DailyDate, RequestedDailyDate;
  // A daily game's first pyramid is dealt: the "Daily" file notes the game. A daily game ended with
  // `score`: its records take it. Both write the file.
  void NoteDailyGame();
  void RecordDailyGame(int score);
  // A seed whose pyramid can be cleared, for the winnable-only deals (searched for off the main thread
  // ahead of the deal that takes it).
  uint64_t WinnableSeed();
  // Positions a hint may search.
  static constexpr uint64_t kSolverHintNodes = 200000;
  // Bonuses already in Score whose banners have not shown them yet; the score text leaves them out.
  int UnshownBonus = 0;
  static constexpr int kNoUndoBonus = rules::kNoUndoBonus, kNoHintBonus = rules::kNoHintBonus;
  int ShownScore() const { return board_.Score - UnshownBonus; }

  // Restoring a saved game: the front of the save keeper (persistence/restore.cpp).
  eng::Sequence LoadGame();
  eng::Sequence LoadDeel();
  void LoadCardView(Card* c, const CardStateSave& save);

  // Quit (the game audio's, through events.audio): the quit screen slides in, an interstitial after
  // 180 s, then the end.
  eng::Template QuetCanvas;
  eng::Sequence QuitCroutine();

  std::function<void()> PlaceControls;  // set with the scene: puts the stock buttons and counters

  static std::string FormatCount(int a, int b) { return std::to_string(a) + " / " + std::to_string(b); }

 private:
  friend struct BoardRig;  // the tests' way to set a board up by hand (tests/support/board_fixture.h)
  BoardState board_;
  rules::RedoList redo_;
  std::vector<std::shared_ptr<void>> parts_;
  std::shared_ptr<WinnableDealer> winnableDealer_;
  // The combo chain and where its banner was last shown (the award's banner goes under it).
  rules::ComboChain comboChain_;
  float comboY_ = 0, comboBarHeight_ = 0;
  bool elapsedCounting_ = false;  // the last frame counted play time
  void SettleCombo();
  void ShowComboAward(const rules::ComboAward& award);
  void StartOwnNewGame();  // the player's own new game (the button, a deal code), after the question
  std::vector<std::pair<int, std::string>> dealtOrder_;  // the deal being laid out, for its motions
  std::vector<eng::SequenceHandle> dealMoves_;           // its cards' moves to their places
  eng::SequenceHandle relayout_;                         // the relayout waiting for the board to rest
};
