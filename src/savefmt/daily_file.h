// The deal of the day's side file "Daily" beside the save files: its records and which game on the board
// is a daily one (its date and the game's id, so a restored game stays one). "key=value" lines; a file
// that is damaged in any line, or missing, reads as empty.
#pragma once
#include <optional>
#include <string>

#include "rules/daily_deal.h"

struct DailyFile {
  rules::DailyRecords records;
  std::string gameDate;  // the daily game's date, "" when none was started
  std::string gameId;    // that game's ScoreGUID

  bool operator==(const DailyFile&) const = default;

  static std::optional<DailyFile> Parse(const std::string& text);
  std::string Format() const;
  static DailyFile Load(const std::string& folder);
  bool Save(const std::string& folder) const;
};
