// The rules on literal boards, without an engine: which card may be taken, the hint, the end test,
// and every rule change with its undo.
#include "rules/board_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "rules/auto_play.h"
#include "support/dealt_board.h"

namespace {

// The pyramid card at row y, place x.
std::string At(const BoardState& b, int y, int x) {
  for (auto& [id, lc] : b.LayoutCards)
    if (lc.YIndex == y && lc.XIndex == x) return id;
  return {};
}

void RemoveAt(BoardState& b, int y, int x) { b.LayoutCards.at(At(b, y, x)).IsRemoved = true; }

// The identifier of the stock card at table position i.
std::string StockAt(const BoardState& b, size_t i) {
  auto it = b.DeckCards.begin();
  std::advance(it, i);
  return it->first;
}

// Everything a rule may change, for before/after comparisons.
std::string Snapshot(const BoardState& b) {
  std::string s = b.DeckOpenCardID + "|" + b.AltDeckOpenCardID + "|" + std::to_string(b.Draws) + "|" +
                  std::to_string(b.DeelRefresh) + "|" + std::to_string(b.Score) + "|" +
                  std::to_string(b.DrawCountDeal) + "|" + std::to_string(b.Historys.size()) + "|";
  for (auto& [id, lc] : b.LayoutCards) s += id + (lc.IsRemoved ? "-" : "+");
  s += "|";
  for (auto& [id, dc] : b.DeckCards)
    s += id + std::to_string(static_cast<int>(dc.Area)) + (dc.IsRemoved ? "r" : "") +
         (dc.IsTrashed ? "t" : "");
  return s;
}

TEST(Rules, DealLaysOutPyramidAndStock) {
  BoardState b = Dealt({"h_13", "s_1"}, {"c_5", "d_8"});
  EXPECT_EQ(b.LayoutCards.size(), 28u);
  EXPECT_EQ(b.DeckCards.size(), 24u);
  EXPECT_EQ(At(b, 1, 1), "h_13");
  EXPECT_EQ(At(b, 2, 1), "s_1");
  EXPECT_EQ(b.DeckCards.front().first, "c_5");
  EXPECT_EQ(b.DeckCards.at("d_8").DeckIndex, 2);
  EXPECT_EQ(b.DeckOpenCardID, "c_5");
  EXPECT_TRUE(b.AltDeckOpenCardID.empty());
  EXPECT_EQ(b.LayoutCards.at("s_1").Sort, 1);  // the order's position is the record's sort key
}

TEST(Rules, IsCanSelectTable) {
  BoardState b = Dealt({});
  std::string left = At(b, 7, 3), right = At(b, 7, 4), above = At(b, 6, 3);
  struct Case {
    const char* what;
    std::string id;
    bool can;
  } before[] = {
      {"bottom row", At(b, 7, 1), true},
      {"covered", above, false},
      {"apex", At(b, 1, 1), false},
      {"stock open card", b.DeckOpenCardID, true},
      {"stock card below the top", StockAt(b, 1), false},
      {"no name", "", false},
      {"not a card", "x_99", false},
  };
  for (auto& c : before) EXPECT_EQ(b.IsCanSelect(c.id), c.can) << c.what;
  b.LayoutCards.at(left).IsRemoved = true;
  EXPECT_FALSE(b.IsCanSelect(above)) << "one of the two cards below is still there";
  b.LayoutCards.at(right).IsRemoved = true;
  EXPECT_TRUE(b.IsCanSelect(above)) << "both cards below gone";
  EXPECT_FALSE(b.IsCanSelect(left)) << "a removed card";
}

// Rows 1..6 for the boards below; the bottom row and the stock's top decide the hint.
const std::vector<std::string> kUpper = {"d_1", "d_2", "d_3",  "d_4",  "d_5",  "d_6", "d_7",
                                         "d_8", "d_9", "d_10", "d_11", "d_12", "c_1", "c_2",
                                         "c_3", "c_4", "c_5",  "c_6",  "c_7",  "c_8", "c_9"};
// Rows 1..6 without a pair among them once all are free: ranks 13, 12 and 11 only; row 6 opens with a King.
const std::vector<std::string> kHigh = {"d_1",  "d_2",  "d_3",  "d_4",  "d_5",  "d_6",  "d_7",
                                        "d_8",  "d_9",  "d_10", "d_11", "d_12", "d_13", "c_13",
                                        "h_13", "s_13", "c_12", "h_12", "s_12", "c_11", "h_11"};
std::vector<std::string> Rows(std::vector<std::string> upper, const std::vector<std::string>& bottom) {
  upper.insert(upper.end(), bottom.begin(), bottom.end());
  return upper;
}

TEST(Rules, HintSearchOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> bottom, stock, hint;
  } cases[] = {
      {"a King alone", {"h_1", "h_2", "h_3", "h_4", "h_5", "h_6", "s_13"}, {"c_5"}, {"s_13"}},
      {"the first free card with a partner, then the partner",
       {"h_1", "h_2", "h_3", "h_4", "h_5", "s_1", "s_2"},
       {"c_10"},
       {"h_3", "c_10"}},
      {"a pair before a later King",
       {"h_1", "h_2", "h_3", "h_4", "h_11", "s_13", "s_2"},
       {"c_5"},
       {"h_2", "h_11"}},
      {"nothing pairs", {"s_1", "h_1", "s_2", "h_2", "s_4", "h_4", "s_5"}, {"s_6"}, {}},
  };
  for (auto& c : cases) {
    BoardState b = Dealt(Rows(c.bottom == cases[3].bottom ? kHigh : kUpper, c.bottom), c.stock);
    EXPECT_EQ(b.SearchHintIds(), c.hint) << c.what;
  }
}

