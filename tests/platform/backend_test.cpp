#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "platform/platform_test_support.h"
#include "platform/sdl/sdl_backend.h"
#include "services/house_ads.h"
#include "services/local/local_game_service.h"

namespace eng {
namespace {

using platform_test::TempDir;

BackendOptions InFolder(const std::filesystem::path& dir) {
  BackendOptions o;
  o.dataDir = dir.string();
  o.standIns.ads.loadDelay = 3.5;
  return o;
}

// What every desktop bundle holds: the local game service in the data folder, the house ads as asked,
// the SDL audio, and no native dialog (the game's own modal stands in).
void ExpectDesktopParts(Backend& b, const std::filesystem::path& dir) {
  ASSERT_TRUE(b);
  EXPECT_EQ(b.platform->PrivateFilesPath(), dir.string());
  ASSERT_NE(b.clock, nullptr);
  EXPECT_EQ(b.dialog, nullptr);
  auto* local = dynamic_cast<LocalGameService*>(b.gameService.get());
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->Opened());
  EXPECT_TRUE(std::filesystem::exists(dir / "GameService.db"));
  auto* house = dynamic_cast<HouseAds*>(b.ads.get());
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->Config().loadDelay, 3.5);
  EXPECT_TRUE(b.startAudio && b.restAudio);
  ASSERT_TRUE(b.resize);
}

TEST(Backend, HeadlessBundleStepsItsOwnClockAndWaitsForNothing) {
  auto dir = TempDir("data");
  Backend b = MakeHeadlessBackend(InFolder(dir), nullptr);
  ExpectDesktopParts(b, dir);
  EXPECT_TRUE(b.clock->IsManual());
  EXPECT_EQ(b.platform->ScreenWidth(), 1080);
  EXPECT_EQ(b.platform->ScreenHeight(), 1920);
  EXPECT_EQ(b.inputWait, nullptr) << "frames run back to back";
  EXPECT_EQ(b.window, nullptr);
  EXPECT_FALSE(b.wake);
  EXPECT_TRUE(b.resize(500, 700));
  EXPECT_EQ(b.platform->ScreenWidth(), 500);
  EXPECT_EQ(b.platform->ScreenHeight(), 700);

  BackendOptions sized = InFolder(dir);
  sized.width = 720;
  sized.height = 1280;
  Backend c = MakeHeadlessBackend(sized, nullptr);
  ASSERT_TRUE(c);
  EXPECT_EQ(c.platform->ScreenWidth(), 720);
  EXPECT_EQ(c.platform->ScreenHeight(), 1280);
}

TEST(Backend, WindowBundleOpensWhereThePlacementSaysAndWakesFromAnotherThread) {
  auto dir = TempDir("data");
  BackendOptions o = InFolder(dir);
  std::string folderSeen;
  o.place = [&](const std::string& folder, const std::vector<DisplayBounds>&, WindowPlacement& w) {
    folderSeen = folder;
    EXPECT_EQ(w.width, 540) << "the backend's own size";
    EXPECT_EQ(w.height, 960);
    w.width = 420;
    w.height = 610;
  };
  std::string error;
  Backend b = MakeSdlBackend(o, &error);
  if (!b) GTEST_SKIP() << "no window here: " << error;
  ExpectDesktopParts(b, dir);
  EXPECT_EQ(folderSeen, dir.string()) << "the hook finds the window file in the data folder";
  EXPECT_FALSE(b.clock->IsManual());
  ASSERT_NE(b.window, nullptr);
  WindowFrame f;
  ASSERT_TRUE(b.window->Frame(&f));
  EXPECT_EQ(f.width, 420);
  EXPECT_EQ(f.height, 610);
  ASSERT_NE(b.inputWait, nullptr);
  ASSERT_TRUE(b.wake);
  PlatformEvents startup;
  b.platform->PollEvents(startup);
  std::thread worker(b.wake);
  worker.join();
  EXPECT_TRUE(b.inputWait->WaitForInput(10000)) << "the wake-up ends the wait";
}

}  // namespace
}  // namespace eng
