// The deal of the day: a local date names one pyramid, the same for every player, derived from the date
// alone and always one the solver can clear; and the daily records (the day's best score, the days
// played, the streak of days in a row). Plain functions, no clock but LocalToday.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Exactly "YYYY-MM-DD" naming a real date from 1970 to 9999; anything else is nullopt.
std::optional<CivilDate> ParseDailyDate(std::string_view s);
std::string FormatDailyDate(const CivilDate& d);
// Days since 1970-01-01 on the proleptic Gregorian calendar, and back.
long long DayNumber(const CivilDate& d);
CivilDate DateOfDay(long long days);
// The device's local date now.
CivilDate LocalToday();

// The date's deal: the first seed of the date's own sequence whose pyramid the solver proves can be
// cleared, within a fixed node budget so every build and machine agrees. Seeds have short codes.
uint64_t DailySeed(const CivilDate& d);
// The sequence DailySeed walks: its i-th candidate for the date.
uint64_t DailyCandidate(const CivilDate& d, int i);

// What the side file keeps. `last` is the latest day whose deal ended a game ("" before the first).
struct DailyRecords {
  std::string last;
  int best = 0;    // the best score of that day's deal
  int days = 0;    // days whose deal was played
  int streak = 0;  // days in a row up to `last`
  bool operator==(const DailyRecords&) const = default;
};

// A game of `date`'s deal ended with `score`. A later day counts one more day played and extends the
// streak when it follows `last`, or starts it again; the same day keeps its best; an earlier day's deal,
// played late, changes nothing.
void RecordDailyGame(DailyRecords& r, const CivilDate& date, int score);

// The records as shown on `today`: the best is today's (0 before today's game), and the streak holds
// while its last day is today or yesterday.
struct DailyShown {
  int best = 0, days = 0, streak = 0;
  bool playedToday = false;
  bool operator==(const DailyShown&) const = default;
};
DailyShown ShowDaily(const DailyRecords& r, const CivilDate& today);

}  // namespace rules
