// Every rule change of a deal as an engine-free function of the board state: deal, draw, re-deck,
// re-deal, removal with its score, and the state side of undo. Each changes the records and returns
// what changed, so the game manager can animate it; auto-play, benchmarks and tests call the same code.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/board_state.h"
#include "rules/combo_chain.h"

namespace rules {

// ---- the game and dealing ----

// A new game: no score, every re-deal back, no combo records and no chain running; the deal's counters
// cleared.
void ResetGame(BoardState& b, ComboChain& chain);
// The deal's counters (undos, draws, its chains) cleared: an abandoned deal adds nothing to a game.
void ForgetDealCounters(BoardState& b);
// The deal's undos, draws and chained removals added once to the game's counts, and cleared.
void AddDealToGame(BoardState& b, int& undoCount, int& drawCount, int& comboCountGame);
// A continue after the game was over: the re-deals come back whole.
void GrantContinue(BoardState& b);
// The deal's records and counters back to a fresh deal: empty tables, no history, full re-decks.
void ResetDeal(BoardState& b);
// Lays `dealt` out as the new deal: the first 28 (sort key, identifier) pairs fill the pyramid from its
// apex row by row, the rest the stock from its top, whose first card is the open one. The waste is empty.
void Deal(BoardState& b, const std::vector<std::pair<int, std::string>>& dealt);
// Re-deal: spends one of the game's re-deals. False (nothing changed) when none is left.
bool ReDeal(BoardState& b);

// ---- stock and waste ----

// The stock card after the open one becomes the open one (empty when none is left); returns it.
const std::string& TurnUpNextStockCard(BoardState& b);
// The waste card beneath the top becomes the top (empty when none is left).
void UncoverWasteCard(BoardState& b);

struct DrawResult {
  std::string drawn;        // the stock card now on the waste
  std::string prevAltOpen;  // the waste's top before the draw (empty when the waste was empty)
  std::string newDeckOpen;  // the stock card turned up, or empty when the stock ran out
};
// Moves the stock's open card to the waste and turns up the next one. Nothing when the stock is empty.
std::optional<DrawResult> Draw(BoardState& b);

// True when the waste can be turned over onto the stock: the stock is empty, a waste card and a re-deck
// are left. ReDeck refuses (nothing changed) otherwise.
bool CanReDeck(const BoardState& b);
struct ReDeckResult {
  std::vector<std::pair<std::string, DeckCard>> cards;  // the waste cards in table order, records as before
  std::string newDeckOpen;
};
std::optional<ReDeckResult> ReDeck(BoardState& b);

// ---- removal ----

struct ClearedRow {
  int YIndex, XIndex;  // the removed pyramid card whose row is now empty
};
struct RemoveResult {
  int rowBonus = 0;            // the row bonus earned; the removal scores rowBonus + 5 in all
  std::string guid;            // of the history entry
  bool bothFromStock = false;  // a stock card paired with a waste card
  bool fromDeck = false, fromAlt = false;
  std::string newDeckOpen;  // the stock card turned up when the open one went (empty: none)
  std::vector<ClearedRow> clearedRows;
  bool pyramidCleared = false;
  // A cleared pyramid's bonuses, already in Score: no undo in the deal, no hint in the deal.
  int noUndoBonus = 0, noHintBonus = 0;
};
constexpr int kRemoveScore = 5;
constexpr int kNoUndoBonus = 1000, kNoHintBonus = 500;
// Removes a King alone (id2 empty) or a pair. The cards must be selectable and sum to 13 (a King: 13
// alone); nothing changes otherwise.
std::optional<RemoveResult> Remove(BoardState& b, const std::string& id1, const std::string& id2 = {});

// ---- hints ----

// A hint was shown: the deal no longer earns the no-hint bonus.
void UseHint(BoardState& b);

// ---- undo ----

struct UndoCard {
  std::string id;
  Define::CardArea area = Define::CardArea::Deck;  // where the card goes back to
  std::string prevDeckOpen;  // the stock's open card before this card came back (turn it down)
  std::string prevAltOpen;   // the waste's top before this card came back
};
struct UndoResult {
  Define::Action action = Define::Action::Draw;
  std::vector<UndoCard> cards;  // in the order they come back
  int scoreBack = 0;            // taken off the score (the move's score and its combo bonus)
  bool redeckRestored = false;  // a re-deck was given back
};
// Takes back the last move of the deal. Nothing when the history is empty.
std::optional<UndoResult> UndoLast(BoardState& b);

// ---- redo ----

// The moves undo took back, each kept as the board it left, so a redo restores it as it was made. A new
// move, deal or game clears it.
struct RedoList {
  std::vector<BoardState> boards;  // the last one taken back last
  bool empty() const { return boards.empty(); }
  void clear() { boards.clear(); }
};
// UndoLast that keeps the board the move left on `redo` first.
std::optional<UndoResult> UndoLast(BoardState& b, RedoList& redo);

struct RedoResult {
  Define::Action action = Define::Action::Draw;
  std::string drawn, prevAltOpen;                          // a draw: the card and the waste's top under it
  std::vector<std::pair<std::string, DeckCard>> redecked;  // a re-deck: the waste cards, records as now
  std::vector<std::string> removed;                        // a removal: its one or two cards
  std::string newDeckOpen;  // the stock card turned up by the move (empty: none)
  int scoreGain = 0;        // put back on the score (the move's score and its combo bonus)
};
// Puts the last move taken back on the board again: cards, score, bonuses, re-decks and the deal's
// draw and combo counts as the move left them. The undos and hints since stay counted, and no chain is
// running after it. Nothing when the list is empty.
std::optional<RedoResult> RedoLast(BoardState& b, RedoList& redo);

}  // namespace rules
