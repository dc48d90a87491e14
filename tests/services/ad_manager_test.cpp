// The ad manager's loading, retry and reachability rules over a scripted provider, on a 0.1 s clock.
#include "services/ad_manager.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "common/timing.h"
#include "services/house_ads.h"
#include "support/board_fixture.h"

namespace {

// Loads answer at once (inside Load, as some networks do) with `loadOk`; Show follows `showOk`.
class ScriptedProvider : public AdProvider {
 public:
  void SetListener(Listener l) override { listener = std::move(l); }
  void Load(AdKind k) override {
    ++loads[k];
    loaded[k] = loadOk;
    if (listener) listener(k, loadOk ? AdEvent::Loaded : AdEvent::FailedToLoad);
  }
  bool IsLoaded(AdKind k) const override {
    auto it = loaded.find(k);
    return it != loaded.end() && it->second;
  }
  bool Show(AdKind k) override {
    if (!showOk || !IsLoaded(k)) return false;
    loaded[k] = false;
    listener(k, AdEvent::Opening);
    listener(k, AdEvent::Started);
    return true;
  }
  void Dismiss(AdKind k) override { ++dismissed[k]; }
  void Send(AdKind k, AdEvent e) { listener(k, e); }
  Listener listener;
  bool loadOk = true, showOk = true;
  std::map<AdKind, int> loads, dismissed;
  std::map<AdKind, bool> loaded;
};

class AdFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<StepClock>(100000000);
    engine = std::make_unique<eng::Engine>(nullptr, std::move(clock), 1080, 1920);
    AdManager::ReadReachability() = [this] { return reach; };
    AdManager::MenuSettings() = [this] { return &settings; };
    AdManager::SetProvider(&provider);
    engine->scene().Create("AdManager")->AddComponent<AdManager>();
    engine->Frame();
  }
  void TearDown() override { engine.reset(); }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5); ++i) engine->Frame();
  }
  int Loads(AdKind k) { return provider.loads[k]; }
  AppContext app;  // fresh for each test; declared first, so it goes last
  std::unique_ptr<eng::Engine> engine;
  ScriptedProvider provider;
  SettingState settings;
  Reachability reach = Reachability::LocalArea;
};

TEST_F(AdFixture, WifiOnlyHoldsVideosOnCarrierDataAndLoadsWithin20sOfWifi) {
  settings.IsVideoAdLoadOnlyWifi = true;
  reach = Reachability::CarrierData;
  Seconds(10.5);
  AdManager::RequestRewardVideo();
  Seconds(60);
  EXPECT_EQ(Loads(AdKind::RewardVideo), 0);
  EXPECT_FALSE(AdManager::IsRewardVideoLoaded());
  reach = Reachability::LocalArea;
  Seconds(20);
  EXPECT_EQ(Loads(AdKind::RewardVideo), 1);
  EXPECT_TRUE(AdManager::IsRewardVideoLoaded());
}

TEST_F(AdFixture, WithTheSettingOffVideosLoadOnAnyConnection) {
  for (Reachability r : {Reachability::CarrierData, Reachability::LocalArea}) {
    AdManager::IsRewardVideoNewOne() = false;
    reach = r;
    Seconds(10);
    AdManager::RequestRewardVideo();
    EXPECT_FALSE(AdManager::IsRewardVideoLoaded());  // the loaded event comes on a later frame
    Seconds(0.1);
    EXPECT_TRUE(AdManager::IsRewardVideoLoaded());
  }
}

TEST_F(AdFixture, FailedInterstitialRetriesOnlyOnceTheNetworkIsBack) {
  provider.loadOk = false;
  reach = Reachability::NotReachable;
  AdManager::RequestInterstitial();
  Seconds(45);
  EXPECT_EQ(Loads(AdKind::Interstitial), 1);
  provider.loadOk = true;
  reach = Reachability::CarrierData;
  Seconds(10);
  EXPECT_EQ(Loads(AdKind::Interstitial), 2);
  Seconds(0.2);
  EXPECT_TRUE(AdManager::IsInterstitialLoaded());
  Seconds(30);
  EXPECT_EQ(Loads(AdKind::Interstitial), 2);  // nothing more once one is loaded
}

