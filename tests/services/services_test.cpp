// The game-services wrapper over the local game service, and the services stand-ins keeping nothing
// that grows with the number of games played.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "services/analytics.h"
#include "services/local/local_game_service.h"
#include "services/service_ids.h"
#include "services/social_wrap.h"
#include "support/board_fixture.h"

namespace {

namespace fs = std::filesystem;

// An engine with nothing on it but the "Social" object, stepped 0.1 s a frame.
class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<StepClock>(100000000);
    engine = std::make_unique<eng::Engine>(nullptr, std::move(clock), 1080, 1920);
    engine->scene().Create("Social")->AddComponent<SocialWrap>();
    service = std::make_unique<LocalGameService>(":memory:");
    SocialWrap::Init(service.get());
    engine->Frame();
  }
  void TearDown() override {
    engine.reset();
    SocialWrap::Init(nullptr);
  }
  void SignIn() {
    SocialWrap::Login();
    Frames(2);
    ASSERT_TRUE(SocialWrap::IsLogin());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  const LocalGameService::AchievementRow& Row(const std::string& id) {
    rows = service->AchievementRows();
    for (auto& r : rows)
      if (r.state.id == id) return r;
    static LocalGameService::AchievementRow none;
    return none;
  }
  std::optional<int64_t> Best(const std::string& board) {
    for (auto& b : service->BoardRows())
      if (b.id == board) return b.best;
    return std::nullopt;
  }
  AppContext app;  // fresh for each test; declared first, so it goes last
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<LocalGameService> service;
  std::vector<LocalGameService::AchievementRow> rows;
};

TEST_F(ServiceFixture, SignedOutEveryReportIsDropped) {
  service->behaviour.signedOut = true;
  SocialWrap::Login();
  Frames(3);
  EXPECT_FALSE(SocialWrap::IsLogin());
  EXPECT_FALSE(SocialWrap::IsAuthenticatEnd());
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_beginner);
  SocialWrap::SetAchievementIncrement(ServiceIds::achievement_total_draw_200, 5);
  SocialWrap::SetLeaderboardValue(ServiceIds::leaderboard_high_score, 1000);
  EXPECT_TRUE(SocialWrap::Sent().empty());
  EXPECT_FALSE(Row(ServiceIds::achievement_beginner).state.completed);
}

TEST_F(ServiceFixture, ReportsReachTheStoreOnce) {
  SignIn();
  EXPECT_TRUE(SocialWrap::IsAuthenticatEnd() && SocialWrap::IsAuthenticatSucces());
  // One increment of 1 adds exactly one step, however late the answer comes.
  service->behaviour.answerAfterPumps = 5;
  SocialWrap::SetAchievementIncrement(ServiceIds::achievement_total_draw_200, 1);
  Frames(10);
  EXPECT_EQ(Row(ServiceIds::achievement_total_draw_200).state.steps, 1);
  EXPECT_EQ(SocialWrap::Sent().size(), 1u);
  // Fractions are cut toward zero.
  SocialWrap::SetAchievementIncrement(ServiceIds::achievement_total_draw_200, 2.9f);
  SocialWrap::SetLeaderboardValue(ServiceIds::leaderboard_high_score, 99.9f);
  Frames(10);
  EXPECT_EQ(Row(ServiceIds::achievement_total_draw_200).state.steps, 3);
  EXPECT_EQ(Best(ServiceIds::leaderboard_high_score), 99);
  // Reaching the target unlocks it, with its time.
  SocialWrap::SetAchievementIncrement(ServiceIds::achievement_total_draw_200, 500);
  Frames(10);
  auto& r = Row(ServiceIds::achievement_total_draw_200);
  EXPECT_TRUE(r.state.completed);
  EXPECT_EQ(r.state.steps, r.state.target);
  EXPECT_EQ(r.state.target, 200);
  EXPECT_GT(r.unlockedAt, 0);
}

TEST_F(ServiceFixture, TheCacheDecidesWhatIsSent) {
  SignIn();
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_expert);
  Frames(2);
  SocialWrap::LoadAchevements();
  Frames(2);
  ASSERT_TRUE(SocialWrap::Achievements().has_value());
  EXPECT_TRUE(SocialWrap::CheckIsAchevementUnlock(ServiceIds::achievement_expert));
  EXPECT_FALSE(SocialWrap::CheckIsAchevementShow(ServiceIds::achievement_master)) << "hidden until revealed";
  size_t sent = SocialWrap::Sent().size();
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_expert);  // unlocked already: nothing
  EXPECT_EQ(SocialWrap::Sent().size(), sent);
  // Unknown to the cache: sent (and refused by the service, so sent again, three times in all).
  SocialWrap::SetAchievementUnlock("kp.no_such_achievement");
  Frames(10);
  EXPECT_EQ(SocialWrap::Sent().size(), sent + 3);
  // Revealing: the hidden one becomes visible.
  SocialWrap::SetAchievementShow(ServiceIds::achievement_master);
  Frames(2);
  EXPECT_FALSE(Row(ServiceIds::achievement_master).state.hidden);
  EXPECT_FALSE(Row(ServiceIds::achievement_master).state.completed);
}

