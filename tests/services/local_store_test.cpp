// The local game service's store under a failing device, a damaged file and many games.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "services/local/local_game_service.h"
#include "services/local/sqlite_library.h"
#include "services/service_ids.h"

namespace {

namespace fs = std::filesystem;

// A device that fails on demand: SQLite's default file system with every write refused while `full`
// is set (as a full disk answers), or only the write numbered `failAt` failing (counted from when it
// was set), for any file of the store; with `lands`, that write reaches the file all the same, as on a
// device that reports an error for a write it made.
struct FaultyDisk {
  static inline bool full = false, lands = false;
  static inline int failAt = 0, writes = 0;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_vfs* Real() { return static_cast<sqlite3_vfs*>(vfs.pAppData); }
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static bool Refuse() {
    if (full) return true;
    return failAt > 0 && ++writes == failAt;
  }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = Real()->xOpen(Real(), name, file->real, flags, out);
    if (rc != SQLITE_OK) {
      file->base.pMethods = nullptr;
      return rc;
    }
    if (methods.iVersion == 0) {
      methods = *file->real->pMethods;
      methods.xClose = [](sqlite3_file* x) { return R(x)->pMethods->xClose(R(x)); };
      methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
        return R(x)->pMethods->xRead(R(x), b, n, o);
      };
      methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
        if (!Refuse()) return R(x)->pMethods->xWrite(R(x), b, n, o);
        if (lands && !full) R(x)->pMethods->xWrite(R(x), b, n, o);
        return full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
      };
      methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return R(x)->pMethods->xTruncate(R(x), n); };
      methods.xSync = [](sqlite3_file* x, int fl) { return R(x)->pMethods->xSync(R(x), fl); };
      methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
        return R(x)->pMethods->xFileSize(R(x), n);
      };
      methods.xLock = [](sqlite3_file* x, int l) { return R(x)->pMethods->xLock(R(x), l); };
      methods.xUnlock = [](sqlite3_file* x, int l) { return R(x)->pMethods->xUnlock(R(x), l); };
      methods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
        return R(x)->pMethods->xCheckReservedLock(R(x), r);
      };
      methods.xFileControl = [](sqlite3_file* x, int op, void* a) {
        return R(x)->pMethods->xFileControl(R(x), op, a);
      };
      methods.xSectorSize = [](sqlite3_file* x) { return R(x)->pMethods->xSectorSize(R(x)); };
      methods.xDeviceCharacteristics = [](sqlite3_file* x) {
        return R(x)->pMethods->xDeviceCharacteristics(R(x));
      };
      methods.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** p) {
        return R(x)->pMethods->xShmMap(R(x), pg, sz, ext, p);
      };
      methods.xShmLock = [](sqlite3_file* x, int o, int n, int fl) {
        return R(x)->pMethods->xShmLock(R(x), o, n, fl);
      };
      methods.xShmBarrier = [](sqlite3_file* x) { R(x)->pMethods->xShmBarrier(R(x)); };
      methods.xShmUnmap = [](sqlite3_file* x, int d) { return R(x)->pMethods->xShmUnmap(R(x), d); };
      methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
        return R(x)->pMethods->xFetch(R(x), o, n, p);
      };
      methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
        return R(x)->pMethods->xUnfetch(R(x), o, p);
      };
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
  }

  // Made SQLite's default while it lives.
  FaultyDisk() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "faulty";
    vfs.pAppData = real;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = Open;
    vfs.pNext = nullptr;
    full = lands = false;
    failAt = writes = 0;
    sqlite3_vfs_register(&vfs, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_register(Real(), 1);
    sqlite3_vfs_unregister(&vfs);
  }
};

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelbrin_store_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    db = (dir / "GameService.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  static void SignIn(LocalGameService& s) {
    s.Authenticate(nullptr);
    s.Pump();
  }
  static const LocalGameService::AchievementRow* Row(
      const std::vector<LocalGameService::AchievementRow>& rows, const std::string& id) {
    for (auto& r : rows)
      if (r.state.id == id) return &r;
    return nullptr;
  }
  static std::vector<int64_t> Top(LocalGameService& s, const std::string& board, int n = 10) {
    std::vector<int64_t> out;
    for (auto& b : s.BoardRows(n))
      if (b.id == board)
        for (auto& [score, at] : b.top) out.push_back(score);
    return out;
  }
  int64_t ScoreRows() const {
    sqlite3* raw = nullptr;
    int64_t n = -1;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(raw, "SELECT count(*) FROM scores", -1, &st, nullptr);
      if (st && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return n;
  }
  // Some of everything: two unlocks, five steps of an incremental one, scores 1..30 on one board.
  void FillStore() {
    LocalGameService s(db);
    SignIn(s);
    s.ReportProgress(ServiceIds::achievement_beginner, 100, nullptr);
    s.ReportProgress(ServiceIds::achievement_expert, 100, nullptr);
    s.Increment(ServiceIds::achievement_total_draw_200, 5, nullptr);
    for (int i = 1; i <= 30; ++i) s.ReportScore(ServiceIds::leaderboard_high_score, i, nullptr);
    s.Pump();
    ASSERT_EQ(s.Queued(), 0u);
  }
  // What FillStore left, with the steps, the unlock and the best score reported since.
  void ExpectFilled(LocalGameService& s, int extraSteps, bool masterUnlocked, int64_t best) {
    auto rows = s.AchievementRows();
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_TRUE(Row(rows, ServiceIds::achievement_beginner)->state.completed);
    EXPECT_TRUE(Row(rows, ServiceIds::achievement_expert)->state.completed);
    EXPECT_EQ(Row(rows, ServiceIds::achievement_total_draw_200)->state.steps, 5 + extraSteps);
    EXPECT_EQ(Row(rows, ServiceIds::achievement_master)->state.completed, masterUnlocked);
    auto top = Top(s, ServiceIds::leaderboard_high_score);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), best);
  }

  fs::path dir;
  std::string db;
};

