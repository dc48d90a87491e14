// Checks of decoded records before the game relies on them. Pure functions over plain records.
#pragma once
#include "common/define.h"
#include "common/setting_state.h"
#include "savefmt/save_records.h"

// Bounds of the saved counters, well above anything play reaches, so that what play adds to a restored
// counter cannot overflow.
struct SaveLimits {
  static constexpr int kMaxScore = 1'000'000'000;
  static constexpr int kMaxCount = 100'000'000;   // moves, undos, hints, draws, continues, pyramids, combos
  static constexpr int kMaxBonus = 1'000'000;     // one chain's bonus
  static constexpr size_t kMaxChains = 52;        // finished chains of one deal: each ends on its own removal
  static constexpr float kMaxPosition = 1000.0f;  // a card's world position, any axis
};

// False when a game-in-progress record would break a restore or the rules that play on from it:
// - a card key or ID outside the 52, not 28 pyramid and 24 stock cards, a card twice, a pyramid place
//   outside the rows or taken twice, an enumeration value out of range, a card whose area is not its pile,
//   a position that is not a finite number or lies farther than kMaxPosition from the origin;
// - a removed pyramid card under a card still in place;
// - stock indices that are not 1..24 in table order, a stock open card that is not the lowest stock card
//   left, a waste top that is not the highest waste card left (empty exactly when the pile is);
// - a counter out of its range (Draws and DeelRefresh 0..2, the others 0..SaveLimits);
// - a history entry naming an unknown card, with a state that does not match its identifier, of the
//   wrong shape for its action, scoring more than a removal can; a repeated GUID; more removed cards in
//   the history than on the board, a removed pyramid card without its removal in the history (or with
//   two), more re-decks than were spent, more draws than the passes allow,
//   a history whose moves, taken back one by one, do not find their cards where each move left them or
//   would leave such a board;
// - a GUID or other text that is not UTF-8.
// A record that is not in play is never restored, so it is always valid.
bool ValidateSaveData(const SaveData& save);

// False when a top list holds more entries than are kept or is not ordered highest first by its key, a
// game's figure, a total or the game count is below zero, a best exceeds the total it is part of, or a
// GUID is not UTF-8: values no play can make.
bool ValidateScoreState(const ScoreState& score);

// Puts an out-of-range language, layout, rotation, left-handed flag or colour back to its first-start value
// (the language to firstStartLanguage, the device's) and a boot count or coin count outside
// 0..SaveLimits::kMaxCount into that range. True when something was changed.
bool SanitizeSettingState(SettingState& setting,
                          Define::Language firstStartLanguage = Define::Language::English);