TEST_F(AdFixture, InterstitialShowsUntilClosedAndTheNextLoads) {
  EXPECT_FALSE(AdManager::ShowInterstitial());
  AdManager::RequestInterstitial();
  Seconds(0.2);
  ASSERT_TRUE(AdManager::ShowInterstitial());
  Seconds(3);
  EXPECT_TRUE(AdManager::IsInterstitialShowing());
  provider.Send(AdKind::Interstitial, AdEvent::Closed);
  Seconds(0.2);
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  EXPECT_EQ(Loads(AdKind::Interstitial), 2);
}

// A provider that refuses to show leaves nothing waiting; one that never closes is taken down.
TEST_F(AdFixture, RefusedOrStuckAdsNeverKeepTheShowingFlags) {
  AdManager::RequestInterstitial();
  AdManager::RequestRewardVideo();
  Seconds(0.2);
  provider.showOk = false;
  EXPECT_FALSE(AdManager::ShowInterstitial());
  EXPECT_FALSE(AdManager::ShowRewardVideo());
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  EXPECT_FALSE(AdManager::IsRewardVideoShowing());
  Seconds(0.2);
  EXPECT_EQ(Loads(AdKind::Interstitial), 2);
  EXPECT_EQ(Loads(AdKind::RewardVideo), 2);

  provider.showOk = true;
  ASSERT_TRUE(AdManager::ShowInterstitial());
  ASSERT_TRUE(AdManager::ShowRewardVideo());
  Seconds(AdManager::ShowLimit() + 1);
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  EXPECT_FALSE(AdManager::IsRewardVideoPending());
  EXPECT_FALSE(AdManager::IsRewardVideoFinish());
  EXPECT_EQ(provider.dismissed[AdKind::Interstitial], 1);
  EXPECT_EQ(provider.dismissed[AdKind::RewardVideo], 1);
}

// The outcome a caller reads: closed early pays nothing, a reward just after the close still counts.
TEST_F(AdFixture, VideoOutcomes) {
  struct Case {
    const char* name;
    std::vector<AdEvent> events;
    double gap;  // seconds between the events
    bool rewarded;
  } cases[] = {
      {"closed early", {AdEvent::Closed}, 0, false},
      {"rewarded then closed", {AdEvent::Rewarded, AdEvent::Closed}, 0.1, true},
      {"closed then rewarded", {AdEvent::Closed, AdEvent::Rewarded}, 0.3, true},
      {"closed, reward far too late", {AdEvent::Closed, AdEvent::Rewarded}, 1.0, false},
  };
  int loadsBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdManager::RequestRewardVideo();
    Seconds(0.2);
    loadsBefore = Loads(AdKind::RewardVideo);
    ASSERT_TRUE(AdManager::ShowRewardVideo());
    Seconds(1);
    EXPECT_TRUE(AdManager::IsRewardVideoPending());
    bool decided = false, rewarded = false;
    for (AdEvent e : c.events) {
      provider.Send(AdKind::RewardVideo, e);
      for (int f = 0; f < static_cast<int>(c.gap * 10 + 0.5) || f == 0; ++f) {
        engine->Frame();
        if (!decided && AdManager::IsRewardVideoFinish()) decided = rewarded = true;
        if (!decided && !AdManager::IsRewardVideoPending()) decided = true;
      }
    }
    Seconds(1);
    if (!decided) rewarded = AdManager::IsRewardVideoFinish();
    EXPECT_EQ(rewarded, c.rewarded);
    EXPECT_EQ(Loads(AdKind::RewardVideo), loadsBefore + 1);  // the next one was asked for
    AdManager::IsRewardVideoFinish() = false;
  }
}

TEST(AdManagerCache, DeletesItsFilesAndIgnoresAMissingFolder) {
  AppContext app;
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("kelbrin-ads-" + std::to_string(::getpid()));
  fs::remove_all(root);
  AdManager::ExternalFilesPath() = root;
  AdManager::DeleteMediationCache();  // nothing there yet
  fs::create_directories(AdManager::MediationCachePath() / "sub");
  std::ofstream(AdManager::MediationCachePath() / "a.bin") << "x";
  std::ofstream(root / "keep.txt") << "x";
  AdManager::DeleteMediationCache();
  EXPECT_TRUE(fs::is_empty(AdManager::MediationCachePath()));
  EXPECT_TRUE(fs::exists(root / "keep.txt"));
  fs::remove_all(root);
}

}  // namespace