// The disk fills while the game runs and at the next start: nothing is set aside, the reports wait and
// reach the store once there is room again, each increment counted once.
TEST_F(StoreFixture, AFullDiskKeepsTheStoreAndWritesTheReportsLater) {
  FillStore();
  FaultyDisk disk;
  {
    LocalGameService s(db);
    SignIn(s);
    FaultyDisk::full = true;
    int ok = 0;
    auto done = [&](bool answer) { ok += answer; };
    s.ReportProgress(ServiceIds::achievement_master, 100, done);
    for (int i = 0; i < 3; ++i) s.Increment(ServiceIds::achievement_total_draw_200, 2, done);
    s.ReportScore(ServiceIds::leaderboard_high_score, 500, done);
    s.Pump();
    EXPECT_EQ(ok, 5) << "accepted: they wait in memory";
    EXPECT_GT(s.Queued(), 0u);
    ExpectFilled(s, 6, true, 500);            // shown as they will be
    for (int i = 0; i < 5000; ++i) s.Pump();  // retried all along, refused all along
    EXPECT_GT(s.Queued(), 0u);
    EXPECT_FALSE(s.WasReset());
    FaultyDisk::full = false;
    for (int i = 0; i < 2000 && s.Queued(); ++i) s.Pump();
    EXPECT_EQ(s.Queued(), 0u);
  }
  {
    FaultyDisk::full = true;  // a start on a full disk reads what is there
    LocalGameService s(db);
    EXPECT_TRUE(s.Opened());
    EXPECT_FALSE(s.WasReset());
    ExpectFilled(s, 6, true, 500);
    FaultyDisk::full = false;
  }
  EXPECT_FALSE(fs::exists(db + ".damaged"));
}

// A store with nothing waiting is closed after its rest time, with SQLite let go; one whose reports wait
// for room stays open until they are written; each use opens it again with all it held.
TEST_F(StoreFixture, AnIdleStoreClosesAndOpensAgainAtItsNextUse) {
  FillStore();
  FaultyDisk disk;
  LocalGameService s(db);
  s.restAfter = std::chrono::milliseconds(0);
  SignIn(s);
  s.Pump();
  EXPECT_FALSE(local::SqliteLoaded());
  ExpectFilled(s, 0, false, 30);
  FaultyDisk::full = true;
  s.ReportScore(ServiceIds::leaderboard_high_score, 500, nullptr);
  for (int i = 0; i < 50; ++i) s.Pump();
  EXPECT_GT(s.Queued(), 0u);
  EXPECT_TRUE(local::SqliteLoaded()) << "closed while a report waits for room";
  FaultyDisk::full = false;
  for (int i = 0; i < 2000 && s.Queued(); ++i) s.Pump();
  EXPECT_EQ(s.Queued(), 0u);
  s.Pump();
  EXPECT_FALSE(local::SqliteLoaded());
  s.Increment(ServiceIds::achievement_total_draw_200, 2, nullptr);
  s.Pump();
  ExpectFilled(s, 2, false, 500);
  EXPECT_FALSE(s.WasReset());
}