TEST_F(ServiceFixture, AFailingServiceIsTriedThreeTimesThenLeftAlone) {
  SignIn();
  service->behaviour.failing = true;
  SocialWrap::SetLeaderboardValue(ServiceIds::leaderboard_total_score, 5000);
  Frames(10);
  EXPECT_EQ(SocialWrap::Sent().size(), 3u);
  EXPECT_FALSE(Best(ServiceIds::leaderboard_total_score).has_value());
}

TEST_F(ServiceFixture, ShowRequestsWhileSignedOut) {
  service->behaviour.signedOut = true;
  int called = 0, second = 0;
  SocialWrap::ShowAchievements([&] { ++called; });
  EXPECT_TRUE(SocialWrap::IsShowing());
  // A second request while the first waits does nothing but gives its caller back the buttons.
  SocialWrap::ShowLearderbords([&] { ++second; });
  EXPECT_EQ(second, 1);
  Frames(39);
  EXPECT_EQ(called, 0);
  Frames(2);
  EXPECT_EQ(called, 1) << "the menu is usable again after 4 s";
  Frames(170);
  EXPECT_FALSE(SocialWrap::IsShowing()) << "given up after 20 s";
  EXPECT_EQ(called, 1);
  EXPECT_EQ(service->showAchievementsRequests + service->showLeaderboardsRequests, 0);
  // Signed in, the screen is shown and the callback runs once.
  service->behaviour.signedOut = false;
  SocialWrap::ShowLearderbords([&] { ++called; });
  Frames(5);
  EXPECT_EQ(service->showLeaderboardsRequests, 1);
  EXPECT_EQ(called, 2);
  EXPECT_FALSE(SocialWrap::IsShowing());
}

