// The records kept in the save files: the game in progress with its card and history entries, and the
// statistics. Plain values owned by whoever holds them (game manager, result screen, title screen).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/define.h"
#include "common/ordered_map.h"

// Every string property may be null in a file; null and empty are kept apart.
using NullableString = std::optional<std::string>;

struct CardStateSave {
  NullableString ID;
  Define::DisplaySurface Surface = Define::DisplaySurface::Front;
  Define::CardArea Area = Define::CardArea::Deck;
  bool IsRemoved = false;
  int Sort = 0;
  float PosiX = 0.0f;
  float PosiY = 0.0f;
  float PosiZ = 0.0f;
  int SortingOrder = 0;
  int CardImageSortingOrder = 0;
  int CardShadowSortingOrder = 0;
  bool CardShadowEnabled = false;
  int DeckIndex = 0;  // stock cards: 1 = top
  bool IsTrashed = false;
  int XIndex = 0;  // pyramid cards: place in the row from the left
  int YIndex = 0;  // pyramid cards: row, 1 = apex
};

struct HistorySave {
  Define::Action Action = Define::Action::Remove;
  NullableString BackupID1;
  std::optional<CardStateSave> BackupState1;  // null exactly when BackupID1 is
  NullableString BackupID2;
  std::optional<CardStateSave> BackupState2;
  NullableString GUID;
  int Score = 0;
};

// The game in progress. A new record has empty tables, null strings, zero counters and IsPlaying false.
struct SaveData {
  bool IsPlaying = false;
  int Score = 0;
  NullableString ScoreGUID;
  int Continues = 0;
  int Draws = 0;
  int Pyramids = 0;
  int DeelRefresh = 0;
  int UndoCountDeal = 0;
  int HintCountDeal = 0;
  int MaxComboCount = 0;
  NullableString DeckOpenCardID;
  NullableString AltDeckOpenCardID;
  OrderedMap<std::string, CardStateSave> DeckCards;
  OrderedMap<std::string, CardStateSave> LayoutCards;
  std::vector<HistorySave> Historys;
  OrderedMap<std::string, int> ExScoreHistorys;
  std::vector<int> ComboCountsDeal;
  int DrawCountDeal = 0;
  bool IsStartContinue = false;
  int UndoCount = 0;
  int HintCount = 0;
  int ComboCountGame = 0;
  int DrawCount = 0;
};

// One game's figures.
struct GameScore {
  NullableString GUID;
  int Continues = 0;
  int Score = 0;
  int MaxCombos = 0;
  int Pyramids = 0;
  int Undos = 0;
  int Hints = 0;
  int Combos = 0;
  int DrawCount = 0;
  GameScore() = default;
  explicit GameScore(std::string guid) : GUID(std::move(guid)) {}
};

// The statistics. ScoreState() leaves everything empty (reading a file fills it); ScoreState(isInit) is a
// fresh record: zero totals named "total", "last" and "lastadded", empty top lists.
struct ScoreState {
  std::optional<GameScore> Total;
  std::optional<GameScore> Last;
  std::vector<GameScore> ScoreTops;
  std::vector<GameScore> MaxCombosTops;
  std::vector<GameScore> PyramidsTops;
  int GameCount = 0;
  std::optional<GameScore> LastAdded;
  ScoreState() = default;
  explicit ScoreState(bool /*isInit*/)
      : Total(GameScore("total")), Last(GameScore("last")), LastAdded(GameScore("lastadded")) {}
  static constexpr size_t MaxTops = 11;  // entries kept in each top list

  // Adds one ended game (savefmt/score_state.cpp). An ending of the game added last (same GUID, a
  // continued game) replaces its top-list entries and adds only the difference to the totals.
  void AddGameScore(GameScore newOne);
  // The first entry of each top list (0 when empty): best Score, MaxCombos and Pyramids.
  int BestScore() const;
  int BestMaxCombos() const;
  int BestPyramids() const;
};
