// The desktop's game service: a local profile's achievements and leaderboards kept in SQLite in the
// private data folder, answering on a later frame as a real SDK does. Owned by the app for the run.
// The store (and SQLite itself) is open only around its uses.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/game_service.h"

struct sqlite3;
struct sqlite3_stmt;

class LocalGameService : public GameServiceSdk {
 public:
  // The store at `path` (":memory:" for one that lives as long as the service), opened at its first use
  // with its tables created or upgraded. A damaged file (not a database, corrupt, failing its check) is
  // set aside as "<path>.damaged" (then ".damaged-2", ... : an earlier one is never overwritten) and
  // what can still be read from it is copied into a new store. A store that cannot be written (a full
  // disk, a size limit, read-only, locked, its folder gone) is kept as it is: reports wait in memory and
  // are written at a later try.
  explicit LocalGameService(std::string path);
  ~LocalGameService() override;
  LocalGameService(const LocalGameService&) = delete;
  LocalGameService& operator=(const LocalGameService&) = delete;

  // How the service behaves, for tests and the offline paths: signed out (sign-in fails), failing
  // (every report fails), and after how many pumps an answer comes.
  struct Behaviour {
    bool signedOut = false;
    bool failing = false;
    int answerAfterPumps = 1;
  } behaviour;

  void Authenticate(Done done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  void LoadAchievements(std::function<void(bool ok, std::vector<ServiceAchievement>)> done) override;
  void ReportProgress(const std::string& id, double percent, Done done) override;
  void Increment(const std::string& id, int steps, Done done) override;
  void ReportScore(const std::string& board, int64_t score, Done done) override;
  void ShowAchievementsUI() override {
    ++showAchievementsRequests;
    if (onShowAchievements) onShowAchievements();
  }
  void ShowLeaderboardsUI() override {
    ++showLeaderboardsRequests;
    if (onShowLeaderboards) onShowLeaderboards();
  }
  void Pump() override;
  bool AnswersWaiting() const override { return !pending_.empty(); }
  int showAchievementsRequests = 0, showLeaderboardsRequests = 0;
  // What opens the service's screens (the app sets them; unset: the requests are only counted).
  std::function<void()> onShowAchievements, onShowLeaderboards;

  // What the store holds now (read at once, for the screens, the dump and tests).
  struct AchievementRow {
    ServiceAchievement state;
    std::string title, description;
    int64_t unlockedAt = 0;  // seconds since 1970, 0 while locked
  };
  std::vector<AchievementRow> AchievementRows() const;
  struct BoardRow {
    std::string id, title;
    std::optional<int64_t> best;
    std::vector<std::pair<int64_t, int64_t>> top;  // (score, seconds since 1970), best first
  };
  std::vector<BoardRow> BoardRows(int top = 10) const;
  bool Opened() const { return EnsureOpen(); }
  bool WasReset() const { return EnsureOpen(), wasReset_; }  // a damaged file was set aside
  // Reports accepted but not yet written (a failed write waits for the next try), and the next try now.
  size_t Queued() const;
  void RetryNow();

  // What the store keeps of the scores: each board's best, and its latest reports.
  static constexpr int kBestKept = 10, kRecentKept = 20;
  // Reports waiting for the store at most (beyond it the oldest scores that are no board's best go).
  static constexpr size_t kQueuedScoresMax = 256;
  // How long an open store with nothing waiting stays open after its last use.
  std::chrono::milliseconds restAfter{2000};

 private:
  // What reports ask of the store, merged: per achievement the highest share, a reveal and the steps
  // added; the scores in the order they came.
  struct AchievementAsk {
    double percent = -1;  // none
    bool reveal = false, increment = false;
    int64_t addSteps = 0;
  };
  struct ScoreAsk {
    std::string board;
    int64_t score = 0, at = 0;
  };
  struct Batch {
    int64_t id = 0;  // written with the batch: a commit whose answer was lost is not applied twice
    std::map<std::string, AchievementAsk> achievements;
    std::vector<ScoreAsk> scores;
    bool Empty() const { return achievements.empty() && scores.empty(); }
    void Merge(Batch&& later);
  };

  bool EnsureOpen() const;
  void OpenStore();
  int Open(const std::string& path);
  int Migrate();
  void Close();
  int Exec(const char* sql) const;
  // Statements prepared once and kept for the store's life, by their text (string literals only).
  sqlite3_stmt* Kept(const char* sql) const;
  int Run(const char* sql) const;  // a kept statement that returns no rows
  void Answer(std::function<void()> f);
  // Writes what waits; false when it must wait longer.
  bool Flush();
  int Write(const Batch& b);
  bool BatchApplied(int64_t id, bool& known) const;
  void Damaged();
  void Rehome();
  std::string SetAside();
  void Recover(const std::string& from);
  int Prune(const std::string& board) const;
  void Queue(Batch&& b);
  bool Accept(Batch&& b);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool authenticated_ = false;
  bool wasReset_ = false;
  bool triedOpen_ = false;
  bool holdingLibrary_ = false;  // SQLite is loaded while the store is open
  mutable std::chrono::steady_clock::time_point lastUse_{};
  bool waiting_ = false;  // the store could not be opened or written: tried again later
  int retryIn_ = 0, retryEvery_ = 0;
  Batch queued_;                // not yet tried
  std::optional<Batch> tried_;  // tried, with no answer whether it was written
  int64_t nextBatch_ = 0;
  std::vector<std::pair<int, std::function<void()>>> pending_;
  mutable std::map<const char*, sqlite3_stmt*> kept_;
};
