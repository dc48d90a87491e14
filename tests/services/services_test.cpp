// The services stand-ins keep nothing that grows with the number of games played.
#include <gtest/gtest.h>

#include <string>

#include "services/analytics.h"
#include "services/social_wrap.h"

namespace {

TEST(Services, AnAchievementIsKeptOnceHoweverOftenItIsUnlocked) {
  SocialWrap::Clear();
  for (int game = 0; game < 1000; ++game) {
    SocialWrap::UnlockAchievement("achievement_first_step");
    SocialWrap::UnlockAchievement(game % 2 ? "achievement_first_pyramid" : "achievement_clean_up");
  }
  EXPECT_EQ(SocialWrap::Unlocked(),
            (std::vector<std::string>{"achievement_first_step", "achievement_clean_up", "achievement_first_pyramid"}));
  SocialWrap::Clear();
}

TEST(Services, TheAnalyticsLogKeepsTheMostRecentEvents) {
  Analytics::Clear();
  for (size_t i = 0; i < Analytics::kKept * 10 + 3; ++i) Analytics::LogEvent("e" + std::to_string(i));
  const auto& got = Analytics::Events();
  ASSERT_EQ(got.size(), Analytics::kKept);
  EXPECT_EQ(got.back(), "e" + std::to_string(Analytics::kKept * 10 + 2));
  EXPECT_EQ(got.front(), "e" + std::to_string(Analytics::kKept * 9 + 3));
  Analytics::Clear();
}

}  // namespace
