// A whole game through its result screen with the real binary: the daily bonus, a game played to its
// end, a continue paid with coins, the second end, a new game, and a restart that keeps the coins and
// the statistics.
#include <gtest/gtest.h>

#include <fstream>

#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

TEST(ResultScenario, EndContinueWithCoinsEndAgainAndANewGameSurviveARestart) {
  fs::path d = TempDir("result");
  auto dump = [&](const char* name) { return "dump " + (d / name).string() + "\n"; };
  std::ofstream(d / "play.txt") << "wait 5\nbutton CoinButton\nwait 3\n"
                                << dump("bonus.json") << "auto 400\nwait 2\n"
                                << dump("first.json") << "button ContinueCoinButton\nwait 4\n"
                                << dump("continued.json") << "auto 400\nwait 2\n"
                                << dump("second.json") << "button ResultNewGameButton\nwait 4\n"
                                << dump("new.json") << "quit\n";
  // Without ads: the new game after three minutes would show an interstitial first.
  ASSERT_EQ(RunGame(d, "--headless --no-ads --seed 7 --script '" + (d / "play.txt").string() + "'"), 0);
  std::string bonus = Read(d / "bonus.json"), first = Read(d / "first.json"),
              cont = Read(d / "continued.json"), second = Read(d / "second.json"),
              fresh = Read(d / "new.json");
  EXPECT_EQ(Field(bonus, "Coin"), "15");
  EXPECT_EQ(Field(bonus, "IsCanGetDailyBounus"), "false");
  EXPECT_EQ(Field(first, "SceneDiv"), "3");
  EXPECT_EQ(Field(first, "GameCount"), "1");
  EXPECT_EQ(Field(cont, "SceneDiv"), "2");
  EXPECT_EQ(Field(cont, "Continues"), "1");
  EXPECT_EQ(Field(cont, "Coin"), "5");
  EXPECT_EQ(Field(cont, "Score"), Field(first, "Score"));
  EXPECT_EQ(Field(cont, "DeelRefresh"), "2");
  EXPECT_NE(cont.find("\"ContinueWithCoin\""), std::string::npos);
  EXPECT_EQ(Field(second, "SceneDiv"), "3");
  EXPECT_EQ(Field(second, "GameCount"), "1");  // the same game, ended twice
  EXPECT_EQ(Field(fresh, "SceneDiv"), "2");
  EXPECT_EQ(Field(fresh, "Score"), "0");
  EXPECT_EQ(Field(fresh, "Continues"), "0");
  EXPECT_NE(Field(fresh, "ScoreGUID"), Field(second, "ScoreGUID"));

  ASSERT_EQ(
      RunGame(d, "--headless --seed 8 --frames 120 --dump-state '" + (d / "restart.json").string() + "'"), 0);
  std::string again = Read(d / "restart.json");
  EXPECT_EQ(Field(again, "Coin"), "5");
  EXPECT_EQ(Field(again, "GameCount"), "1");
  EXPECT_EQ(Field(again, "IsCanGetDailyBounus"), "false");
  fs::remove_all(d);
}

// A seed repeats the deal, never the game's identity: two seeded runs in one data folder, each played to
// its end, are two games in the statistics.
TEST(ResultScenario, TwoSeededRunsInOneFolderAreTwoGames) {
  fs::path d = TempDir("seeded_twice");
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    fs::path out = d / ("end" + std::to_string(run) + ".json");
    fs::path start = d / ("start" + std::to_string(run) + ".json");
    std::ofstream(d / "play.txt") << "wait 5\ndump " << start.string() << "\nauto 400\nwait 2\ndump "
                                  << out.string() << "\nquit\n";
    ASSERT_EQ(RunGame(d, "--headless --no-ads --seed 7 --script '" + (d / "play.txt").string() + "'"), 0);
    dumps[run] = Read(out);
    EXPECT_EQ(Field(dumps[run], "SceneDiv"), "3") << "run " << run << " ended its game";
    if (run == 1) {
      EXPECT_EQ(Field(Read(start), "DealCode"), Field(Read(d / "start0.json"), "DealCode"));
    }
  }
  EXPECT_NE(Field(dumps[0], "ScoreGUID"), Field(dumps[1], "ScoreGUID"));
  EXPECT_EQ(Field(dumps[0], "GameCount"), "1");
  EXPECT_EQ(Field(dumps[1], "GameCount"), "2");
  fs::remove_all(d);
}

}  // namespace
