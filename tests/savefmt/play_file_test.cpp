// The moves and time file: written and read back whole; damaged, impossible or missing reads as empty.
#include "savefmt/play_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(PlayFileTest, RoundTripsAndReadsDamageAsEmpty) {
  PlayFile f;
  f.gameId = "3f2a99e0c1";
  f.moves = 137;
  f.milliseconds = 3'723'456;
  ASSERT_EQ(PlayFile::Parse(f.Format()), f);
  f.moves = 999'999'999;
  f.milliseconds = PlayFile::kMaxMilliseconds;
  ASSERT_EQ(PlayFile::Parse(f.Format()), f) << "the largest counts";

  const char* damaged[] = {
      "",                                                  // nothing
      "GameId=ab\nMoves=3\n",                              // no time
      "Moves=3\nMilliseconds=10\n",                        // no game
      "GameId=ab\nMoves=-3\nMilliseconds=10\n",            // negative
      "GameId=ab\nMoves=3\nMilliseconds=1.5\n",            // not a count
      "GameId=ab\nMoves=1234567890\nMilliseconds=10\n",    // more moves than an int holds
      "GameId=ab\nMoves=3\nMilliseconds=9999999999999\n",  // longer than any game
      "GameId=ab\nMoves=3\nMilliseconds=10\nMoves=4\n",    // said twice
      "GameId=a b\nMoves=3\nMilliseconds=10\n",            // not an id
      "GameId=\nMoves=3\nMilliseconds=10\n",               // an empty id
      "GameId=ab\nMoves=3\nMilliseconds=10\nExtra=1\n",    // a key it does not know
      "GameId=ab\nMoves=3\nMilliseconds=10\ngarbage\n",    // a line without a value
  };
  for (const char* t : damaged) EXPECT_FALSE(PlayFile::Parse(t)) << t;
  constexpr char kZero[] = "GameId=ab\nMoves=3\0\nMilliseconds=10\n";
  EXPECT_FALSE(PlayFile::Parse(std::string(kZero, sizeof kZero - 1))) << "a zero byte in a count";
}

TEST(PlayFileTest, LoadsWhatWasSavedAndEmptyForMissingOrDamagedFiles) {
  auto dir = std::filesystem::temp_directory_path() / ("kelbrin_play_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EXPECT_EQ(PlayFile::Load(dir.string()), PlayFile{});
  PlayFile f;
  f.gameId = "c0ffee";
  f.moves = 12;
  f.milliseconds = 65'432;
  ASSERT_TRUE(f.Save(dir.string()));
  EXPECT_EQ(PlayFile::Load(dir.string()), f);
  std::ofstream(dir / "Play") << "GameId=c0ffee\nMoves=x\nMilliseconds=1\n";
  EXPECT_EQ(PlayFile::Load(dir.string()), PlayFile{});
  // Far larger than any such file: not read at all.
  std::ofstream(dir / "Play") << f.Format() << std::string(4096, '\n');
  EXPECT_EQ(PlayFile::Load(dir.string()), PlayFile{});
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Play");  // a folder where the file would be
  EXPECT_EQ(PlayFile::Load(dir.string()), PlayFile{});
  std::filesystem::remove_all(dir);
}

}  // namespace