TEST(Rules, EndTestTable) {
  BoardState stuck = Dealt(Rows(kHigh, {"s_1", "h_1", "s_2", "h_2", "s_4", "h_4", "s_5"}), {"s_6", "s_3"});
  struct Case {
    const char* what;
    int deelRefresh, draws;
    bool deckOpen, altOpen;
    bool over;
  } cases[] = {
      {"re-deals left", 1, 0, false, false, false},
      {"a stock card to draw", 0, 0, true, false, false},
      {"a waste to turn over", 0, 1, false, true, false},
      {"re-decks but nothing to turn over", 0, 2, false, false, true},
      {"no re-deck, the waste only", 0, 0, false, true, true},
      {"nothing at all", 0, 0, false, false, true},
  };
  for (auto& c : cases) {
    BoardState b = stuck;
    b.DeelRefresh = c.deelRefresh;
    b.Draws = c.draws;
    b.DeckOpenCardID = c.deckOpen ? "s_6" : "";
    b.AltDeckOpenCardID = c.altOpen ? "s_3" : "";
    EXPECT_EQ(b.IsGameOverState(), c.over) << c.what;
  }
  // A move on the board keeps the game going: with the bottom row gone, row 6's King is free.
  BoardState k = stuck;
  k.DeelRefresh = 0;
  k.Draws = 0;
  k.DeckOpenCardID.clear();
  for (int x = 1; x <= 7; ++x) RemoveAt(k, 7, x);
  EXPECT_FALSE(k.IsGameOverState());
}

TEST(Rules, DrawMovesTheOpenCardAndTurnsUpTheNext) {
  BoardState b = Dealt({}, {"c_5", "d_8", "h_2"});
  auto r = rules::Draw(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->drawn, "c_5");
  EXPECT_EQ(r->prevAltOpen, "");
  EXPECT_EQ(r->newDeckOpen, "d_8");
  EXPECT_EQ(b.DeckOpenCardID, "d_8");
  EXPECT_EQ(b.AltDeckOpenCardID, "c_5");
  EXPECT_TRUE(b.DeckCards.at("c_5").IsTrashed);
  EXPECT_EQ(b.DeckCards.at("c_5").Area, Define::CardArea::AltDeck);
  EXPECT_EQ(b.DrawCountDeal, 1);
  ASSERT_EQ(b.Historys.size(), 1u);
  EXPECT_EQ(b.Historys.back().Action, Define::Action::Draw);
  r = rules::Draw(b);
  EXPECT_EQ(r->prevAltOpen, "c_5");
  // Drawing the whole stock leaves it empty, and a further draw changes nothing.
  while (rules::Draw(b)) {
  }
  EXPECT_TRUE(b.DeckOpenCardID.empty());
  EXPECT_EQ(b.DrawCountDeal, 24);
  std::string before = Snapshot(b);
  EXPECT_FALSE(rules::Draw(b));
  EXPECT_EQ(Snapshot(b), before);
}

