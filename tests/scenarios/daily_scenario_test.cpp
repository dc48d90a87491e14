// The deal of the day with the real binary: a date deals the same pyramid in any data folder and with
// any seed, the next day another; a game in progress is resumed and stays a daily game; games played to
// their end keep the records and the streak over the next day and a skipped one; the menu's row deals
// today's.
#include <gtest/gtest.h>

#include <fstream>

#include "rules/daily_deal.h"
#include "rules/deal_code.h"
#include "savefmt/daily_file.h"
#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string CodeOf(const char* date) {
  return Quoted(rules::EncodeDealCode(rules::DailySeed(*rules::ParseDailyDate(date))));
}

TEST(DailyScenario, ADateDealsTheSamePyramidInEveryFolderAndTheNextDayAnother) {
  fs::path a = TempDir("daily_a"), b = TempDir("daily_b"), c = TempDir("daily_c");
  auto run = [](const fs::path& d, const std::string& args) {
    return RunGame(d, "--headless " + args + " --frames 200 --dump-state '" + (d / "s.json").string() + "'");
  };
  ASSERT_EQ(run(a, "--seed 3 --daily 2027-01-03"), 0);
  ASSERT_EQ(run(b, "--seed 99 --daily 2027-01-03"), 0);
  ASSERT_EQ(run(c, "--seed 3 --daily 2027-01-04"), 0);
  const std::string sa = Read(a / "s.json"), sb = Read(b / "s.json"), sc = Read(c / "s.json");
  EXPECT_EQ(Field(sa, "DailyDate"), "\"2027-01-03\"");
  EXPECT_EQ(Field(sa, "DealCode"), CodeOf("2027-01-03"));
  EXPECT_EQ(Field(sb, "DealCode"), Field(sa, "DealCode"));
  EXPECT_EQ(Section(sb, "LayoutCards"), Section(sa, "LayoutCards"));
  EXPECT_EQ(Field(sc, "DailyDate"), "\"2027-01-04\"");
  EXPECT_EQ(Field(sc, "DealCode"), CodeOf("2027-01-04"));
  EXPECT_NE(Field(sc, "DealCode"), Field(sa, "DealCode"));

  // Restarted with another day asked for: the game in progress is resumed, still the first day's.
  ASSERT_EQ(run(a, "--daily 2027-01-04"), 0);
  const std::string again = Read(a / "s.json");
  EXPECT_EQ(Field(again, "DailyDate"), "\"2027-01-03\"");
  EXPECT_EQ(Field(again, "DealCode"), Field(sa, "DealCode"));
  // Without --daily, an ordinary game is no daily one.
  fs::path o = TempDir("daily_none");
  ASSERT_EQ(run(o, "--seed 3"), 0);
  EXPECT_EQ(Field(Read(o / "s.json"), "DailyDate"), "\"\"");

  EXPECT_NE(RunGame(o, "--headless --daily 2027-02-29 --frames 1"), 0) << "no such day";
  EXPECT_NE(RunGame(o, "--headless --daily 03-01-2027 --frames 1"), 0);
  for (auto& d : {a, b, c, o}) fs::remove_all(d);
}

// Each day's game played to its end: the day's best, the days played and the streak; the day after
// continues the streak, a skipped day starts it again. A new game from the result screen is no daily
// game.
TEST(DailyScenario, RecordsAndTheStreakOverTheNextDayAndASkippedDay) {
  fs::path d = TempDir("daily_streak");
  // Each run quits on the result screen: the game is over, so the next start deals the day asked for.
  auto play =
      [&](const char* date, bool newGame) {
        std::ofstream(d / "play.txt")
            << "wait 5\nauto 400\nwait 3\ndump " << (d / "end.json").string() << "\n"
            << (newGame ? "button ResultNewGameButton\nwait 4\ndump " + (d / "new.json").string() + "\n" : "")
            << "quit\n";
        return RunGame(d, std::string("--headless --no-ads --seed 7 --daily ") + date + " --script '" +
                              (d / "play.txt").string() + "'");
      };
  struct Day {
    const char* date;
    int days, streak;
  } days[] = {{"2027-01-03", 1, 1}, {"2027-01-04", 2, 2}, {"2027-01-06", 3, 1}};
  for (const Day& day : days) {
    const bool last = &day == &days[2];
    ASSERT_EQ(play(day.date, last), 0) << day.date;
    const std::string end = Read(d / "end.json");
    EXPECT_EQ(Field(end, "SceneDiv"), "3") << day.date;  // the result screen
    EXPECT_EQ(Field(end, "DailyDate"), Quoted(day.date));
    const DailyFile f = DailyFile::Load(d.string());
    EXPECT_EQ(f.records.last, day.date);
    EXPECT_EQ(f.records.best, std::stoi(Field(end, "Score"))) << day.date;
    EXPECT_EQ(f.records.days, day.days) << day.date;
    EXPECT_EQ(f.records.streak, day.streak) << day.date;
  }
  EXPECT_EQ(Field(Read(d / "new.json"), "DailyDate"), "\"\"") << "a new game from the result screen";
  // That game in progress is resumed: no deal of the day replaces it, and the records stay.
  const DailyFile kept = DailyFile::Load(d.string());
  ASSERT_EQ(RunGame(d, "--headless --daily 2027-01-07 --frames 200 --dump-state '" +
                           (d / "kept.json").string() + "'"),
            0);
  EXPECT_EQ(Field(Read(d / "kept.json"), "DailyDate"), "\"\"");
  EXPECT_EQ(DailyFile::Load(d.string()).records, kept.records);

  // The menu's row deals today's deal, asked as a new game.
  std::ofstream(d / "menu.txt") << "wait 5\nbutton MenuButton\nwait 1\nbutton ExtrasRow\nwait 1\n"
                                   "button DailyDealRow\nbutton DialogOKButton\nwait 6\ndump "
                                << (d / "menu.json").string() << "\nquit\n";
  const std::string before = rules::FormatDailyDate(rules::LocalToday());
  ASSERT_EQ(RunGame(d, "--headless --no-ads --script '" + (d / "menu.txt").string() + "'"), 0);
  const std::string after = rules::FormatDailyDate(rules::LocalToday());
  const std::string menu = Read(d / "menu.json"), date = Field(menu, "DailyDate");
  EXPECT_TRUE(date == Quoted(before) || date == Quoted(after)) << date;
  if (date.size() == 12) {
    EXPECT_EQ(Field(menu, "DealCode"), CodeOf(date.substr(1, 10).c_str()));
  }
  fs::remove_all(d);
}

}  // namespace
