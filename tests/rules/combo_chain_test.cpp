// The combo chain on explicit times: its window, its extension while the banner rests, a fresh hint, an
// undone removal, and the bonus table.
#include "rules/combo_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/board_rules.h"
#include "support/dealt_board.h"

namespace {

TEST(ComboChain, BonusTable) {
  struct Case {
    int n, bonus;
  } cases[] = {{0, 16500}, {1, 0},    {2, 10},    {3, 30},     {4, 100},    {5, 350},   {6, 1000},
               {7, 2100},  {8, 3300}, {10, 6000}, {15, 14500}, {16, 16500}, {40, 16500}};
  for (auto c : cases) EXPECT_EQ(rules::ComboBonus(c.n), c.bonus) << c.n;
}

// One step of a scenario: a removal at `t` (with a fresh hint or not), the last move undone, or a look
// at the chain's length at `t`.
struct Event {
  enum Kind { Remove, RemoveAfterHint, Undo, Count } kind;
  double t;
  int count = 0;  // for Count: ComboCount then
};

struct Scenario {
  const char* name;
  std::vector<Event> events;
  std::vector<int> chains;  // ComboCountsDeal in the end
  int bonus;                // combo bonus in Score in the end
};

TEST(ComboChain, Scenarios) {
  using E = Event;
  const Scenario scenarios[] = {
      {"a lone removal closes after the window without a bonus",
       {{E::Remove, 0}, {E::Count, 2.19, 1}, {E::Count, 2.2, 0}},
       {},
       0},
      {"a second removal within the window makes two, settled 2 s after it",
       {{E::Remove, 0}, {E::Remove, 2.1}, {E::Count, 4.09, 2}, {E::Count, 4.1, 0}},
       {2},
       10},
      {"a removal after the window starts a new chain",
       {{E::Remove, 0}, {E::Remove, 2.2}, {E::Count, 2.2, 1}},
       {},
       0},
      {"removals while the banner rests extend the chain",
       {{E::Remove, 0}, {E::Remove, 1}, {E::Remove, 2.9}, {E::Remove, 4.8}, {E::Count, 6.79, 4}},
       {4},
       100},
      {"a removal at the settle moment starts a new chain after the award",
       {{E::Remove, 0}, {E::Remove, 1}, {E::Remove, 3}, {E::Count, 3, 1}, {E::Remove, 4}},
       {2, 2},
       20},
      {"a removal with a fresh hint does not extend a running chain",
       {{E::Remove, 0}, {E::RemoveAfterHint, 0.5}, {E::Count, 0.5, 1}, {E::Count, 2.2, 0}},
       {},
       0},
      {"a fresh hint does not stop a chain from starting",
       {{E::RemoveAfterHint, 0}, {E::Count, 0, 1}, {E::Remove, 1}},
       {2},
       10},
      {"an undone removal ends the chain without a bonus",
       {{E::Remove, 0}, {E::Remove, 1}, {E::Undo, 1.5}, {E::Count, 1.5, 0}, {E::Count, 3, 0}},
       {},
       0},
      {"after an undo the next removal starts afresh",
       {{E::Remove, 0}, {E::Undo, 0.5}, {E::Remove, 1}, {E::Count, 3.1, 1}, {E::Remove, 3.15}},
       {2},
       10},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    BoardState b = Dealt({}, {});
    rules::ComboChain chain;
    for (const Event& e : s.events) {
      switch (e.kind) {
        case E::Remove:
        case E::RemoveAfterHint: {
          b.Historys.emplace_back(Define::Action::Remove, 0, std::string("s_1"), nullptr, std::nullopt,
                                  nullptr);
          chain.OnRemoval(b, e.t, b.Historys.back().GUID, e.kind == E::RemoveAfterHint);
          break;
        }
        case E::Undo:
          ASSERT_TRUE(rules::UndoLast(b));
          break;
        case E::Count:
          chain.Settle(b, e.t);
          EXPECT_EQ(b.ComboCount, e.count) << "at " << e.t;
          break;
      }
    }
    chain.Settle(b, 100);
    EXPECT_FALSE(chain.Pending());
    EXPECT_EQ(b.ComboCount, 0);
    EXPECT_EQ(b.ComboCountsDeal, s.chains);
    int max = 0;
    for (int n : s.chains) max = std::max(max, n);
    EXPECT_EQ(b.MaxComboCount, max);
    EXPECT_EQ(b.Score, s.bonus);  // the hand-made entries score nothing themselves
    EXPECT_EQ(b.ExScoreHistorys.size(), s.chains.size());
  }
}

TEST(ComboChain, TheAwardIsKeptUnderTheLastRemovalAndUndoTakesItBack) {
  BoardState b = Dealt({}, {});
  rules::ComboChain chain;
  std::vector<std::string> guids;
  for (double t : {0.0, 0.5, 1.0}) {
    b.Historys.emplace_back(Define::Action::Remove, 5, std::string("s_1"), nullptr, std::nullopt, nullptr);
    guids.push_back(b.Historys.back().GUID);
    rules::ComboStep step = chain.OnRemoval(b, t, guids.back());
    EXPECT_TRUE(step.counted);
    EXPECT_EQ(step.banner, t > 0);
  }
  ASSERT_TRUE(chain.DueAt());
  EXPECT_DOUBLE_EQ(*chain.DueAt(), 3.0);
  EXPECT_FALSE(chain.Settle(b, 2.99));
  auto award = chain.Settle(b, 3.0);
  ASSERT_TRUE(award);
  EXPECT_EQ(award->guid, guids.back());
  EXPECT_EQ(award->count, 3);
  EXPECT_EQ(award->bonus, 30);
  EXPECT_EQ(b.ExScoreHistorys.at(guids.back() + "_C"), 30);
  EXPECT_FALSE(chain.Settle(b, 10));  // settled once
  // Undo of the last removal takes the bonus and the chain back with it.
  b.Score = 45;
  auto undo = rules::UndoLast(b);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->scoreBack, 35);
  EXPECT_TRUE(b.ComboCountsDeal.empty());
  EXPECT_EQ(b.MaxComboCount, 0);
}

TEST(ComboChain, ResetGameDropsTheRunningChain) {
  BoardState b = Dealt({}, {});
  rules::ComboChain chain;
  b.Historys.emplace_back(Define::Action::Remove, 5, std::string("s_1"), nullptr, std::nullopt, nullptr);
  chain.OnRemoval(b, 0, b.Historys.back().GUID);
  b.Score = 99;
  b.MaxComboCount = 4;
  b.ComboCountsDeal = {4};
  b.UndoCountDeal = 2;
  rules::ResetGame(b, chain);
  EXPECT_FALSE(chain.Pending());
  EXPECT_EQ(b.ComboCount, 0);
  EXPECT_EQ(b.Score, 0);
  EXPECT_EQ(b.MaxComboCount, 0);
  EXPECT_TRUE(b.ComboCountsDeal.empty());
  EXPECT_EQ(b.UndoCountDeal, 0);
  EXPECT_EQ(b.DeelRefresh, Define::MaxDeelRefresh);
}

}  // namespace