TEST(Rules, ReDeckTurnsTheWasteOverWhileReDecksLast) {
  BoardState b = Dealt({}, {"c_5", "d_8"});
  EXPECT_FALSE(rules::CanReDeck(b)) << "empty waste";
  // Cards left in the stock: the waste is not turned over onto them.
  rules::Draw(b);
  rules::Draw(b);
  {
    std::string before = Snapshot(b);
    EXPECT_FALSE(rules::CanReDeck(b)) << "22 cards in the stock";
    EXPECT_FALSE(rules::ReDeck(b));
    EXPECT_EQ(Snapshot(b), before);
  }
  while (rules::Draw(b)) {
  }
  EXPECT_TRUE(rules::CanReDeck(b));
  // A waste card removed on the way stays out of the turned-over stock.
  b.DeckCards.at("d_8").IsRemoved = true;
  auto r = rules::ReDeck(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->cards.size(), 23u);
  EXPECT_EQ(r->cards.front().first, "c_5");
  EXPECT_TRUE(r->cards.front().second.IsTrashed) << "records as they were before";
  EXPECT_EQ(b.DeckOpenCardID, "c_5");
  EXPECT_TRUE(b.AltDeckOpenCardID.empty());
  EXPECT_EQ(b.Draws, Define::MaxDraws - 1);
  for (auto& [id, dc] : b.DeckCards)
    if (!dc.IsRemoved) {
      EXPECT_FALSE(dc.IsTrashed) << id;
    }
  // Out of re-decks (also a count below zero from a bad record): nothing changes.
  for (int draws : {0, -1}) {
    while (rules::Draw(b)) {
    }
    b.Draws = draws;
    std::string before = Snapshot(b);
    EXPECT_FALSE(rules::CanReDeck(b));
    EXPECT_FALSE(rules::ReDeck(b));
    EXPECT_EQ(Snapshot(b), before);
  }
}

TEST(Rules, ReDealSpendsOneOfTwo) {
  BoardState b;
  EXPECT_TRUE(rules::ReDeal(b));
  EXPECT_TRUE(rules::ReDeal(b));
  EXPECT_FALSE(rules::ReDeal(b));
  EXPECT_EQ(b.DeelRefresh, 0);
}

TEST(Rules, RemovalScoresAndOpensCards) {
  // Bottom row: K, 6, 7, 1, 12, 3, 10; row 6 starts with 8.
  BoardState b = Dealt(
      {"d_1", "d_2", "d_3", "d_4", "d_5", "d_6", "d_7", "d_8",  "d_9", "d_10", "d_11", "d_12", "c_1", "c_2",
       "c_3", "s_8", "c_4", "c_6", "c_7", "c_8", "c_9", "s_13", "s_6", "s_7",  "h_1",  "h_12", "h_3", "h_10"},
      {"h_5", "s_3"});
  auto k = rules::Remove(b, "s_13");
  ASSERT_TRUE(k);
  EXPECT_EQ(b.Score, 5);
  EXPECT_EQ(k->rowBonus, 0);
  EXPECT_FALSE(k->pyramidCleared);
  EXPECT_EQ(b.Historys.back().Score, 5);
  EXPECT_EQ(b.Historys.back().GUID, k->guid);
  auto p = rules::Remove(b, "s_6", "s_7");
  ASSERT_TRUE(p);
  EXPECT_EQ(b.Score, 10);
  EXPECT_TRUE(b.IsCanSelect("s_8"));  // both cards below the 8 are gone
  // A pyramid card with the stock's open card: the stock turns up its next card.
  auto s = rules::Remove(b, "s_8", "h_5");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->fromDeck);
  EXPECT_EQ(s->newDeckOpen, "s_3");
  EXPECT_EQ(b.DeckOpenCardID, "s_3");
  // Refused: not 13, not free, the same card twice, a King with a partner, unknown names.
  std::string before = Snapshot(b);
  for (auto [a, c] : std::vector<std::pair<std::string, std::string>>{{"h_1", "h_3"},
                                                                      {"c_4", "c_9"},
                                                                      {"h_1", "h_1"},
                                                                      {"h_1", ""},
                                                                      {"d_13", ""},
                                                                      {"x", "y"},
                                                                      {"h_1", "q_12"}})
    EXPECT_FALSE(rules::Remove(b, a, c)) << a << "+" << c;
  EXPECT_EQ(Snapshot(b), before);
  // Emptying row 7: the row bonus, and the cleared row reported for the banner.
  ASSERT_TRUE(rules::Remove(b, "h_1", "h_12"));
  auto last = rules::Remove(b, "h_3", "h_10");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rowBonus, 50);
  ASSERT_EQ(last->clearedRows.size(), 2u) << "one entry per removed card of the emptied row";
  EXPECT_EQ(last->clearedRows[0].YIndex, 7);
  EXPECT_EQ(b.Score, 5 * 5 + 50);
}

