// A seeded pyramid played by the game (moves as its auto-play makes them, at a player's uneven pace) and
// by the engine-free auto-play at the same moments scores the same, combos and clear bonuses included.
#include <numeric>

#include "rules/auto_play.h"
#include "rules/deal_code.h"
#include "support/board_fixture.h"

namespace {

class AutoPlayScore : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
  }
};

// Seconds from one move to the next: quick runs, pauses that let a chain settle, and gaps at the edges of
// the windows.
constexpr double kPace[] = {0.25, 0.25, 0.6, 2.3, 0.25, 1.9, 0.4, 2.05, 0.3, 1.2, 2.21};

// The first seeds whose pyramid the auto-play policy clears and does not clear.
std::pair<uint64_t, uint64_t> ClearedAndStuckSeeds() {
  std::optional<uint64_t> cleared, stuck;
  for (uint64_t seed = 1; seed < 200 && !(cleared && stuck); ++seed) {
    BoardState b;
    rules::ResetDeal(b);
    rules::Deal(b, rules::DealOrderFromSeed(seed));
    (PlayPyramid(b).cleared ? cleared : stuck).emplace(seed);
  }
  return {cleared.value_or(0), stuck.value_or(0)};
}

TEST_F(AutoPlayScore, TheGameAndTheEngineFreeAutoPlayScoreAlike) {
  auto [clearedSeed, stuckSeed] = ClearedAndStuckSeeds();
  ASSERT_NE(clearedSeed, 0u);
  ASSERT_NE(stuckSeed, 0u);
  for (uint64_t seed : {clearedSeed, stuckSeed}) {
    SCOPED_TRACE(seed);
    // The board at rest (after a cleared pyramid, once the next one is dealt).
    RunUntil(
        [&] {
          return PyramidManager::MovingCount() == 0 && pm->Board().AnyPyramidCardLeft() &&
                 engine->scene().FindGameObjectsWithTag("Animate").empty();
        },
        4000);
    std::vector<std::string> order;
    for (auto& [key, id] : rules::DealOrderFromSeed(seed)) order.push_back(id);
    ArrangeBoard(order);
    RunUntil([&] { return !pm->Combos().Pending() && pm->Board().ComboCount == 0; }, 4000);
    BoardRig::Of(*pm).Score = 0;
    BoardRig::Of(*pm).MaxComboCount = 0;
    pm->ComboCountGame = 0;
    BoardRig::Of(*pm).ComboCountsDeal.clear();
    BoardState start = pm->Board();

    // The game: each move once the board takes input, as its auto-play makes it.
    std::vector<double> times;
    bool combos = false;
    for (int move = 0; move < 300; ++move) {
      RunUntil([&] { return PyramidManager::MovingCount() == 0; }, 4000);
      auto hint = pm->SearchHint();
      if (hint.empty() && pm->Board().DeckOpenCardID.empty() && !rules::CanReDeck(pm->Board())) break;
      times.push_back(Now());
      if (hint.empty()) {
        pm->DrawCard();
      } else {
        for (Card* c : hint) pm->SelectCard(c);
      }
      combos = combos || pm->Board().ComboCount >= 2;
      if (!pm->Board().AnyPyramidCardLeft()) break;  // the next pyramid is not this test's
      Wait(kPace[move % std::size(kPace)]);
    }
    RunUntil([&] { return !pm->Combos().Pending(); }, 4000);
    EXPECT_TRUE(combos);

    // The rules alone, the same moves at the same times.
    BoardState b = start;
    rules::ComboChain chain;
    AutoPlayResult r = PlayPyramid(b, chain, [&](int move) {
      return move < static_cast<int>(times.size()) ? times[move] : times.back() + 100;
    });
    EXPECT_EQ(static_cast<size_t>(r.removals + r.draws + r.redecks), times.size());
    EXPECT_EQ(r.cleared, seed == clearedSeed);
    EXPECT_EQ(pm->Board().Score, b.Score);
    EXPECT_EQ(pm->Board().MaxComboCount, b.MaxComboCount);
    auto sum = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    // A cleared pyramid's chains may have gone into the game's count with the next deal.
    EXPECT_EQ(pm->ComboCountGame + sum(pm->Board().ComboCountsDeal), sum(b.ComboCountsDeal));
    if (!r.cleared) {
      EXPECT_EQ(pm->Board().ComboCountsDeal, b.ComboCountsDeal);
    }
    EXPECT_GT(b.MaxComboCount, 1);
  }
}

}  // namespace