// Whichever single write fails, made or not, the reports around it reach the store once: no increment
// lost, none counted twice.
TEST_F(StoreFixture, AFailedWriteAnywhereCountsEachIncrementOnce) {
  FillStore();
  FaultyDisk disk;
  for (int attempt = 0; attempt < 24; ++attempt) {
    const int failAt = attempt % 12 + 1;
    FaultyDisk::lands = attempt >= 12;
    SCOPED_TRACE("write " + std::to_string(failAt) + (FaultyDisk::lands ? " made but" : "") + " fails");
    int before = 0;
    {
      LocalGameService s(db);
      before = Row(s.AchievementRows(), ServiceIds::achievement_total_draw_200)->state.steps;
      SignIn(s);
      FaultyDisk::writes = 0;
      FaultyDisk::failAt = failAt;
      s.Increment(ServiceIds::achievement_total_draw_200, 1, nullptr);
      s.ReportScore(ServiceIds::leaderboard_total_score, attempt, nullptr);
      s.Increment(ServiceIds::achievement_total_draw_200, 1, nullptr);
      for (int i = 0; i < 500 && s.Queued(); ++i) s.Pump();
      EXPECT_EQ(s.Queued(), 0u);
      FaultyDisk::failAt = 0;
    }
    LocalGameService s(db);
    EXPECT_FALSE(s.WasReset());
    EXPECT_EQ(Row(s.AchievementRows(), ServiceIds::achievement_total_draw_200)->state.steps, before + 2);
    EXPECT_EQ(Top(s, ServiceIds::leaderboard_total_score, 1), std::vector<int64_t>{attempt});
  }
}

// `ulimit -f 8`: the process may not write past 8 KB in any file (SIGXFSZ ignored, as a shell would
// leave it to the write's error). Checked in a child, whose limit is raised again at the end.
TEST_F(StoreFixture, AFileSizeLimitKeepsTheStoreAndWritesTheReportsLater) {
  FillStore();
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    rlimit low = lim;
    low.rlim_cur = 8 * 1024;
    int fails = 0;
    {
      LocalGameService s(db);
      SignIn(s);
      s.AchievementRows();
      setrlimit(RLIMIT_FSIZE, &low);
      s.ReportProgress(ServiceIds::achievement_master, 100, nullptr);
      for (int i = 0; i < 200; ++i) s.ReportScore(ServiceIds::leaderboard_high_score, 1000 + i, nullptr);
      for (int i = 0; i < 50; ++i) s.Increment(ServiceIds::achievement_total_draw_200, 1, nullptr);
      for (int i = 0; i < 100; ++i) s.Pump();
      fails += s.Queued() == 0;  // the limit should have held something back
      fails += s.WasReset();
      setrlimit(RLIMIT_FSIZE, &lim);
      for (int i = 0; i < 5000 && s.Queued(); ++i) s.Pump();
      fails += s.Queued() != 0;
    }
    {
      setrlimit(RLIMIT_FSIZE, &low);  // a start under the limit: the store is kept
      LocalGameService s(db);
      SignIn(s);
      s.Increment(ServiceIds::achievement_total_draw_200, 1, nullptr);
      fails += s.WasReset();
      setrlimit(RLIMIT_FSIZE, &lim);
      for (int i = 0; i < 5000 && s.Queued(); ++i) s.Pump();
      fails += s.Queued() != 0;
    }
    _exit(fails);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  LocalGameService s(db);
  EXPECT_FALSE(s.WasReset());
  ExpectFilled(s, 51, true, 1199);
  EXPECT_FALSE(fs::exists(db + ".damaged"));
}

// A store whose folder went away: the reports wait, and the folder is made again at the next try.
TEST_F(StoreFixture, AStoreWhoseFolderIsGoneIsMadeAgain) {
  std::string gone = (dir / "gone" / "GameService.db").string();
  LocalGameService s(gone);
  SignIn(s);
  ASSERT_TRUE(s.IsAuthenticated());
  s.ReportProgress(ServiceIds::achievement_beginner, 100, nullptr);
  EXPECT_EQ(s.Queued(), 1u);
  s.RetryNow();
  EXPECT_EQ(s.Queued(), 0u);
  EXPECT_TRUE(Row(s.AchievementRows(), ServiceIds::achievement_beginner)->state.completed);
  EXPECT_TRUE(fs::exists(gone));
}