TEST(Rules, StockAndWastePairAndTheScoreSaturates) {
  BoardState b = Dealt({}, {"c_4", "h_9"});
  ASSERT_TRUE(rules::Draw(b));  // c_4 on the waste, h_9 open
  b.Score = INT32_MAX - 2;
  auto r = rules::Remove(b, "h_9", "c_4");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->bothFromStock);
  EXPECT_TRUE(r->fromDeck && r->fromAlt);
  EXPECT_EQ(b.AltDeckOpenCardID, "");
  EXPECT_EQ(b.DeckOpenCardID, StockAt(b, 2));
  EXPECT_EQ(b.Score, INT32_MAX);
}

TEST(Rules, ClearingThePyramid) {
  BoardState b = Dealt({"s_13"});
  for (int y = 2; y <= 7; ++y)
    for (int x = 1; x <= y; ++x) RemoveAt(b, y, x);
  auto r = rules::Remove(b, "s_13");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->pyramidCleared);
  EXPECT_EQ(r->rowBonus, 1000);
  EXPECT_FALSE(b.AnyPyramidCardLeft());
}

// A cleared pyramid earns 1000 without an undo in its deal and 500 without a hint, in Score at once.
TEST(Rules, ClearBonusesWithoutUndoOrHint) {
  struct Case {
    int undos, hints, noUndo, noHint;
  } cases[] = {{0, 0, 1000, 500}, {1, 0, 0, 500}, {0, 2, 1000, 0}, {3, 1, 0, 0}};
  for (const Case& c : cases) {
    BoardState b = Dealt({"s_13"});
    for (int y = 2; y <= 7; ++y)
      for (int x = 1; x <= y; ++x) RemoveAt(b, y, x);
    b.UndoCountDeal = c.undos;
    for (int i = 0; i < c.hints; ++i) rules::UseHint(b);
    auto r = rules::Remove(b, "s_13");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->noUndoBonus, c.noUndo) << c.undos << " " << c.hints;
    EXPECT_EQ(r->noHintBonus, c.noHint) << c.undos << " " << c.hints;
    EXPECT_EQ(b.Score, 1000 + 5 + c.noUndo + c.noHint) << c.undos << " " << c.hints;
  }
  // A removal that leaves a pyramid card earns neither.
  BoardState b = Dealt({"s_13"});
  for (int y = 2; y <= 7; ++y)
    for (int x = 1; x <= y; ++x)
      if (y < 7 || x > 1) RemoveAt(b, y, x);
  auto r = rules::Remove(b, "s_13");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->noUndoBonus + r->noHintBonus, 0);
  // The next deal counts its own hints.
  rules::UseHint(b);
  rules::ResetDeal(b);
  EXPECT_EQ(b.HintCountDeal, 0);
}

TEST(Rules, TheOpenStockCardAndTheWasteTop) {
  BoardState b = Dealt({}, {"h_5", "s_3", "c_9"});
  EXPECT_EQ(b.DeckOpenCardID, "h_5");
  // Two draws: the waste holds h_5 under s_3.
  ASSERT_TRUE(rules::Draw(b));
  ASSERT_TRUE(rules::Draw(b));
  EXPECT_EQ(b.AltDeckOpenCardID, "s_3");
  EXPECT_EQ(b.DeckOpenCardID, "c_9");
  EXPECT_EQ(rules::TurnUpNextStockCard(b), StockAt(b, 3));
  EXPECT_EQ(b.DeckOpenCardID, StockAt(b, 3));
  rules::UncoverWasteCard(b);
  EXPECT_EQ(b.AltDeckOpenCardID, "h_5");
  rules::UncoverWasteCard(b);
  EXPECT_EQ(b.AltDeckOpenCardID, "");
}

