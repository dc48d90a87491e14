// What an ended game reports to the game service.
#include "scoring/social_data.h"

#include "services/service_ids.h"
#include "support/board_fixture.h"

namespace {

using S = ServiceIds;

class SocialDataFixture : public PlayFixture {
 protected:
  int Steps(const std::string& id) {
    for (auto& r : service_->AchievementRows())
      if (r.state.id == id) return r.state.steps;
    return -1;
  }
  bool Visible(const std::string& id) {
    for (auto& r : service_->AchievementRows())
      if (r.state.id == id) return !r.state.hidden;
    return false;
  }
  // Ends a game with these figures as the result step does, and lets the reporting run out.
  void End(ScoreState& stats, GameScore game) {
    stats.AddGameScore(game);
    StartSequence(stats, game);
    Wait(2);
  }
  void StartSequence(const ScoreState& stats, const GameScore& game) {
    eng::StartSequence(scoring::SetSocialData(stats, game));
  }
  static GameScore Game(const char* guid, int score, int combos = 0, int pyramids = 0, int continues = 0) {
    GameScore g(guid);
    g.Score = score;
    g.MaxCombos = combos;
    g.Pyramids = pyramids;
    g.Continues = continues;
    return g;
  }
};

TEST_F(SocialDataFixture, TheFirstGameWithABestOf4999UnlocksBeginnerOnly) {
  ScoreState stats(true);
  End(stats, Game("g1", 4999, 3, 1));
  EXPECT_TRUE(Earned(S::achievement_beginner));
  EXPECT_FALSE(Earned(S::achievement_intermediate));
  EXPECT_TRUE(Earned(S::achievement_combo_chain_3));
  EXPECT_FALSE(Earned(S::achievement_combo_chain_5));
  EXPECT_TRUE(Earned(S::achievement_nice_to_meet_you));
  EXPECT_EQ(Steps(S::achievement_journey_to_egypt), 1);
  // 4999 points added: 49 steps for each solar deity.
  EXPECT_EQ(Steps(S::achievement_solar_deity_horus), 49);
  bool best = false;
  for (auto& b : service_->BoardRows())
    if (b.id == S::leaderboard_high_score) best = b.best == 4999;
  EXPECT_TRUE(best);
}

TEST_F(SocialDataFixture, AContinuedGamesSecondEndingCountsOnlyWhatItAdded) {
  ScoreState stats(true);
  End(stats, Game("g1", 500, 0, 1, 0));
  EXPECT_EQ(Steps(S::achievement_journey_to_egypt), 1);
  int horus = Steps(S::achievement_solar_deity_horus);
  // The same game continued and ended again with 250 more points: no play count, 2 more score steps.
  End(stats, Game("g1", 750, 0, 1, 1));
  EXPECT_EQ(stats.GameCount, 1);
  EXPECT_EQ(Steps(S::achievement_journey_to_egypt), 1);
  EXPECT_EQ(Steps(S::achievement_solar_deity_horus), horus + 2);
  EXPECT_TRUE(Earned(S::achievement_first_continue));
  EXPECT_EQ(Steps(S::achievement_total_continue_5), 1);
}

TEST_F(SocialDataFixture, AnUnlockedExpertRevealsMaster) {
  EXPECT_FALSE(Visible(S::achievement_master));
  ScoreState stats(true);
  End(stats, Game("g1", 30000));
  EXPECT_TRUE(Earned(S::achievement_expert));
  EXPECT_FALSE(Earned(S::achievement_master));
  EXPECT_TRUE(Visible(S::achievement_master));
}

TEST_F(SocialDataFixture, SignedOutNothingIsReported) {
  service_->behaviour.signedOut = true;
  SocialWrap::Login();
  Frames(3);
  ASSERT_FALSE(SocialWrap::IsLogin());
  ScoreState stats(true);
  End(stats, Game("g1", 20000, 8, 3));
  EXPECT_TRUE(SocialWrap::Sent().empty());
  EXPECT_FALSE(Earned(S::achievement_beginner));
}

}  // namespace
