// The daily bonus's time: exact parsing, writing, and the whole-day test.
#include "rules/daily_bonus.h"

#include <gtest/gtest.h>

namespace {

using rules::LocalTime;

TEST(DailyBonusTest, ParsesExactlyFourteenDigitsOfARealTime) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"20240229235959", true},
      {"20230229120000", false},  // leap day only in a leap year
      {"19991231000000", true},
      {"20240431000000", false},
      {"20241301000000", false},
      {"20240100000000", false},
      {"20240101240000", false},
      {"20240101006000", false},
      {"20240101000060", false},
      {"2024010100000", false},
      {"202401010000000", false},
      {"2024-01-01 000", false},
      {"", false},
      {"２０２４0101000000", false},
      {"00000101000000", false},
  };
  for (auto& c : cases) EXPECT_EQ(rules::ParseBonusTime(c.text).has_value(), c.ok) << c.text;
  EXPECT_EQ(*rules::ParseBonusTime("20240229235958"), (LocalTime{2024, 2, 29, 23, 59, 58}));
  EXPECT_EQ(rules::FormatBonusTime({2024, 2, 9, 7, 5, 3}), "20240209070503");
}

TEST(DailyBonusTest, DueAfterAWholeDayOnly) {
  const LocalTime taken{2024, 12, 31, 22, 30, 0};
  const std::string stored = rules::FormatBonusTime(taken);
  struct Case {
    long long after;  // seconds since the bonus was taken
    bool due;
    long long left;  // seconds until it is due
  } cases[] = {
      {0, false, 86400},
      {23 * 3600 + 59 * 60, false, 60},
      {86399, false, 1},
      {86400, true, 0},
      {3 * 86400, true, 0},
      {-60, false, 86460},  // a clock set back: a day from when it was taken
      {-3 * 86400, false, 4 * 86400},
  };
  for (auto& c : cases) {
    const LocalTime now = rules::AddSeconds(taken, c.after);
    EXPECT_EQ(rules::IsDailyBonusDue(stored, now), c.due) << c.after;
    EXPECT_EQ(rules::SecondsUntilDailyBonus(stored, now), c.left) << c.after;
  }
  EXPECT_EQ(rules::AddSeconds(taken, 86400), (LocalTime{2025, 1, 1, 22, 30, 0}));
  // A first start stores two days back; a missing or damaged time counts as due.
  EXPECT_TRUE(rules::IsDailyBonusDue(rules::FormatBonusTime(rules::AddSeconds(taken, -2 * 86400)), taken));
  EXPECT_TRUE(rules::IsDailyBonusDue(std::nullopt, taken));
  EXPECT_TRUE(rules::IsDailyBonusDue(std::string("garbage"), taken));
  EXPECT_EQ(rules::SecondsUntilDailyBonus(std::string("garbage"), taken), 0);
  EXPECT_TRUE(rules::IsDailyBonusDue(std::string("20241331000000"), taken));
}

}  // namespace
