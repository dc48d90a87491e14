// House ads with the real binary: a lost game continued by a video, coins earned by one that survive a
// restart, and a run without ads whose video button stays unusable.
#include <gtest/gtest.h>

#include <fstream>

#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

TEST(AdsScenario, ContinueByVideoAndCoinsByVideoSurviveARestart) {
  fs::path d = TempDir("ads");
  auto dump = [&](const char* name) { return "dump " + (d / name).string() + "\n"; };
  std::ofstream(d / "play.txt") << "wait 5\nbutton CoinButton\nwait 3\n"  // the daily bonus
                                << "button CoinButton\nwait 0.5\nbutton DialogOKButton\nwait 0.5\n"
                                << dump("watching.json") << "wait 5\n"
                                << dump("coins.json") << "auto 400\nwait 2\n"
                                << dump("first.json") << "button ContinueButton\nwait 1\n"
                                << dump("continuing.json") << "wait 4\n"
                                << dump("continued.json") << "quit\n";
  ASSERT_EQ(RunGame(d, "--headless --seed 7 --ad-video-seconds 2 --ad-load-delay 0.5 --script '" +
                           (d / "play.txt").string() + "'"),
            0);
  std::string watching = Read(d / "watching.json"), coins = Read(d / "coins.json"),
              first = Read(d / "first.json"), continuing = Read(d / "continuing.json"),
              cont = Read(d / "continued.json");
  EXPECT_EQ(Field(watching, "Coin"), "15");
  EXPECT_NE(watching.find("\"ShowRewardVideoStart_G\""), std::string::npos);
  EXPECT_EQ(Field(coins, "Coin"), "30");
  EXPECT_NE(coins.find("\"ShowRewardVideoComplete_G\""), std::string::npos);
  EXPECT_EQ(Field(first, "SceneDiv"), "3");
  EXPECT_EQ(Field(continuing, "SceneDiv"), "0");  // the video is on screen
  EXPECT_EQ(Field(cont, "SceneDiv"), "2");
  EXPECT_EQ(Field(cont, "Continues"), "1");
  EXPECT_EQ(Field(cont, "Score"), Field(first, "Score"));
  EXPECT_NE(cont.find("\"ContinueWithAd\""), std::string::npos);

  ASSERT_EQ(
      RunGame(d, "--headless --seed 8 --frames 120 --dump-state '" + (d / "restart.json").string() + "'"), 0);
  EXPECT_EQ(Field(Read(d / "restart.json"), "Coin"), "30");
  fs::remove_all(d);
}

TEST(AdsScenario, WithoutAdsTheVideoContinueStaysUnusable) {
  fs::path d = TempDir("noads");
  std::ofstream(d / "play.txt") << "wait 5\nauto 400\nwait 2\nbutton ContinueButton\nwait 3\ndump "
                                << (d / "end.json").string() << "\nquit\n";
  ASSERT_EQ(RunGame(d, "--headless --no-ads --seed 7 --script '" + (d / "play.txt").string() + "'"), 0);
  std::string end = Read(d / "end.json");
  EXPECT_EQ(Field(end, "SceneDiv"), "3");
  EXPECT_EQ(Field(end, "Continues"), "0");
  EXPECT_EQ(end.find("\"ShowRewardVideoStart_C\""), std::string::npos);
  fs::remove_all(d);
}

}  // namespace
