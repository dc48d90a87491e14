// The desktop's game service: a local profile's achievements and leaderboards kept in SQLite in the
// private data folder, answering on a later frame as a real SDK does. Owned by the app for the run.
#pragma once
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
  // with its tables created or upgraded. A file that is not a sound store of ours is set aside as
  // "<path>.damaged" and a new one made.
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
  bool WasReset() const { return EnsureOpen(), wasReset_; }  // a damaged file was set aside at opening

 private:
  bool EnsureOpen() const;
  void OpenStore();
  bool Open(const std::string& path);
  bool Migrate();
  bool Exec(const char* sql) const;
  // Statements prepared once and kept for the store's life, by their text (string literals only).
  sqlite3_stmt* Kept(const char* sql) const;
  bool Run(const char* sql) const;  // a kept statement that returns no rows
  void Answer(std::function<void()> f);
  bool UpdateAchievement(const std::string& id, double percent, std::optional<int> addSteps);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool authenticated_ = false;
  bool wasReset_ = false;
  bool triedOpen_ = false;
  std::vector<std::pair<int, std::function<void()>>> pending_;
  mutable std::map<const char*, sqlite3_stmt*> kept_;
};