// Each report leaves the row as it should, whether it changes it or finds it so already.
TEST(LocalGameService, ReportsThatChangeNothingLeaveTheRowAsItWas) {
  fs::path dir = fs::temp_directory_path() / ("kelbrin_service_same_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string db = (dir / "GameService.db").string();
  LocalGameService s(db);
  s.Authenticate(nullptr);
  s.Pump();
  const std::string draws = ServiceIds::achievement_total_draw_200, master = ServiceIds::achievement_master;
  auto row = [&](const std::string& id) {
    for (auto& r : s.AchievementRows())
      if (r.state.id == id) return r;
    return LocalGameService::AchievementRow{};
  };
  struct Step {
    const char* what;
    std::string id;
    std::function<void()> report;
    int steps;
    bool completed, hidden;
  };
  const Step steps[] = {
      {"nothing added", draws, [&] { s.Increment(draws, 0, nullptr); }, 0, false, false},
      {"a step", draws, [&] { s.Increment(draws, 1, nullptr); }, 1, false, false},
      {"a share below the steps", draws, [&] { s.ReportProgress(draws, 0.2, nullptr); }, 1, false, false},
      {"a share above them", draws, [&] { s.ReportProgress(draws, 10, nullptr); }, 20, false, false},
      {"a hidden one, still hidden", master, [&] { s.Increment(master, 0, nullptr); }, 0, false, true},
      {"revealed with no step", master, [&] { s.ReportProgress(master, 0, nullptr); }, 0, false, false},
      {"revealed again", master, [&] { s.ReportProgress(master, 0, nullptr); }, 0, false, false},
      {"unlocked", draws, [&] { s.ReportProgress(draws, 100, nullptr); }, 200, true, false},
      {"unlocked again", draws, [&] { s.ReportProgress(draws, 100, nullptr); }, 200, true, false},
      {"a step past the end", draws, [&] { s.Increment(draws, 5, nullptr); }, 200, true, false},
  };
  int64_t unlockedAt = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.report();
    auto r = row(st.id);
    EXPECT_EQ(r.state.steps, st.steps);
    EXPECT_EQ(r.state.completed, st.completed);
    EXPECT_EQ(r.state.hidden, st.hidden);
    if (st.id == draws && r.state.completed) {
      if (!unlockedAt) unlockedAt = r.unlockedAt;
      EXPECT_EQ(r.unlockedAt, unlockedAt);
      EXPECT_GT(unlockedAt, 0);
    }
  }
  int answered = 0;
  s.Increment(draws, 0, [&](bool ok) { answered += ok; });
  s.ReportProgress(draws, 100, [&](bool ok) { answered += ok; });
  s.Increment("kp.no_such_achievement", 0, [&](bool ok) { answered += ok ? 10 : 0; });
  s.Pump();
  EXPECT_EQ(answered, 2);

  // A target that a later catalogue lowered under the steps made: the next report unlocks it.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  const std::string lower =
      "UPDATE achievements SET target = 5, steps = 7, unlocked_at = NULL WHERE id = '" + draws + "'";
  EXPECT_EQ(sqlite3_exec(other, lower.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_FALSE(row(draws).state.completed);
  s.ReportProgress(draws, 0, nullptr);
  EXPECT_TRUE(row(draws).state.completed);
  EXPECT_EQ(row(draws).state.steps, 7);
  fs::remove_all(dir);
}

TEST(LocalGameService, KeepsItsStoreAndSetsADamagedOneAside) {
  fs::path dir = fs::temp_directory_path() / ("kelbrin_service_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string db = (dir / "GameService.db").string();
  {
    LocalGameService s(db);
    ASSERT_TRUE(s.Opened());
    EXPECT_EQ(s.AchievementRows().size(), 64u);
    EXPECT_EQ(s.BoardRows().size(), 9u);
    int hidden = 0;
    for (auto& r : s.AchievementRows()) hidden += r.state.hidden;
    EXPECT_EQ(hidden, 11);
    s.Authenticate(nullptr);
    s.Pump();
    s.Increment(ServiceIds::achievement_total_pyramid_5, 2, nullptr);
    s.ReportScore(ServiceIds::leaderboard_pyramids, 3, nullptr);
    s.ReportScore(ServiceIds::leaderboard_pyramids, 7, nullptr);
    s.Pump();
  }
  {
    LocalGameService s(db);  // the next start
    EXPECT_FALSE(s.WasReset());
    for (auto& r : s.AchievementRows()) {
      if (r.state.id == ServiceIds::achievement_total_pyramid_5) {
        EXPECT_EQ(r.state.steps, 2);
      }
    }
    for (auto& b : s.BoardRows())
      if (b.id == ServiceIds::leaderboard_pyramids) {
        EXPECT_EQ(b.best, 7);
        ASSERT_EQ(b.top.size(), 2u);
        EXPECT_EQ(b.top[1].first, 3);
      }
  }
  // Garbage where the store was: set aside, a new store, no crash.
  fs::remove(dir / "GameService.db-wal");
  fs::remove(dir / "GameService.db-shm");
  std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
  {
    LocalGameService s(db);
    EXPECT_TRUE(s.WasReset());
    EXPECT_TRUE(s.Opened());
    EXPECT_EQ(s.AchievementRows().size(), 64u);
    EXPECT_TRUE(fs::exists(db + ".damaged"));
  }
  fs::remove_all(dir);
}

// Killed in the middle of reporting, the store opens whole at the next start with the steps it had
// committed (SQLite's own guarantee, checked once).
TEST(LocalGameService, AKillDuringReportsLeavesAWholeStore) {
  fs::path dir = fs::temp_directory_path() / ("kelbrin_service_kill_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string db = (dir / "GameService.db").string();
  pid_t pid = fork();
  if (pid == 0) {
    LocalGameService s(db);
    s.Authenticate(nullptr);
    s.Pump();
    for (;;) {
      s.Increment(ServiceIds::achievement_time_slipper, 1, nullptr);
      s.ReportScore(ServiceIds::leaderboard_total_score, 1, nullptr);
      s.Pump();
    }
  }
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  LocalGameService s(db);
  EXPECT_FALSE(s.WasReset());
  int steps = -1;
  for (auto& r : s.AchievementRows())
    if (r.state.id == ServiceIds::achievement_time_slipper) steps = r.state.steps;
  EXPECT_GT(steps, 0);
  EXPECT_LE(steps, 1000);
  fs::remove_all(dir);
}

TEST(Services, TheReportLogAndTheAnalyticsLogStayShort) {
  AppContext app;
  auto clock = std::make_unique<StepClock>(100000000);
  eng::Engine engine(nullptr, std::move(clock), 100, 100);
  LocalGameService service(":memory:");
  SocialWrap::Init(&service);
  SocialWrap::Login();
  service.Pump();
  for (int game = 0; game < 3000; ++game) {
    SocialWrap::SetLeaderboardValue(ServiceIds::leaderboard_high_score, static_cast<float>(game));
    service.Pump();
  }
  EXPECT_LE(SocialWrap::Sent().size(), 512u);
  SocialWrap::Init(nullptr);

  for (size_t i = 0; i < Analytics::kKept * 10 + 3; ++i) Analytics::LogEvent("e" + std::to_string(i));
  const auto& got = Analytics::Events();
  ASSERT_EQ(got.size(), Analytics::kKept);
  EXPECT_EQ(got.back(), "e" + std::to_string(Analytics::kKept * 10 + 2));
  EXPECT_EQ(got.front(), "e" + std::to_string(Analytics::kKept * 9 + 3));
}

}  // namespace
