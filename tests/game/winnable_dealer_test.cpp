// The winnable-only deals' search: every candidate decided, the next seed searched for on a worker.
#include "game/winnable_dealer.h"

#include <gtest/gtest.h>

#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "rules/solver.h"

namespace {

// A pyramid that takes the search long to decide is still dealt when it can be cleared: seed 29 needs
// about 150,000 positions (more than a capped search allowed), seed 993 well over a million to be lost.
TEST(WinnableDealer, DecidesEveryCandidateAndKeepsUnknownForACancel) {
  EXPECT_EQ(WinnableDealer::Search(29, 1), 29u);
  const uint64_t after993 = WinnableDealer::Search(993, 1);
  EXPECT_NE(after993, 993u);
  BoardState b;
  rules::ResetDeal(b);
  rules::Deal(b, rules::DealOrderFromSeed(after993));
  EXPECT_EQ(rules::Solve(b).verdict, rules::SolveVerdict::Winnable);
  // Cancelled: the search stops at once with the first candidate.
  std::atomic<bool> cancel{true};
  EXPECT_EQ(WinnableDealer::Search(993, 1, &cancel), 993u);
  // The dealer hands out the same seeds for the same draws, whatever the worker's timing.
  std::mt19937 r1(5), r2(5);
  WinnableDealer d1, d2;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d1.Take(r1), d2.Take(r2));
}

}  // namespace
