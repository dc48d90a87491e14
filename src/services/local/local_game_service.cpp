// The local game service over SQLite: prepared statements only, every write in a transaction.
#include "services/local/local_game_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "services/local/catalog.h"
#include "services/local/sqlite_library.h"

namespace {

namespace fs = std::filesystem;

// 2: the marker of the last batch written (table applied); the scores pruned to what is kept.
constexpr int kSchemaVersion = 2;
constexpr int kFirstRetryPumps = 30, kLastRetryPumps = 1800;

// SQLite's answers that mean the file itself is bad; every other failure (full, read-only, I/O, busy,
// locked, cannot open) is the device's or the moment's, and the file is kept for a later try.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A prepared statement that finalizes itself, or one of the store's kept statements, reset for its next
// use when done with.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = db ? local::Sqlite().prepare_v2(db, sql, -1, &st_, nullptr) : SQLITE_MISUSE;
    if (rc_ != SQLITE_OK) {
      if (st_) local::Sqlite().finalize(st_);
      st_ = nullptr;
    }
  }
  explicit Statement(sqlite3_stmt* kept, int rc = SQLITE_ERROR)
      : st_(kept), owned_(false), rc_(rc == SQLITE_OK ? SQLITE_ERROR : rc) {}
  ~Statement() {
    if (owned_ && st_) {
      local::Sqlite().finalize(st_);
    } else if (st_) {
      local::Sqlite().reset(st_);  // no read stays open
      local::Sqlite().clear_bindings(st_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return st_ != nullptr; }
  Statement& Bind(int i, const std::string& s) {
    if (st_) local::Sqlite().bind_text(st_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (st_) local::Sqlite().bind_int64(st_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error (the preparation's, when it failed).
  int Step() { return st_ ? local::Sqlite().step(st_) : rc_; }
  void Reset() {
    if (st_) local::Sqlite().reset(st_);
  }
  int64_t Int(int col) const { return local::Sqlite().column_int64(st_, col); }
  std::string Text(int col) const {
    auto* p = reinterpret_cast<const char*>(local::Sqlite().column_text(st_, col));
    return p ? p : "";
  }
  bool IsNull(int col) const { return local::Sqlite().column_type(st_, col) == SQLITE_NULL; }
  bool IsInt(int col) const { return local::Sqlite().column_type(st_, col) == SQLITE_INTEGER; }
  bool IsText(int col) const { return local::Sqlite().column_type(st_, col) == SQLITE_TEXT; }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool owned_ = true;
  int rc_ = SQLITE_ERROR;
};

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

const local::CatalogAchievement* FindAchievement(const std::string& id) {
  for (auto& a : local::Achievements())
    if (id == a.id) return &a;
  return nullptr;
}

bool KnownBoard(const std::string& id) {
  for (auto& b : local::Leaderboards())
    if (id == b.id) return true;
  return false;
}

// What asks make of an achievement's row: the share first, then the steps added.
struct Outcome {
  int64_t steps = 0;
  bool reveal = false;
};
Outcome Apply(int64_t target, int64_t steps, double percent, bool reveal, std::optional<int64_t> add) {
  target = std::max<int64_t>(1, target);
  Outcome o{steps, reveal};
  if (percent >= 100) {
    o.steps = target;
  } else if (percent > 0) {
    o.steps = std::max<int64_t>(o.steps, static_cast<int64_t>(std::floor(target * percent / 100)));
  }
  if (add) o.steps = std::min<int64_t>(target, o.steps + *add);
  return o;
}

// Every row SQLite can still read of a table, in rowid order: a row that fails is skipped, and the walk
// goes on past it (further each time it fails again). `sql` selects the rowid first, after ?1.
template <typename F>
void ReadableRows(sqlite3* db, const char* sql, F row) {
  Statement q(db, sql);
  if (!q) return;
  int64_t after = INT64_MIN, skip = 1;
  q.Bind(1, after);
  for (int guard = 0; guard < 1000000; ++guard) {
    int rc = q.Step();
    if (rc == SQLITE_ROW) {
      after = q.Int(0);
      skip = 1;
      row(q);
      continue;
    }
    if (rc == SQLITE_DONE || skip > (int64_t{1} << 40) || after > INT64_MAX - skip) break;
    after = after == INT64_MIN ? 0 : after + skip;  // past the row that failed
    skip *= 2;
    q.Reset();
    q.Bind(1, after);
  }
}

}  // namespace

void LocalGameService::Batch::Merge(Batch&& later) {
  for (auto& [name, ask] : later.achievements) {
    auto& to = achievements[name];
    to.percent = std::max(to.percent, ask.percent);
    to.reveal = to.reveal || ask.reveal;
    if (ask.increment) {
      to.increment = true;
      to.addSteps += ask.addSteps;
    }
  }
  for (auto& sc : later.scores) scores.push_back(std::move(sc));
}

LocalGameService::LocalGameService(std::string path) : path_(std::move(path)) {
  std::random_device rd;
  nextBatch_ = ((int64_t{rd()} << 31) ^ rd()) & ((int64_t{1} << 62) - 1);
}

// The store is opened at its first use, not at start-up: the first frame does not wait for it.
bool LocalGameService::EnsureOpen() const {
  lastUse_ = std::chrono::steady_clock::now();
  if (!triedOpen_) const_cast<LocalGameService*>(this)->OpenStore();
  return db_ != nullptr;
}

void LocalGameService::OpenStore() {
  triedOpen_ = true;
  int rc = Open(path_);
  if (rc == SQLITE_OK) rc = Migrate();
  if (rc == SQLITE_OK) return;
  Close();
  if (!IsDamage(rc) || path_ == ":memory:") {
    waiting_ = true;  // kept as it is; tried again later
    return;
  }
  Damaged();
}

// The file is bad: set it aside, start a new store and copy into it what the old one still holds.
void LocalGameService::Damaged() {
  Close();
  wasReset_ = true;
  std::string aside = SetAside();
  int rc = aside.empty() && path_ != ":memory:" ? SQLITE_CORRUPT : Open(path_);
  if (rc == SQLITE_OK) rc = Migrate();
  if (rc != SQLITE_OK) {
    Close();
    waiting_ = !IsDamage(rc);  // else no store at all: every report fails, the game plays on
    return;
  }
  waiting_ = false;
  if (!aside.empty()) Recover(aside);
}

std::string LocalGameService::SetAside() {
  if (path_ == ":memory:") return "";
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string name = path_ + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
    if (fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec)))
      continue;
    fs::rename(path_, name, ec);
    if (ec) return "";
    // The log holds the last commits: it goes with the file it belongs to.
    if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", name + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    return name;
  }
  return "";
}

void LocalGameService::Recover(const std::string& from) {
  sqlite3* old = nullptr;
  if (local::Sqlite().open_v2(from.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    local::Sqlite().close(old);
    return;
  }
  int unused = 0;
  local::Sqlite().db_config(old, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1,
                            &unused);  // the set-aside file stays as found
  struct Row {
    std::string id;
    int64_t a = 0, b = 0;
    std::optional<int64_t> c;
  };
  std::vector<Row> achievements, scores;
  std::optional<int64_t> applied;
  ReadableRows(
      old, "SELECT rowid, id, steps, unlocked_at, hidden FROM achievements WHERE rowid > ?1 ORDER BY rowid",
      [&](Statement& q) {
        if (!q.IsText(1) || !FindAchievement(q.Text(1)) || !q.IsInt(2) || q.Int(2) < 0 || !q.IsInt(4)) return;
        if (!q.IsNull(3) && !q.IsInt(3)) return;
        Row r{q.Text(1), q.Int(2), q.Int(4) != 0 ? 1 : 0, std::nullopt};
        if (!q.IsNull(3)) r.c = q.Int(3);
        achievements.push_back(std::move(r));
      });
  ReadableRows(old, "SELECT rowid, board, score, at FROM scores WHERE rowid > ?1 ORDER BY rowid",
               [&](Statement& q) {
                 if (q.IsText(1) && KnownBoard(q.Text(1)) && q.IsInt(2) && q.IsInt(3))
                   scores.push_back({q.Text(1), q.Int(2), q.Int(3), std::nullopt});
               });
  ReadableRows(old, "SELECT rowid, batch FROM applied WHERE rowid > ?1 ORDER BY rowid", [&](Statement& q) {
    if (q.IsInt(1)) applied = q.Int(1);
  });
  local::Sqlite().close(old);
  if (achievements.empty() && scores.empty() && !applied) return;
  if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return;
  bool ok = true;
  for (auto& r : achievements) {
    if (!ok) break;
    Statement up(db_,
                 "UPDATE achievements SET steps = MAX(steps, ?2), unlocked_at = COALESCE(unlocked_at, ?3),"
                 " hidden = MIN(hidden, ?4) WHERE id = ?1");
    up.Bind(1, r.id).Bind(2, r.a).Bind(4, r.b);
    if (r.c) up.Bind(3, *r.c);
    ok = up.Step() == SQLITE_DONE;
  }
  for (auto& r : scores) {
    if (!ok) break;
    Statement add(db_, "INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)");
    ok = add.Bind(1, r.id).Bind(2, r.a).Bind(3, r.b).Step() == SQLITE_DONE;
  }
  if (ok && applied) {
    Statement mark(db_,
                   "INSERT INTO applied(one, batch) VALUES(1, ?1) ON CONFLICT(one) DO UPDATE SET batch = ?1");
    ok = mark.Bind(1, *applied).Step() == SQLITE_DONE;
  }
  for (auto& b : local::Leaderboards())
    if (ok) ok = Prune(b.id) == SQLITE_OK;
  Exec(ok ? "COMMIT" : "ROLLBACK");
}

LocalGameService::~LocalGameService() {
  if (db_ && (tried_ || !queued_.Empty())) Flush();  // a last try for what waits
  Close();
}

void LocalGameService::Close() {
  for (auto& [sql, st] : kept_) local::Sqlite().finalize(st);
  kept_.clear();
  if (db_) local::Sqlite().close(db_);
  db_ = nullptr;
  if (holdingLibrary_) local::ReleaseSqlite();
  holdingLibrary_ = false;
}

sqlite3_stmt* LocalGameService::Kept(const char* sql) const {
  auto it = kept_.find(sql);
  if (it != kept_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  if (db_ && local::Sqlite().prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
    local::Sqlite().finalize(st);
    st = nullptr;
  }
  if (st) kept_.emplace(sql, st);
  return st;
}

int LocalGameService::Run(const char* sql) const {
  sqlite3_stmt* kept = Kept(sql);
  Statement st(kept, db_ ? local::Sqlite().errcode(db_) : SQLITE_MISUSE);
  int rc = st.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int LocalGameService::Open(const std::string& path) {
  if (!holdingLibrary_ && !(holdingLibrary_ = local::HoldSqlite())) return SQLITE_CANTOPEN;
  int rc = local::Sqlite().open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return rc;
  local::Sqlite().busy_timeout(db_, 200);
  {
    // Finalized before the journal mode changes: an unfinished statement keeps a read open, and the
    // store would stay in rollback-journal mode, flushing the device at every commit.
    Statement check(db_, "PRAGMA quick_check");
    rc = check.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    if (check.Text(0) != "ok") return SQLITE_CORRUPT;
  }
  if (path != ":memory:") Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  return SQLITE_OK;
}

int LocalGameService::Exec(const char* sql) const {
  return db_ ? local::Sqlite().exec(db_, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

// Drops the board's scores that are neither among its best (as the screens order them) nor among its
// latest: both cuts are read first, so the delete is one range over the board's few rows.
int LocalGameService::Prune(const std::string& board) const {
  int64_t score = 0, at = 0, best = 0, recent = 0;
  {
    Statement q(Kept("SELECT score, at, rowid FROM scores WHERE board = ?1"
                     " ORDER BY score DESC, at ASC, rowid ASC LIMIT 1 OFFSET ?2"),
                local::Sqlite().errcode(db_));
    int rc = q.Bind(1, board).Bind(2, int64_t{kBestKept - 1}).Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;  // fewer rows than are kept
    score = q.Int(0);
    at = q.Int(1);
    best = q.Int(2);
  }
  {
    Statement q(Kept("SELECT rowid FROM scores WHERE board = ?1 ORDER BY rowid DESC LIMIT 1 OFFSET ?2"),
                local::Sqlite().errcode(db_));
    int rc = q.Bind(1, board).Bind(2, int64_t{kRecentKept - 1}).Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    recent = q.Int(0);
  }
  Statement del(Kept("DELETE FROM scores WHERE board = ?1 AND rowid < ?2 AND (score < ?3 OR (score = ?3 AND"
                     " (at > ?4 OR (at = ?4 AND rowid > ?5))))"),
                local::Sqlite().errcode(db_));
  int rc = del.Bind(1, board).Bind(2, recent).Bind(3, score).Bind(4, at).Bind(5, best).Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int LocalGameService::Migrate() {
  int64_t version = 0;
  {
    Statement ver(db_, "PRAGMA user_version");
    int rc = ver.Step();
    if (rc != SQLITE_ROW) return rc;
    version = ver.Int(0);
  }
  if (version > kSchemaVersion) return SQLITE_NOTADB;  // a newer program's store: not ours to change
  if (version == kSchemaVersion) {
    // A store that holds this build's catalogue already is only read: it opens on a full disk too.
    bool current = true;
    for (auto& a : local::Achievements()) {
      Statement q(Kept("SELECT title, description, target FROM achievements WHERE id = ?1"),
                  local::Sqlite().errcode(db_));
      int rc = q.Bind(1, a.id).Step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
      if (rc == SQLITE_DONE || q.Text(0) != a.title || q.Text(1) != a.description || q.Int(2) != a.target) {
        current = false;
        break;
      }
    }
    for (auto& b : local::Leaderboards()) {
      if (!current) break;
      Statement q(Kept("SELECT title FROM leaderboards WHERE id = ?1"), local::Sqlite().errcode(db_));
      int rc = q.Bind(1, b.id).Step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
      current = rc == SQLITE_ROW && q.Text(0) == b.title;
    }
    if (current) return SQLITE_OK;
  }
  int rc = Exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  if (version < 1) {
    rc = Exec(
        "CREATE TABLE IF NOT EXISTS achievements("
        " id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT NOT NULL,"
        " target INTEGER NOT NULL, hidden INTEGER NOT NULL, steps INTEGER NOT NULL DEFAULT 0,"
        " unlocked_at INTEGER);"
        "CREATE TABLE IF NOT EXISTS leaderboards(id TEXT PRIMARY KEY, title TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL REFERENCES leaderboards(id),"
        " score INTEGER NOT NULL, at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, score DESC);");
  }
  if (rc == SQLITE_OK && version < 2)
    rc = Exec(
        "CREATE TABLE IF NOT EXISTS applied(one INTEGER PRIMARY KEY CHECK(one = 1), batch INTEGER NOT NULL)");
  // The catalogue: new entries join, titles and targets follow this build; progress is kept.
  for (auto& a : local::Achievements()) {
    if (rc != SQLITE_OK) break;
    Statement up(db_,
                 "INSERT INTO achievements(id, title, description, target, hidden) VALUES(?1, ?2, ?3, ?4, ?5)"
                 " ON CONFLICT(id) DO UPDATE SET title = ?2, description = ?3, target = ?4");
    rc = up.Bind(1, a.id)
             .Bind(2, a.title)
             .Bind(3, a.description)
             .Bind(4, int64_t{a.target})
             .Bind(5, int64_t{a.hidden})
             .Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  for (auto& b : local::Leaderboards()) {
    if (rc != SQLITE_OK) break;
    Statement up(
        db_, "INSERT INTO leaderboards(id, title) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET title = ?2");
    rc = up.Bind(1, b.id).Bind(2, b.title).Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // An older store kept every score: it keeps what a newer one does.
    if (rc == SQLITE_OK && version < 2) rc = Prune(b.id);
  }
  if (rc == SQLITE_OK) rc = Exec("PRAGMA user_version = 2");
  if (rc != SQLITE_OK) {
    Exec("ROLLBACK");
    return rc;
  }
  rc = Exec("COMMIT");
  if (rc != SQLITE_OK) Exec("ROLLBACK");
  return rc;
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
  if ((waiting_ || tried_ || !queued_.Empty()) && --retryIn_ <= 0) RetryNow();
  // Nothing waits for the store: a while after its last use it is closed and SQLite let go; the next
  // use opens it again (a few milliseconds).
  if (db_ && !waiting_ && !tried_ && queued_.Empty() && pending_.empty() &&
      std::chrono::steady_clock::now() - lastUse_ >= restAfter) {
    Close();
    triedOpen_ = false;
  }
}

size_t LocalGameService::Queued() const {
  size_t n = queued_.achievements.size() + queued_.scores.size();
  if (tried_) n += tried_->achievements.size() + tried_->scores.size();
  return n;
}

void LocalGameService::RetryNow() {
  if (!db_ && waiting_) {
    // The folder may have gone with the store: make it again.
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (path_ != ":memory:" && !dir.empty()) fs::create_directories(dir, ec);
    triedOpen_ = false;
    EnsureOpen();
  }
  if (db_ && (tried_ || !queued_.Empty())) Flush();
  if (waiting_ || tried_ || !queued_.Empty()) {
    retryEvery_ = std::clamp(retryEvery_ * 2, kFirstRetryPumps, kLastRetryPumps);
    retryIn_ = retryEvery_;
  } else {
    retryEvery_ = 0;
  }
}

void LocalGameService::Queue(Batch&& b) {
  queued_.Merge(std::move(b));
  // Bounded: the oldest scores go first, but never the best waiting for its board.
  auto& sc = queued_.scores;
  while (sc.size() > kQueuedScoresMax) {
    auto victim = sc.end();
    for (auto it = sc.begin(); it != sc.end() && victim == sc.end(); ++it) {
      bool best = true;
      for (auto& o : sc)
        if (&o != &*it && o.board == it->board && o.score > it->score) {
          best = false;
          break;
        }
      if (!best) victim = it;
    }
    if (victim == sc.end()) victim = sc.begin();
    sc.erase(victim);
  }
}

bool LocalGameService::Accept(Batch&& b) {
  if (!EnsureOpen() && !waiting_) return false;  // no store can be had
  Queue(std::move(b));
  if (db_ && !waiting_) Flush();
  return true;
}

// Whether the batch `id` was the last written (`known`: the store could be read).
bool LocalGameService::BatchApplied(int64_t id, bool& known) const {
  Statement q(Kept("SELECT batch FROM applied WHERE one = 1"),
              db_ ? local::Sqlite().errcode(db_) : SQLITE_MISUSE);
  int rc = q.Step();
  known = rc == SQLITE_ROW || rc == SQLITE_DONE;
  return rc == SQLITE_ROW && q.Int(0) == id;
}

// The store's file deleted or moved while open (its folder removed): what the open store holds is copied
// to a new file where the store belongs, which is then the store.
void LocalGameService::Rehome() {
  int moved = 0;
  if (path_ == ":memory:" ||
      local::Sqlite().file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
    return;
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  if (!fs::exists(path_, ec)) {
    sqlite3* to = nullptr;
    int rc = local::Sqlite().open_v2(path_.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* copy = local::Sqlite().backup_init(to, "main", db_, "main");
      rc = copy ? local::Sqlite().backup_step(copy, -1) : local::Sqlite().errcode(to);
      if (copy) local::Sqlite().backup_finish(copy);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    local::Sqlite().close(to);
    if (rc != SQLITE_OK) {
      fs::remove(path_, ec);
      return;  // the open store serves on; tried again at the next write
    }
  }
  Close();
  triedOpen_ = false;
  EnsureOpen();
}

bool LocalGameService::Flush() {
  if (!EnsureOpen()) return false;
  Rehome();
  if (!db_) return false;
  if (tried_) {
    bool known = false;
    bool applied = BatchApplied(tried_->id, known);
    if (!known) {
      waiting_ = true;
      return false;
    }
    if (!applied) {
      Batch again = std::move(*tried_);
      again.Merge(std::move(queued_));
      queued_ = std::move(again);
    }
    tried_.reset();
  }
  if (queued_.Empty()) {
    waiting_ = false;
    return true;
  }
  Batch b = std::move(queued_);
  queued_ = Batch{};
  b.id = nextBatch_++;
  int rc = Write(b);
  if (rc != SQLITE_OK && IsDamage(rc)) {
    Damaged();  // the new store has no trace of the batch
    rc = db_ ? Write(b) : rc;
  }
  if (rc == SQLITE_OK) {
    waiting_ = false;
    return true;
  }
  if (IsDamage(rc)) return false;  // no store at all: the reports go with it
  tried_ = std::move(b);
  waiting_ = true;
  return false;
}

int LocalGameService::Write(const Batch& b) {
  static constexpr const char* kGet =
      "SELECT target, steps, unlocked_at, hidden FROM achievements WHERE id = ?1";
  // What the batch makes of a row, and whether that differs from what it holds.
  auto work = [](const AchievementAsk& ask, Statement& get, Outcome& o) {
    std::optional<int64_t> add;
    if (ask.increment) add = ask.addSteps;
    int64_t steps = get.Int(1);
    o = Apply(get.Int(0), steps, ask.percent, ask.reveal, add);
    if (!get.IsInt(0) || !get.IsInt(1) || !get.IsInt(3)) return true;
    bool reached = o.steps >= get.Int(0);
    return o.steps != steps || (get.IsNull(2) && reached) || (get.Int(3) != 0 && (o.reveal || reached));
  };
  // Nothing is written when the rows hold what the batch asks already.
  bool changes = !b.scores.empty();
  for (auto it = b.achievements.begin(); !changes && it != b.achievements.end(); ++it) {
    Statement get(Kept(kGet), local::Sqlite().errcode(db_));
    int rc = get.Bind(1, it->first).Step();
    if (rc == SQLITE_ROW) {
      Outcome o;
      changes = work(it->second, get, o);
    } else if (rc != SQLITE_DONE) {
      return rc;
    }
  }
  if (!changes) return SQLITE_OK;
  int rc = Run("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  for (auto& [id, ask] : b.achievements) {
    if (rc != SQLITE_OK) break;
    Statement get(Kept(kGet), local::Sqlite().errcode(db_));
    rc = get.Bind(1, id).Step();
    if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;  // gone from the store: nothing to do
      continue;
    }
    if (rc != SQLITE_ROW) break;
    Outcome o;
    rc = SQLITE_OK;
    if (!work(ask, get, o)) continue;
    Statement set(
        Kept("UPDATE achievements SET steps = ?2,"
             " unlocked_at = CASE WHEN unlocked_at IS NULL AND ?2 >= target THEN ?3 ELSE unlocked_at END,"
             " hidden = CASE WHEN ?4 OR ?2 >= target THEN 0 ELSE hidden END WHERE id = ?1"),
        local::Sqlite().errcode(db_));
    rc = set.Bind(1, id).Bind(2, o.steps).Bind(3, Now()).Bind(4, int64_t{o.reveal}).Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  std::vector<std::string> boards;
  for (auto& sc : b.scores) {
    if (rc != SQLITE_OK) break;
    Statement add(Kept("INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)"),
                  local::Sqlite().errcode(db_));
    rc = add.Bind(1, sc.board).Bind(2, sc.score).Bind(3, sc.at).Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (std::find(boards.begin(), boards.end(), sc.board) == boards.end()) boards.push_back(sc.board);
  }
  // Old scores go in the step that adds new ones.
  for (auto& board : boards)
    if (rc == SQLITE_OK) rc = Prune(board);
  if (rc == SQLITE_OK) {
    Statement mark(
        Kept("INSERT INTO applied(one, batch) VALUES(1, ?1) ON CONFLICT(one) DO UPDATE SET batch = ?1"),
        local::Sqlite().errcode(db_));
    rc = mark.Bind(1, b.id).Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = Run("COMMIT");
  if (rc != SQLITE_OK && !local::Sqlite().get_autocommit(db_)) Run("ROLLBACK");
  return rc;
}

void LocalGameService::Authenticate(Done done) {
  bool ok = !behaviour.signedOut && (EnsureOpen() || waiting_);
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

void LocalGameService::ReportProgress(const std::string& id, double percent, Done done) {
  bool ok = authenticated_ && !behaviour.failing && std::isfinite(percent) && FindAchievement(id);
  if (ok) {
    Batch b;
    auto& ask = b.achievements[id];
    ask.percent = percent;
    ask.reveal = percent <= 0 || percent >= 100;
    ok = Accept(std::move(b));
  }
  Answer([ok, done] {
    if (done) done(ok);
  });
}

void LocalGameService::Increment(const std::string& id, int steps, Done done) {
  bool ok = authenticated_ && !behaviour.failing && steps >= 0 && FindAchievement(id);
  if (ok) {
    Batch b;
    auto& ask = b.achievements[id];
    ask.increment = true;
    ask.addSteps = steps;
    ok = Accept(std::move(b));
  }
  Answer([ok, done] {
    if (done) done(ok);
  });
}

void LocalGameService::ReportScore(const std::string& board, int64_t score, Done done) {
  bool ok = authenticated_ && !behaviour.failing && KnownBoard(board);
  if (ok) {
    Batch b;
    b.scores.push_back({board, score, Now()});
    ok = Accept(std::move(b));
  }
  Answer([ok, done] {
    if (done) done(ok);
  });
}

// The rows as the store holds them, with what waits to be written on top.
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
  for (const Batch* b : {tried_ ? &*tried_ : nullptr, &queued_}) {
    if (!b) continue;
    for (auto& r : rows) {
      auto it = b->achievements.find(r.state.id);
      if (it == b->achievements.end()) continue;
      std::optional<int64_t> add;
      if (it->second.increment) add = it->second.addSteps;
      Outcome o = Apply(r.state.target, r.state.steps, it->second.percent, it->second.reveal, add);
      r.state.steps = static_cast<int>(o.steps);
      if (o.steps >= r.state.target && !r.state.completed) {
        r.state.completed = true;
        r.unlockedAt = Now();
      }
      if (o.reveal || r.state.completed) r.state.hidden = false;
    }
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
    Statement s(
        db_, "SELECT score, at FROM scores WHERE board = ?1 ORDER BY score DESC, at ASC, rowid ASC LIMIT ?2");
    s.Bind(1, r.id).Bind(2, int64_t{top});
    while (s && s.Step() == SQLITE_ROW) r.top.emplace_back(s.Int(0), s.Int(1));
    for (const Batch* b : {tried_ ? &*tried_ : nullptr, &queued_})
      if (b)
        for (auto& sc : b->scores)
          if (sc.board == r.id) r.top.emplace_back(sc.score, sc.at);
    std::stable_sort(r.top.begin(), r.top.end(), [](auto& x, auto& y) {
      return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    if (r.top.size() > static_cast<size_t>(std::max(0, top))) r.top.resize(std::max(0, top));
    if (!r.top.empty()) r.best = r.top.front().first;
    rows.push_back(std::move(r));
  }
  return rows;
}
