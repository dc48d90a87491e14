// The local game service over SQLite: prepared statements only, every write in a transaction.
#include "services/local/local_game_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "services/local/catalog.h"

namespace {

constexpr int kSchemaVersion = 1;

// A prepared statement that finalizes itself, or one of the store's kept statements, reset for its next
// use when done with.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
  }
  explicit Statement(sqlite3_stmt* kept) : st_(kept), owned_(false) {}
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(st_);
    } else if (st_) {
      sqlite3_reset(st_);  // no read stays open
      sqlite3_clear_bindings(st_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return st_ != nullptr; }
  Statement& Bind(int i, const std::string& s) {
    if (st_) sqlite3_bind_text(st_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (st_) sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
  int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
  std::string Text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? p : "";
  }
  bool IsNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
  bool IsInt(int col) const { return sqlite3_column_type(st_, col) == SQLITE_INTEGER; }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool owned_ = true;
};

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

LocalGameService::LocalGameService(std::string path) : path_(std::move(path)) {}

// The store is opened at its first use, not at start-up: the first frame does not wait for it.
bool LocalGameService::EnsureOpen() const {
  if (!triedOpen_) const_cast<LocalGameService*>(this)->OpenStore();
  return db_ != nullptr;
}

void LocalGameService::OpenStore() {
  triedOpen_ = true;
  if (Open(path_) && Migrate()) return;
  // Not a store of ours, or damaged: set it aside and start a new one.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (path_ != ":memory:") {
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".damaged", ec);
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(path_ + side, ec);
  }
  wasReset_ = true;
  if (!Open(path_) || !Migrate()) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;  // no store at all: every report fails, the game plays on
  }
}

LocalGameService::~LocalGameService() {
  for (auto& [sql, st] : kept_) sqlite3_finalize(st);
  if (db_) sqlite3_close(db_);
}

sqlite3_stmt* LocalGameService::Kept(const char* sql) const {
  auto it = kept_.find(sql);
  if (it != kept_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  if (db_ && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) st = nullptr;
  if (st) kept_.emplace(sql, st);
  return st;
}

bool LocalGameService::Run(const char* sql) const {
  Statement st(Kept(sql));
  return st && st.Step() == SQLITE_DONE;
}

bool LocalGameService::Open(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 200);
  {
    // Finalized before the journal mode changes: an unfinished statement keeps a read open, and the
    // store would stay in rollback-journal mode, flushing the device at every commit.
    Statement check(db_, "PRAGMA quick_check");
    if (!check || check.Step() != SQLITE_ROW || check.Text(0) != "ok") return false;
  }
  if (path != ":memory:") Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  return true;
}