// Every move undone gives back the board as it was before it.
TEST(Rules, UndoRestoresTheBoardOfEachMove) {
  BoardState b = Dealt(
      {"d_1", "d_2", "d_3", "d_4", "d_5", "d_6", "d_7", "d_8",  "d_9", "d_10", "d_11", "d_12", "c_1", "c_2",
       "c_3", "s_8", "c_4", "c_6", "c_7", "c_8", "c_9", "s_13", "s_6", "s_7",  "h_1",  "h_12", "h_3", "h_10"},
      {"h_5", "c_10", "s_5"});
  std::vector<std::string> before;
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Draw(b));  // h_5 to the waste, c_10 open
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "s_13"));
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "c_10", "h_3"));  // the stock's top with a pyramid card
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "s_6", "s_7"));  // frees s_8
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "h_5", "s_8"));  // the waste's top with a pyramid card
  before.push_back(Snapshot(b));
  size_t draws = 0;
  while (rules::Draw(b)) ++draws;
  before.push_back(Snapshot(b));
  ASSERT_TRUE(rules::ReDeck(b));
  for (size_t i = before.size(); i-- > 0;) {
    size_t historyBefore = b.Historys.size();
    auto u = rules::UndoLast(b);
    ASSERT_TRUE(u);
    EXPECT_EQ(b.Historys.size(), historyBefore - 1);
    if (i == 5) {
      // The draws of the whole stock come back one by one.
      for (size_t d = 1; d < draws; ++d) ASSERT_TRUE(rules::UndoLast(b));
    }
    EXPECT_EQ(Snapshot(b), before[i]) << "undo back to state " << i;
  }
  EXPECT_FALSE(rules::UndoLast(b)) << "empty history";
  EXPECT_GT(b.UndoCountDeal, 0);
}

TEST(Rules, UndoTakesBackTheComboBonusAndItsChain) {
  BoardState b = Dealt({}, {"s_13"});
  auto r = rules::Remove(b, "s_13");
  ASSERT_TRUE(r);
  b.ExScoreHistorys[r->guid + "_C"] = 30;
  b.Score += 30;
  b.ComboCountsDeal = {2, 3};
  b.MaxComboCount = 3;
  auto u = rules::UndoLast(b);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scoreBack, 35);
  EXPECT_EQ(b.Score, 0);
  EXPECT_FALSE(b.ExScoreHistorys.Contains(r->guid + "_C"));
  EXPECT_EQ(b.ComboCountsDeal, std::vector<int>{2});
  EXPECT_EQ(b.MaxComboCount, 2);
}

