// The deal of the day: dates, the date's seed (fixed, different day to day, and winnable when the rules
// play the solver's line), and the records' streak over midnight and skipped days.
#include "rules/daily_deal.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "rules/solver.h"

namespace {

using rules::CivilDate;

TEST(DailyDealTest, ParsesOnlyRealDatesInTheirOneForm) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2024-02-29", true},   {"2023-02-29", false}, {"2000-02-29", true},   {"1900-02-29", false},
      {"1970-01-01", true},   {"1969-12-31", false}, {"9999-12-31", true},   {"2024-04-31", false},
      {"2024-13-01", false},  {"2024-00-10", false}, {"2024-01-00", false},  {"2024-1-01", false},
      {"20240101", false},    {"2024/01/01", false}, {"2024-01-01 ", false}, {"", false},
      {"２024-01-01", false}, {"+024-01-01", false},
  };
  for (auto& c : cases) EXPECT_EQ(rules::ParseDailyDate(c.text).has_value(), c.ok) << c.text;
  EXPECT_EQ(*rules::ParseDailyDate("2027-01-03"), (CivilDate{2027, 1, 3}));
  EXPECT_EQ(rules::FormatDailyDate({2027, 1, 3}), "2027-01-03");
}

TEST(DailyDealTest, DayNumbersRunWithoutGapsOverMonthsYearsAndLeapDays) {
  EXPECT_EQ(rules::DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(rules::DayNumber({2000, 3, 1}) - rules::DayNumber({2000, 2, 28}), 2);
  EXPECT_EQ(rules::DayNumber({2100, 3, 1}) - rules::DayNumber({2100, 2, 28}), 1);
  CivilDate d{1999, 12, 25};
  for (long long n = rules::DayNumber(d); n < rules::DayNumber({2001, 1, 10}); ++n) {
    CivilDate e = rules::DateOfDay(n);
    ASSERT_EQ(rules::DayNumber(e), n);
    ASSERT_TRUE(rules::ParseDailyDate(rules::FormatDailyDate(e))) << rules::FormatDailyDate(e);
  }
}

BoardState BoardOf(uint64_t seed) {
  BoardState b;
  rules::ResetDeal(b);
  rules::Deal(b, rules::DealOrderFromSeed(seed));
  return b;
}

// A year of dates: each deal is one of its own date's sequence, with a short code, different from every
// other day's, and cleared when the rules play the solver's line from the deal.
TEST(DailyDealTest, AYearOfDaysEachGetsItsOwnWinnableDeal) {
  std::set<uint64_t> seen;
  const long long first = rules::DayNumber({2027, 1, 1});
  for (long long n = first; n < first + 365; ++n) {
    const CivilDate d = rules::DateOfDay(n);
    const std::string name = rules::FormatDailyDate(d);
    const uint64_t seed = rules::DailySeed(d);
    ASSERT_EQ(seed, rules::DailySeed(d)) << name;
    ASSERT_TRUE(seen.insert(seed).second) << name << " repeats a deal";
    ASSERT_EQ(rules::EncodeDealCode(seed).size(), 9u) << name;
    bool inSequence = false;
    for (int i = 0; i < 256 && !inSequence; ++i) inSequence = rules::DailyCandidate(d, i) == seed;
    ASSERT_TRUE(inSequence) << name;

    BoardState b = BoardOf(seed);
    rules::SolveResult r = rules::Solve(b);
    ASSERT_EQ(r.verdict, rules::SolveVerdict::Winnable) << name;
    for (auto& m : r.line) ASSERT_TRUE(rules::ApplySolveMove(b, m)) << name << " " << rules::ToString(m);
    for (auto& [id, lc] : b.LayoutCards) ASSERT_TRUE(lc.IsRemoved) << name << " leaves " << id;
  }
}

// The first winnable candidate is taken: the ones before it are not winnable. Over a year some days
// must skip candidates, or the test would show nothing.
TEST(DailyDealTest, TakesTheFirstWinnableCandidate) {
  int skipped = 0;
  const long long first = rules::DayNumber({2027, 1, 1});
  for (long long n = first; n < first + 365; ++n) {
    const CivilDate d = rules::DateOfDay(n);
    const uint64_t seed = rules::DailySeed(d);
    for (int i = 0; rules::DailyCandidate(d, i) != seed; ++i, ++skipped) {
      BoardState b = BoardOf(rules::DailyCandidate(d, i));
      rules::SolveLimits limits;
      limits.maxNodes = 400'000;
      EXPECT_NE(rules::Solve(b, limits).verdict, rules::SolveVerdict::Winnable) << rules::FormatDailyDate(d);
    }
  }
  EXPECT_GT(skipped, 0);
}

TEST(DailyDealTest, RecordsKeepTheDaysBestAndTheStreakOverMidnightAndSkippedDays) {
  const CivilDate d1{2026, 12, 31}, d2{2027, 1, 1}, d3{2027, 1, 2}, d5{2027, 1, 4};
  rules::DailyRecords r;
  EXPECT_EQ(rules::ShowDaily(r, d1), (rules::DailyShown{0, 0, 0, false}));

  rules::RecordDailyGame(r, d1, 300);
  rules::RecordDailyGame(r, d1, 120);  // a worse game the same day keeps the best
  EXPECT_EQ(r, (rules::DailyRecords{"2026-12-31", 300, 1, 1}));
  EXPECT_EQ(rules::ShowDaily(r, d1), (rules::DailyShown{300, 1, 1, true}));
  // Past midnight the streak holds for a day, the best is the new day's.
  EXPECT_EQ(rules::ShowDaily(r, d2), (rules::DailyShown{0, 1, 1, false}));

  // Yesterday's deal, ended after midnight, still counts for yesterday.
  rules::RecordDailyGame(r, d1, 450);
  EXPECT_EQ(r, (rules::DailyRecords{"2026-12-31", 450, 1, 1}));

  rules::RecordDailyGame(r, d2, 90);
  rules::RecordDailyGame(r, d3, 200);
  EXPECT_EQ(r, (rules::DailyRecords{"2027-01-02", 200, 3, 3}));
  // An older day's deal played late changes nothing.
  rules::RecordDailyGame(r, d1, 9999);
  EXPECT_EQ(r, (rules::DailyRecords{"2027-01-02", 200, 3, 3}));

  // A skipped day: the streak is gone from the shown records, and the next game starts it again.
  EXPECT_EQ(rules::ShowDaily(r, d5), (rules::DailyShown{0, 3, 0, false}));
  rules::RecordDailyGame(r, d5, 50);
  EXPECT_EQ(r, (rules::DailyRecords{"2027-01-04", 50, 4, 1}));
  EXPECT_EQ(rules::ShowDaily(r, d5), (rules::DailyShown{50, 4, 1, true}));

  // A clock set back shows no streak and no best, and keeps the records.
  EXPECT_EQ(rules::ShowDaily(r, d3), (rules::DailyShown{0, 4, 0, false}));
}

}  // namespace
