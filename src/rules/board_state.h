// The board's pure state and the rules that only read it: which card may be picked, the hint search,
// the end-of-game test and the row bonus. Engine-free; the game manager inherits it, and the rule
// changes (rules/board_rules.h) take it by reference.
#pragma once
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "rules/card_state.h"
#include "rules/history.h"

class BoardState {
 public:
  LayoutCardTable LayoutCards;
  DeckCardTable DeckCards;
  std::string DeckOpenCardID, AltDeckOpenCardID;
  int Draws = Define::MaxDraws;
  int DeelRefresh = Define::MaxDeelRefresh;
  // The deal's moves and what the rules keep count of.
  std::vector<History> Historys;
  int Score = 0;
  int DrawCountDeal = 0, UndoCountDeal = 0, HintCountDeal = 0;
  // Combos: the running chain, the deal's finished chains and their bonuses by "<guid>_C".
  int ComboCount = 0, MaxComboCount = 0;
  std::vector<int> ComboCountsDeal;
  OrderedMap<std::string, int> ExScoreHistorys;

  // Rank of a card identifier (1..13), 0 when it names no card.
  static int NumberOf(const std::string& id);
  static bool IsCanRemove(int c1num, int c2num) { return c1num + c2num == 13; }
  static int RowBonus(int yIndex);

  bool IsCanSelect(const std::string& id) const;
  // Empty when no move exists; a King alone or a pair otherwise.
  std::vector<std::string> SearchHintIds() const;
  bool IsGameOverState() const;
  bool ShouldShowDealButton() const;
  // Row bonus of a removal; null records for cards not from the pyramid.
  int CalcRemoveScore(const LayoutCard* c1, const LayoutCard* c2) const;
  bool IsRowCleared(int yIndex) const;
  bool AnyPyramidCardLeft() const;
  // Cards still in the stock, its open top card included.
  int StockCount() const;
  // The next stock card after the open one, or empty.
  std::string NextDeckOpenCard() const;
  // The waste card beneath the waste's top, or empty.
  std::string WasteCardBeneath() const;
  void PutAltDeckCard(const std::string& newCardID);

 private:
  const LayoutCard* At(int yIndex, int xIndex) const;
};
