// The deal of the day: asking for it (the menu's row, --daily) and the "Daily" file's note of the game
// and its records.
#include <cstdio>

#include "game/pyramid_manager.h"
#include "rules/daily_deal.h"
#include "savefmt/daily_file.h"
#include "services/analytics.h"
#include "services/app_context.h"

void PyramidManager::RequestDailyDeal(const std::string& date) {
  auto d = rules::ParseDailyDate(date);
  if (!d) return;
  // The chosen pyramid replaces any deal already decided.
  NextDeal.clear();
  NextDealSeed.reset();
  RequestedDealSeed = rules::DailySeed(*d);
  RequestedDailyDate = rules::FormatDailyDate(*d);
}

void PyramidManager::DailyDealTrigger(const std::string& date, std::function<void()> onYes) {
  if (IsMoving() || IsShowDialog || !SettingsLoaded() || !rules::ParseDailyDate(date)) return;
  ShowTwoChoiceDialog("Q_003", [this, date, onYes = std::move(onYes)] {
    if (onYes) onYes();
    RequestDailyDeal(date);
    StartOwnNewGame();
    Analytics::LogEvent("DailyDeal");
  });
}

void PyramidManager::NoteDailyGame() {
  const std::string& folder = AppContext::Current().saves.filePath;
  DailyFile f = DailyFile::Load(folder);
  f.gameDate = DailyDate;
  f.gameId = ScoreGUID;
  if (!f.Save(folder)) std::fprintf(stderr, "the daily records could not be written\n");
}

void PyramidManager::RecordDailyGame(int score) {
  auto d = rules::ParseDailyDate(DailyDate);
  if (!d) return;
  const std::string& folder = AppContext::Current().saves.filePath;
  DailyFile f = DailyFile::Load(folder);
  rules::RecordDailyGame(f.records, *d, score);
  if (!f.Save(folder)) std::fprintf(stderr, "the daily records could not be written\n");
}
