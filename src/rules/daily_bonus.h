// The daily bonus's clock arithmetic: the stored "yyyyMMddHHmmss" local time, read exactly and written
// in the Gregorian calendar whatever the device's locale, and the whole-day test. Plain functions.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

// A local date and time as the player's clock shows it.
struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalTime&) const = default;
};

// Exactly 14 digits naming a real date and time (24-hour clock); anything else is nullopt.
// The days of a Gregorian month (1-12).
int DaysInMonth(int year, int month);

std::optional<LocalTime> ParseBonusTime(std::string_view s);
std::string FormatBonusTime(const LocalTime& t);
// Seconds from `from` to `to` (negative when `to` is earlier), on the proleptic Gregorian calendar.
long long SecondsBetween(const LocalTime& from, const LocalTime& to);
// The bonus is due when at least one whole day has passed since it was taken. A stored time that is
// missing or does not parse counts as due, so a damaged record cannot keep the bonus away for good.
bool IsDailyBonusDue(const std::optional<std::string>& taken, const LocalTime& now);
// Seconds from `now` until the bonus is due: 0 when it is due now.
long long SecondsUntilDailyBonus(const std::optional<std::string>& taken, const LocalTime& now);

// The device's local time for a moment, and now.
LocalTime LocalTimeOf(std::time_t t);
LocalTime LocalNow();
// The moment `seconds` after `t`, in local-time fields (days and months roll over).
LocalTime AddSeconds(const LocalTime& t, long long seconds);

}  // namespace rules