// Undoing a deal's moves one by one and redoing them gives back each board as its move left it: the
// draws, the removals from every place, the whole-stock re-deck and a combo bonus.
TEST(Rules, RedoPutsBackEachUndoneMoveAsItWasMade) {
  BoardState b = Dealt(
      {"d_1", "d_2", "d_3", "d_4", "d_5", "d_6", "d_7", "d_8",  "d_9", "d_10", "d_11", "d_12", "c_1", "c_2",
       "c_3", "s_8", "c_4", "c_6", "c_7", "c_8", "c_9", "s_13", "s_6", "s_7",  "h_1",  "h_12", "h_3", "h_10"},
      {"h_5", "c_10", "s_5"});
  std::vector<std::string> after;
  ASSERT_TRUE(rules::Draw(b));
  after.push_back(Snapshot(b));
  auto k = rules::Remove(b, "s_13");
  ASSERT_TRUE(k);
  // A settled chain's bonus on the King's entry.
  b.ExScoreHistorys[k->guid + "_C"] = 30;
  b.Score += 30;
  b.ComboCountsDeal = {2};
  b.MaxComboCount = 2;
  after.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "c_10", "h_3"));
  after.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "s_6", "s_7"));
  after.push_back(Snapshot(b));
  ASSERT_TRUE(rules::Remove(b, "h_5", "s_8"));  // the waste's top with a pyramid card
  after.push_back(Snapshot(b));
  while (rules::Draw(b)) after.push_back(Snapshot(b));
  ASSERT_TRUE(rules::ReDeck(b));
  after.push_back(Snapshot(b));

  rules::RedoList redo;
  EXPECT_FALSE(rules::RedoLast(b, redo)) << "nothing undone yet";
  while (rules::UndoLast(b, redo)) {
  }
  ASSERT_EQ(redo.boards.size(), after.size());
  const int undos = b.UndoCountDeal;
  std::vector<Define::Action> actions;
  for (size_t i = 0; i < after.size(); ++i) {
    auto r = rules::RedoLast(b, redo);
    ASSERT_TRUE(r) << i;
    actions.push_back(r->action);
    EXPECT_EQ(Snapshot(b), after[i]) << "redo of move " << i;
    if (i == 1) {
      EXPECT_EQ(r->removed, std::vector<std::string>{"s_13"});
      EXPECT_EQ(r->scoreGain, rules::kRemoveScore + 30);  // the King's and its chain's
      EXPECT_EQ(b.ExScoreHistorys.at(k->guid + "_C"), 30);
      EXPECT_EQ(b.ComboCountsDeal, std::vector<int>{2});
      EXPECT_EQ(b.MaxComboCount, 2);
    }
    if (i == 2) {
      EXPECT_EQ(r->removed.size(), 2u);
      EXPECT_EQ(r->newDeckOpen, "s_5") << "the stock's top went: the next one turns up";
    }
  }
  EXPECT_EQ(actions.front(), Define::Action::Draw);
  EXPECT_EQ(actions.back(), Define::Action::ReDeck);
  EXPECT_EQ(b.Draws, Define::MaxDraws - 1);
  EXPECT_EQ(b.UndoCountDeal, undos) << "the undos stay counted";
  EXPECT_EQ(b.ComboCount, 0);
  EXPECT_TRUE(redo.empty());
  EXPECT_FALSE(rules::RedoLast(b, redo));
}

// The re-deck's redo names the waste cards that go back to the stock with their records as they are
// then; a draw's names the card and the waste's top it lands on.
TEST(Rules, RedoOfAReDeckAndADrawNamesTheirCards) {
  BoardState b = Dealt({});
  const std::string last = StockAt(b, 23), beforeLast = StockAt(b, 22);
  while (rules::Draw(b)) {
  }
  ASSERT_TRUE(rules::ReDeck(b));
  rules::RedoList redo;
  ASSERT_TRUE(rules::UndoLast(b, redo));  // the re-deck
  ASSERT_TRUE(rules::UndoLast(b, redo));  // the last draw
  auto d = rules::RedoLast(b, redo);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->action, Define::Action::Draw);
  EXPECT_EQ(d->drawn, last);
  EXPECT_EQ(d->prevAltOpen, beforeLast);
  EXPECT_EQ(d->newDeckOpen, "");
  auto r = rules::RedoLast(b, redo);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->action, Define::Action::ReDeck);
  ASSERT_EQ(r->redecked.size(), 24u);
  for (auto& [id, dc] : r->redecked) {
    EXPECT_FALSE(dc.IsTrashed) << id;
    EXPECT_EQ(dc.Area, Define::CardArea::Deck) << id;
  }
  EXPECT_EQ(r->newDeckOpen, b.DeckOpenCardID);
  EXPECT_FALSE(r->newDeckOpen.empty());
}

// Auto-play runs the same rule changes: its history and score agree with what it did.
TEST(Rules, AutoPlayUsesTheGameRules) {
  std::mt19937 rng(11);
  int cleared = 0;
  for (int g = 0; g < 50; ++g) {
    BoardState b;
    DealBoard(b, rng);
    AutoPlayResult r = PlayPyramid(b);
    cleared += r.cleared;
    EXPECT_EQ(b.Historys.size(), static_cast<size_t>(r.removals + r.draws + r.redecks));
    EXPECT_EQ(b.DrawCountDeal, r.draws);
    EXPECT_EQ(b.Draws, Define::MaxDraws - r.redecks);
    EXPECT_GE(b.Score, 5 * r.removals);
    EXPECT_EQ(r.cleared, !b.AnyPyramidCardLeft());
    if (!r.cleared) {
      EXPECT_TRUE(b.SearchHintIds().empty());
    }
  }
  EXPECT_GT(cleared, 0);
}

}  // namespace