// The folder deleted under an open store: the next report makes it again with all the store held.
TEST_F(StoreFixture, AStoreDeletedWhileOpenIsWrittenAgainWhole) {
  FillStore();
  LocalGameService s(db);
  SignIn(s);
  ASSERT_TRUE(s.Opened());
  fs::remove_all(dir);
  s.ReportProgress(ServiceIds::achievement_master, 100, nullptr);
  EXPECT_EQ(s.Queued(), 0u);
  ASSERT_TRUE(fs::exists(db));
  LocalGameService next(db);
  EXPECT_FALSE(next.WasReset());
  ExpectFilled(next, 0, true, 30);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Damaged twice: each file is set aside under a name of its own.
TEST_F(StoreFixture, ADamagedStoreIsSetAsideWithoutOverwritingAnEarlierOne) {
  const std::string first(4096, 'a'), second(8192, 'b');
  for (const std::string* garbage : {&first, &second}) {
    std::ofstream(db, std::ios::binary | std::ios::trunc) << *garbage;
    LocalGameService s(db);
    EXPECT_TRUE(s.WasReset());
    EXPECT_EQ(s.AchievementRows().size(), 64u);
  }
  EXPECT_EQ(Bytes(db + ".damaged"), first);
  EXPECT_EQ(Bytes(db + ".damaged-2"), second);
}

// The page of one table or index made garbage: the store is set aside and what the rest still holds
// comes back into the new one.
TEST_F(StoreFixture, WhatADamagedStoreStillHoldsIsRecovered) {
  struct Case {
    const char* what;
    const char* page;  // the table or index whose root page is overwritten
    bool achievementsBack, scoresBack;
  };
  const Case cases[] = {
      {"the scores' index", "scores_by_board", true, true},
      {"the scores", "scores", true, false},
      {"the achievements", "achievements", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    FillStore();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        raw, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = ?1",
        -1, &st, nullptr);
    sqlite3_bind_text(st, 1, c.page, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    int64_t page = sqlite3_column_int64(st, 0), size = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    {
      std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
      f.seekp((page - 1) * size);
      f << std::string(static_cast<size_t>(size), '\x5a');
    }
    LocalGameService s(db);
    EXPECT_TRUE(s.WasReset());
    EXPECT_TRUE(fs::exists(db + ".damaged"));
    auto rows = s.AchievementRows();
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(Row(rows, ServiceIds::achievement_beginner)->state.completed, c.achievementsBack);
    EXPECT_EQ(Row(rows, ServiceIds::achievement_total_draw_200)->state.steps, c.achievementsBack ? 5 : 0);
    std::vector<int64_t> want;
    if (c.scoresBack)
      for (int i = 30; i > 20; --i) want.push_back(i);
    EXPECT_EQ(Top(s, ServiceIds::leaderboard_high_score), want);
  }
}

// After many games the store holds a bounded number of score rows, and the boards show what they would
// with every row kept; an older store that kept every row is cut to the same at its next start.
TEST_F(StoreFixture, ManyGamesKeepTheScoresBoundedAndTheBoardsTheSame) {
  const std::vector<std::string> boards = {ServiceIds::leaderboard_high_score,
                                           ServiceIds::leaderboard_total_score,
                                           ServiceIds::leaderboard_pyramids};
  std::map<std::string, std::vector<int64_t>> all;
  std::mt19937 rng(7);
  const int64_t bound = 9 * (LocalGameService::kBestKept + LocalGameService::kRecentKept);
  {
    LocalGameService s(db);
    SignIn(s);
    for (int game = 0; game < 2000; ++game) {
      for (auto& b : boards) {
        int64_t score = static_cast<int64_t>(rng() % 5000);
        s.ReportScore(b, score, nullptr);
        all[b].push_back(score);
      }
      if (game % 100 == 0) s.Pump();
    }
    s.Pump();
    for (auto& b : boards) {
      auto want = all[b];
      std::sort(want.rbegin(), want.rend());
      want.resize(10);
      EXPECT_EQ(Top(s, b), want) << b;
    }
  }
  EXPECT_LE(ScoreRows(), bound);

  // An older store: every row kept, no marker table.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  const std::string older =
      std::string("BEGIN; DROP TABLE applied;") +
      " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)" +
      " INSERT INTO scores(board, score, at) SELECT '" + ServiceIds::leaderboard_pyramids +
      "', i % 97, 1 FROM n; PRAGMA user_version = 1; COMMIT;";
  ASSERT_EQ(sqlite3_exec(raw, older.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
  sqlite3_close(raw);
  EXPECT_GT(ScoreRows(), 3000);
  {
    LocalGameService s(db);
    ASSERT_TRUE(s.Opened());
    EXPECT_FALSE(s.WasReset());
    for (auto& b : boards) {
      auto want = all[b];
      std::sort(want.rbegin(), want.rend());
      want.resize(10);
      EXPECT_EQ(Top(s, b), want) << b;
    }
  }
  EXPECT_LE(ScoreRows(), bound);
}

}  // namespace
