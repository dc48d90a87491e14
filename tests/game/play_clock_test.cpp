// The playing time as the line under the score writes it.
#include "game/play_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayClockTime, MinutesAndSecondsThenHours) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0:00"},       {9, "0:09"},         {59, "0:59"}, {61, "1:01"},          {3599, "59:59"},
      {3600, "1:00:00"}, {36061, "10:01:01"}, {-5, "0:00"}, {360000, "100:00:00"},
  };
  for (auto [seconds, shown] : cases) EXPECT_EQ(PlayClock::FormatTime(seconds), shown) << seconds;
}

}  // namespace
