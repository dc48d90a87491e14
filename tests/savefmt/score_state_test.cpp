// The statistics arithmetic: first game, a continued game's second ending, the top lists' length and
// order, and totals that stop at the int range.
#include <gtest/gtest.h>

#include <climits>

#include "savefmt/save_codec.h"
#include "savefmt/save_records.h"

namespace {

GameScore Game(const std::string& guid, int score, int combos = 0, int pyramids = 0) {
  GameScore g(guid);
  g.Score = score;
  g.MaxCombos = combos;
  g.Pyramids = pyramids;
  return g;
}

TEST(ScoreStateTest, TheFirstGameIsTheTotalsAndEveryTopList) {
  ScoreState s(true);
  EXPECT_EQ(s.BestScore(), 0);
  GameScore g = Game("a", 300, 4, 1);
  g.Undos = 2;
  g.DrawCount = 30;
  s.AddGameScore(g);
  EXPECT_EQ(s.GameCount, 1);
  EXPECT_EQ(*s.Total->GUID, "a");
  EXPECT_EQ(s.Total->Score, 300);
  EXPECT_EQ(s.Total->MaxCombos, 4);
  EXPECT_EQ(s.Total->DrawCount, 30);
  EXPECT_EQ(*s.LastAdded->GUID, "lastadded");  // its GUID is never changed
  EXPECT_EQ(s.LastAdded->Undos, 2);
  ASSERT_EQ(s.ScoreTops.size(), 1u);
  EXPECT_EQ(s.MaxCombosTops.size(), 1u);
  EXPECT_EQ(s.PyramidsTops.size(), 1u);
  EXPECT_EQ(s.BestScore(), 300);
  EXPECT_EQ(s.BestMaxCombos(), 4);
  EXPECT_EQ(s.BestPyramids(), 1);
}

TEST(ScoreStateTest, AContinuedGameReplacesItsEntriesAndAddsTheDifference) {
  ScoreState s(true);
  s.AddGameScore(Game("other", 100, 1, 0));
  GameScore first = Game("g", 500, 6, 2);
  first.DrawCount = 20;
  s.AddGameScore(first);
  GameScore second = first;
  second.Continues = 1;
  second.Score = 800;
  second.DrawCount = 30;
  second.Pyramids = 3;
  s.AddGameScore(second);
  EXPECT_EQ(s.GameCount, 2);
  EXPECT_EQ(s.Total->Score, 100 + 800);
  EXPECT_EQ(s.Total->Continues, 1);
  EXPECT_EQ(s.Total->DrawCount, 30);
  EXPECT_EQ(s.Total->Pyramids, 3);
  EXPECT_EQ(s.LastAdded->Score, 300);
  EXPECT_EQ(s.LastAdded->MaxCombos, 0);
  for (auto* list : {&s.ScoreTops, &s.MaxCombosTops, &s.PyramidsTops}) {
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(*list->front().GUID, "g");
    EXPECT_EQ(list->front().Score, 800);
  }
}

TEST(ScoreStateTest, TopListsKeepElevenHighestFirstAndEqualsInOrderOfArrival) {
  ScoreState s(true);
  for (int i = 0; i < 12; ++i) s.AddGameScore(Game("g" + std::to_string(i), 10 * (i + 1)));
  ASSERT_EQ(s.ScoreTops.size(), 11u);
  EXPECT_EQ(s.ScoreTops.front().Score, 120);
  EXPECT_EQ(s.ScoreTops.back().Score, 20);  // the lowest of twelve is gone
  EXPECT_EQ(s.GameCount, 12);
  // Every game has MaxCombos 0: the eleven earliest stay, in order.
  EXPECT_EQ(*s.MaxCombosTops.front().GUID, "g0");
  EXPECT_EQ(*s.MaxCombosTops.back().GUID, "g10");
  ScoreState eq(true);
  eq.AddGameScore(Game("early", 50));
  eq.AddGameScore(Game("late", 50));
  EXPECT_EQ(*eq.ScoreTops[0].GUID, "early");
  EXPECT_EQ(*eq.ScoreTops[1].GUID, "late");
}

TEST(ScoreStateTest, TotalsStopAtTheIntRangeAndMissingPartsAreMade) {
  ScoreState s;  // as read from a file without its totals
  s.AddGameScore(Game("a", 5));
  ASSERT_TRUE(s.Total && s.LastAdded);
  EXPECT_EQ(s.Total->Score, 5);
  s.Total->Score = INT_MAX;
  s.GameCount = INT_MAX;
  s.AddGameScore(Game("b", 1000));
  EXPECT_EQ(s.Total->Score, INT_MAX);
  EXPECT_EQ(s.GameCount, INT_MAX);
  // The record survives its file.
  auto back = DecodeScoreState(EncodeScoreState(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Total->Score, INT_MAX);
  EXPECT_EQ(back->ScoreTops.size(), 2u);
}

}  // namespace
