// What the game manager tells the parts that sit above src/game/ (the save keeper, the result flow and
// its coin keeper, the game's audio). The manager raises them; each part connects to its own group.
#pragma once
#include <string>

#include "common/define.h"
#include "common/signal.h"
#include "engine/sequence.h"
#include "savefmt/save_records.h"

class Card;
struct CardState;
struct DeckCard;
struct LayoutCard;
struct History;
struct CardStateSave;
struct HistorySave;

// The save keeper (src/persistence/): the record in memory, its debounced write, the deal code file, the
// move log and the restore. The manager's saving and restore methods hand their calls on through these.
struct SaveEvents {
  // A move was made (its kind names it in the move log): its record is taken now and written at most
  // half a second later.
  Signal<const char*> moveMade;
  // The manager's update of a frame began (the move log's time line).
  Signal<> frameUpdate;
  // The record in memory and its parts.
  Hook<void()> newData, allGameState, baseInfo, openCardInfo, cardInfo, historyInfo;
  Hook<void(const std::string&, const DeckCard&)> deckCardInfo;
  Hook<void(const std::string&, const LayoutCard&)> layoutCardInfo;
  Hook<void(CardStateSave&, Card*, const CardState&)> commonCardInfo;
  Hook<void(const History&)> historyEntry;
  Hook<void(HistorySave&, const History&)> fillHistory;
  // Writing: a debounced write asked for, the write itself, and a pending one done at once.
  Hook<void(const char*)> flush;  // names the request in the move log; null: as the last move
  Hook<void()> writeStateFile, flushPending;
  // The moves and the time as they stand, when the clock stops (the record stays as it is).
  Hook<void()> writePlayFile;
  Hook<eng::Sequence()> flushSequence;
  // Restoring the record in memory onto the board.
  Hook<eng::Sequence()> loadGame, loadDeel;
  Hook<void(Card*, const CardStateSave&)> loadCardView;
};

// The result flow: the end of a game, the result screen, continues, coins, sharing (src/scoring/).
// Each hook answers the game manager's method of the same name.
struct ResultEvents {
  // The end of a game, the result screen and what it offers.
  Hook<eng::Sequence()> gameOver, showResult, hideResult, playNewRecordSound, resultNewGame, share;
  Hook<eng::Sequence(bool isUseCoin)> continueGame;
  Hook<void()> continueTrigger, coinContinueTrigger, resultNewGameTrigger, showReviewDialog, shareTrigger;
  // Coins and the daily bonus.
  Hook<void(int coin, bool isNoAnimate)> setCoin;
  Hook<void()> checkDailyBonus, updateDailyBonus, getCoin, saveCoin, saveSettings;
  Hook<eng::Sequence()> getCoinSequence, coinButtonCheck;
  // What an ended game reports to the game service.
  Hook<eng::Sequence(ScoreState save, GameScore myScore)> socialData;
};

// The game's audio: effects, music, focus, the quit sequence (src/audio/).
struct AudioEvents {
  Hook<void(Define::SoundEffect se)> playSoundEffect;
  Hook<void(Define::BGM bgm)> playBGM;
  Hook<void()> stopBGM;
  Hook<eng::Sequence(int player)> feedOutBGM;
  Hook<void(bool isCallbackBGMStart)> socialLogin;
  Hook<eng::Sequence()> quit;
  // The application gained (true) or lost focus.
  Signal<bool> focusChanged;
};

struct GameEvents {
  SaveEvents save;
  ResultEvents result;
  AudioEvents audio;
};