TEST(AdManagerReachability, WiredAndWirelessAreTheLocalAreaNetwork) {
  using L = AdManager::NetLink;
  const AdManager::NetInterface lo{"lo", true, L::Loopback}, eth{"enp3s0", true, L::Wired},
      wifi{"wlp2s0", true, L::Wireless}, modem{"wwan0", true, L::Cellular}, ethDown{"eth0", false, L::Wired};
  struct Case {
    const char* what;
    std::vector<AdManager::NetInterface> list;
    Reachability want;
  } cases[] = {
      {"none", {}, Reachability::NotReachable},
      {"loopback only", {lo}, Reachability::NotReachable},
      {"a wired interface that is down", {lo, ethDown}, Reachability::NotReachable},
      {"wired", {lo, eth}, Reachability::LocalArea},
      {"wireless", {lo, wifi}, Reachability::LocalArea},
      {"a modem", {lo, modem}, Reachability::CarrierData},
      {"a modem beside a cable", {modem, eth}, Reachability::LocalArea},
  };
  for (const Case& c : cases) EXPECT_EQ(AdManager::ReachabilityOf(c.list), c.want) << c.what;

  EXPECT_EQ(AdManager::LinkOf("lo", IFF_UP | IFF_LOOPBACK), L::Loopback);
  EXPECT_EQ(AdManager::LinkOf("wlan0", IFF_UP), L::Wireless);
  EXPECT_EQ(AdManager::LinkOf("eth0", IFF_UP), L::Wired);
  EXPECT_EQ(AdManager::LinkOf("enx00e04c680001", IFF_UP), L::Wired);
  EXPECT_EQ(AdManager::LinkOf("rmnet_data0", IFF_UP), L::Cellular);
  EXPECT_EQ(AdManager::LinkOf("ppp0", IFF_UP), L::Cellular);
}

// A still board calls the house ads only at the times they say they are due: a load answers, a video's
// count shows every whole second and pays when it runs out, an interstitial closes itself, and with
// nothing left nothing is due.
TEST(HouseAdsDue, UpdatedOnlyWhenDueTheyMissNothing) {
  std::vector<int> counts;
  int shown = 0, hidden = 0;
  HouseAds::View view;
  view.show = [&](HouseCard, bool, std::function<void()>) { ++shown; };
  view.countdown = [&](int left) { counts.push_back(left); };
  view.hide = [&] { ++hidden; };
  HouseAdsConfig config;
  config.loadDelay = 1;
  config.videoSeconds = 5;
  config.interstitialSeconds = 8;
  HouseAds ads(config, view);
  std::vector<std::pair<AdKind, AdEvent>> events;
  ads.SetListener([&](AdKind k, AdEvent e) { events.push_back({k, e}); });
  const double inf = std::numeric_limits<double>::infinity();
  double now = 100;
  ads.Update(now);
  EXPECT_EQ(ads.NextDue(), inf) << "nothing asked for";
  ads.Load(AdKind::RewardVideo);
  ads.Load(AdKind::Interstitial);
  EXPECT_DOUBLE_EQ(ads.NextDue(), now + 1);
  now = ads.NextDue();
  ads.Update(now);
  EXPECT_TRUE(ads.IsLoaded(AdKind::RewardVideo) && ads.IsLoaded(AdKind::Interstitial));
  EXPECT_EQ(ads.NextDue(), inf) << "loaded and not showing";
  const double shownAt = now;
  ASSERT_TRUE(ads.Show(AdKind::RewardVideo));
  for (int wakes = 0; wakes < 10 && ads.IsShowing(); ++wakes) {
    now = ads.NextDue();
    ASSERT_LT(now, inf);
    ads.Update(now);
  }
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_DOUBLE_EQ(now, shownAt + 5) << "paid when the count ran out, not later";
  EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(std::count(events.begin(), events.end(), std::pair{AdKind::RewardVideo, AdEvent::Rewarded}), 1);
  ASSERT_TRUE(ads.Show(AdKind::Interstitial));
  EXPECT_DOUBLE_EQ(ads.NextDue(), now + 8);
  ads.Update(ads.NextDue());
  EXPECT_FALSE(ads.IsShowing()) << "the interstitial closed itself at its time";
  EXPECT_EQ(ads.NextDue(), inf);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 2);
}