bool LocalGameService::Exec(const char* sql) const {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool LocalGameService::Migrate() {
  Statement ver(db_, "PRAGMA user_version");
  if (!ver || ver.Step() != SQLITE_ROW) return false;
  int64_t version = ver.Int(0);
  if (version > kSchemaVersion) return false;  // a newer program's store: not ours to change
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (version < 1) {
    ok = Exec(
        "CREATE TABLE IF NOT EXISTS achievements("
        " id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT NOT NULL,"
        " target INTEGER NOT NULL, hidden INTEGER NOT NULL, steps INTEGER NOT NULL DEFAULT 0,"
        " unlocked_at INTEGER);"
        "CREATE TABLE IF NOT EXISTS leaderboards(id TEXT PRIMARY KEY, title TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL REFERENCES leaderboards(id),"
        " score INTEGER NOT NULL, at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, score DESC);");
  }
  // The catalogue: new entries join, titles and targets follow this build; progress is kept.
  for (auto& a : local::Achievements()) {
    if (!ok) break;
    Statement up(db_,
                 "INSERT INTO achievements(id, title, description, target, hidden) VALUES(?1, ?2, ?3, ?4, ?5)"
                 " ON CONFLICT(id) DO UPDATE SET title = ?2, description = ?3, target = ?4");
    ok = up.Bind(1, a.id)
             .Bind(2, a.title)
             .Bind(3, a.description)
             .Bind(4, int64_t{a.target})
             .Bind(5, int64_t{a.hidden})
             .Step() == SQLITE_DONE;
  }
  for (auto& b : local::Leaderboards()) {
    if (!ok) break;
    Statement up(
        db_, "INSERT INTO leaderboards(id, title) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET title = ?2");
    ok = up.Bind(1, b.id).Bind(2, b.title).Step() == SQLITE_DONE;
  }
  if (ok) ok = Exec("PRAGMA user_version = 1");
  if (!ok) {
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

void LocalGameService::Answer(std::function<void()> f) {
  pending_.emplace_back(std::max(1, behaviour.answerAfterPumps), std::move(f));
}

void LocalGameService::Pump() {
  // Answers due now; those they cause wait for a later pump.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->first <= 0) {
      due.push_back(std::move(it->second));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& f : due) f();
}

void LocalGameService::Authenticate(Done done) {
  bool ok = !behaviour.signedOut && EnsureOpen();
  Answer([this, ok, done] {
    authenticated_ = ok;
    if (done) done(ok);
  });
}

void LocalGameService::LoadAchievements(std::function<void(bool, std::vector<ServiceAchievement>)> done) {
  bool ok = authenticated_ && !behaviour.failing && EnsureOpen();
  std::vector<ServiceAchievement> list;
  if (ok)
    for (auto& row : AchievementRows()) list.push_back(row.state);
  Answer([ok, list = std::move(list), done] {
    if (done) done(ok, ok ? list : std::vector<ServiceAchievement>{});
  });
}

bool LocalGameService::UpdateAchievement(const std::string& id, double percent, std::optional<int> addSteps) {
  if (!EnsureOpen()) return false;
  // What the report makes of the row; nothing is written when that is what it holds already.
  struct Update {
    int64_t steps = 0;
    bool reveal = false, changes = true;
  };
  auto work = [&](Statement& get) {
    Update u;
    int64_t target = std::max<int64_t>(1, get.Int(0)), steps = get.Int(1);
    if (addSteps) {
      u.steps = std::min<int64_t>(target, steps + std::max(0, *addSteps));
    } else if (percent >= 100) {
      u.steps = target;
      u.reveal = true;
    } else if (percent <= 0) {
      u.steps = steps;
      u.reveal = true;
    } else {
      u.steps = std::max<int64_t>(steps, static_cast<int64_t>(std::floor(target * percent / 100)));
    }
    // The UPDATE's own conditions, on the values as stored.
    if (get.IsInt(0) && get.IsInt(1) && get.IsInt(3)) {
      bool reached = u.steps >= get.Int(0);
      u.changes =
          u.steps != steps || (get.IsNull(2) && reached) || (get.Int(3) != 0 && (u.reveal || reached));
    }
    return u;
  };
  static constexpr const char* kGet =
      "SELECT target, steps, unlocked_at, hidden FROM achievements WHERE id = ?1";
  {
    Statement get(Kept(kGet));
    if (get.Bind(1, id).Step() != SQLITE_ROW) return false;
    if (!work(get).changes) return true;
  }
  if (!Run("BEGIN IMMEDIATE")) return false;
  bool ok = false;
  {
    Statement get(Kept(kGet));
    if (get.Bind(1, id).Step() == SQLITE_ROW) {
      Update u = work(get);
      Statement set(
          Kept("UPDATE achievements SET steps = ?2,"
               " unlocked_at = CASE WHEN unlocked_at IS NULL AND ?2 >= target THEN ?3 ELSE unlocked_at END,"
               " hidden = CASE WHEN ?4 OR ?2 >= target THEN 0 ELSE hidden END WHERE id = ?1"));
      ok = set.Bind(1, id).Bind(2, u.steps).Bind(3, Now()).Bind(4, int64_t{u.reveal}).Step() == SQLITE_DONE;
    }
  }
  Run(ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

void LocalGameService::ReportProgress(const std::string& id, double percent, Done done) {
  bool ok = authenticated_ && !behaviour.failing && std::isfinite(percent) &&
            UpdateAchievement(id, percent, std::nullopt);
  Answer([ok, done] {
    if (done) done(ok);
  });
}

void LocalGameService::Increment(const std::string& id, int steps, Done done) {
  bool ok = authenticated_ && !behaviour.failing && steps >= 0 && UpdateAchievement(id, 0, steps);
  Answer([ok, done] {
    if (done) done(ok);
  });
}

void LocalGameService::ReportScore(const std::string& board, int64_t score, Done done) {
  bool ok = false;
  if (authenticated_ && !behaviour.failing && EnsureOpen() && Run("BEGIN IMMEDIATE")) {
    {
      Statement known(Kept("SELECT 1 FROM leaderboards WHERE id = ?1"));
      ok = known.Bind(1, board).Step() == SQLITE_ROW;
    }
    if (ok) {
      Statement add(Kept("INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)"));
      ok = add.Bind(1, board).Bind(2, score).Bind(3, Now()).Step() == SQLITE_DONE;
    }
    Run(ok ? "COMMIT" : "ROLLBACK");
  }
  Answer([ok, done] {
    if (done) done(ok);
  });
}

std::vector<LocalGameService::AchievementRow> LocalGameService::AchievementRows() const {
  std::vector<AchievementRow> rows;
  if (!EnsureOpen()) return rows;
  Statement q(Kept(
      "SELECT id, title, description, target, hidden, steps, unlocked_at FROM achievements ORDER BY id"));
  while (q && q.Step() == SQLITE_ROW) {
    AchievementRow r;
    r.state.id = q.Text(0);
    r.title = q.Text(1);
    r.description = q.Text(2);
    r.state.target = static_cast<int>(q.Int(3));
    r.state.hidden = q.Int(4) != 0;
    r.state.steps = static_cast<int>(q.Int(5));
    r.state.completed = !q.IsNull(6);
    r.unlockedAt = r.state.completed ? q.Int(6) : 0;
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<LocalGameService::BoardRow> LocalGameService::BoardRows(int top) const {
  std::vector<BoardRow> rows;
  if (!EnsureOpen()) return rows;
  Statement q(db_, "SELECT id, title FROM leaderboards ORDER BY id");
  while (q && q.Step() == SQLITE_ROW) {
    BoardRow r;
    r.id = q.Text(0);
    r.title = q.Text(1);
    Statement s(db_, "SELECT score, at FROM scores WHERE board = ?1 ORDER BY score DESC, at ASC LIMIT ?2");
    s.Bind(1, r.id).Bind(2, int64_t{top});
    while (s && s.Step() == SQLITE_ROW) r.top.emplace_back(s.Int(0), s.Int(1));
    if (!r.top.empty()) r.best = r.top.front().first;
    rows.push_back(std::move(r));
  }
  return rows;
}
