// The daily records' file: written and read back whole; damaged or missing reads as empty.
#include "savefmt/daily_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(DailyFileTest, RoundTripsAndReadsDamageAsEmpty) {
  DailyFile f;
  f.records = {"2027-01-03", 1234, 5, 2};
  f.gameDate = "2027-01-03";
  f.gameId = "3f2a-99";
  ASSERT_EQ(DailyFile::Parse(f.Format()), f);
  EXPECT_EQ(DailyFile::Parse(""), DailyFile{});

  const char* damaged[] = {
      "Last=2027-02-30\nBest=1\nDays=1\nStreak=1\n",   // no such day
      "Last=2027-01-03\nBest=-4\nDays=1\nStreak=1\n",  // negative
      "Last=2027-01-03\nBest=1\nDays=1\nStreak=2\n",   // a streak longer than the days
      "Last=\nBest=0\nDays=3\nStreak=1\n",             // days without a last day
      "Last=2027-01-03\nBest=1\nDays=0\nStreak=0\n",   // a last day without days
      "Last=2027-01-03\nBest=1\nDays=1\nStreak=1\nGameId=a b\n",
      "Last=2027-01-03\nBest=99999999999\nDays=1\nStreak=1\n",
      "garbage\n",
  };
  for (const char* t : damaged) EXPECT_FALSE(DailyFile::Parse(t)) << t;
}

TEST(DailyFileTest, LoadsWhatWasSavedAndEmptyForMissingOrDamagedFiles) {
  auto dir = std::filesystem::temp_directory_path() / ("kelbrin_daily_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EXPECT_EQ(DailyFile::Load(dir.string()), DailyFile{});
  DailyFile f;
  f.records = {"2027-01-03", 80, 1, 1};
  ASSERT_TRUE(f.Save(dir.string()));
  EXPECT_EQ(DailyFile::Load(dir.string()), f);
  std::ofstream(dir / "Daily") << "Last=2027-01-03\nDays=x\n";
  EXPECT_EQ(DailyFile::Load(dir.string()), DailyFile{});
  std::filesystem::remove_all(dir);
}

}  // namespace
