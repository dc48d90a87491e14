// The deal of the day's date arithmetic, seed and records.
#include "rules/daily_deal.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "rules/board_rules.h"
#include "rules/board_state.h"
#include "rules/daily_bonus.h"
#include "rules/deal_code.h"
#include "rules/solver.h"

namespace rules {

namespace {

uint64_t Mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Fixed so that a date's deal never changes between versions: changing either changes every day's deal.
constexpr uint64_t kDailySalt = 0x4b656c6272696e44ull;
constexpr uint64_t kDailyNodes = 400'000;
constexpr int kDailyTries = 256;

}  // namespace

std::optional<CivilDate> ParseDailyDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto num = [&](size_t at, size_t n, int* out) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
  };
  CivilDate d;
  if (!num(0, 4, &d.year) || !num(5, 2, &d.month) || !num(8, 2, &d.day)) return std::nullopt;
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string FormatDailyDate(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// Howard Hinnant's days-from-civil.
long long DayNumber(const CivilDate& d) {
  const long long y = d.year - (d.month <= 2);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate DateOfDay(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

CivilDate LocalToday() {
  LocalTime t = LocalNow();
  return {t.year, t.month, t.day};
}

uint64_t DailyCandidate(const CivilDate& d, int i) {
  uint64_t h = Mix(kDailySalt ^ static_cast<uint64_t>(DayNumber(d)));
  h = Mix(h + static_cast<uint64_t>(i));
  return h & ((uint64_t{1} << kShortSeedBits) - 1);
}

uint64_t DailySeed(const CivilDate& d) {
  uint64_t seed = DailyCandidate(d, 0);
  for (int i = 0; i < kDailyTries; ++i) {
    seed = DailyCandidate(d, i);
    BoardState b;
    ResetDeal(b);
    Deal(b, DealOrderFromSeed(seed));
    SolveLimits limits;
    limits.maxNodes = kDailyNodes;
    if (Solve(b, limits).verdict == SolveVerdict::Winnable) return seed;
  }
  return seed;
}

void RecordDailyGame(DailyRecords& r, const CivilDate& date, int score) {
  score = std::max(score, 0);
  const long long day = DayNumber(date);
  auto last = ParseDailyDate(r.last);
  if (last && day < DayNumber(*last)) return;
  if (last && day == DayNumber(*last)) {
    r.best = std::max(r.best, score);
    return;
  }
  const bool follows = last && day == DayNumber(*last) + 1;
  r.streak = follows ? std::min(r.streak, std::numeric_limits<int>::max() - 1) + 1 : 1;
  r.days = std::min(r.days, std::numeric_limits<int>::max() - 1) + 1;
  r.best = score;
  r.last = FormatDailyDate(date);
}

DailyShown ShowDaily(const DailyRecords& r, const CivilDate& today) {
  DailyShown s;
  s.days = r.days;
  auto last = ParseDailyDate(r.last);
  if (!last) return s;
  const long long gap = DayNumber(today) - DayNumber(*last);
  s.playedToday = gap == 0;
  if (s.playedToday) s.best = r.best;
  if (gap == 0 || gap == 1) s.streak = r.streak;
  return s;
}

}  // namespace rules
