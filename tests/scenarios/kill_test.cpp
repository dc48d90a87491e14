// Killing the game at random moments while it plays and saves, then starting it again: the board that
// comes back is always one that was completely written, or a new deal when nothing was written yet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "savefmt/play_file.h"
#include "savefmt/save_codec.h"
#include "savefmt/save_validation.h"
#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Starts the game playing on its own and kills it: `early` rounds at a random moment of its first
// 40 ms, the others at a random moment up to 250 ms after its first save reached the disk (so the
// rounds do not depend on how fast the machine is).
void PlayAndKill(const fs::path& dir, int seed, bool early, bool slowWrites, std::mt19937& rng) {
  fs::path script = dir / "play.txt";
  std::ofstream(script) << "wait 5\nauto 100000\n";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    if (slowWrites) setenv("KELBRIN_SLOW_SAVE_MS", "15", 1);
    std::string bin = Bin(), d = dir.string(), sc = script.string(), sd = std::to_string(seed);
    execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", d.c_str(), "--seed", sd.c_str(), "--script",
          sc.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  if (early) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(rng)));
  } else {
    auto start = std::chrono::steady_clock::now();
    while (!fs::exists(dir / "State") && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(rng)));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(KillTest, ARestartAlwaysFindsACompleteSave) {
  std::mt19937 rng(20261223);
  int restored = 0, fresh = 0, cutInWrite = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    fs::path dir = TempDir("kill" + std::to_string(round));
    // Every other round pauses inside each write, so that many kills land in the middle of one; every
    // fifth is killed before it could save anything.
    bool early = round % 5 == 0;
    PlayAndKill(dir, round + 1, early, round % 2 == 1, rng);
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".tmp") ++cutInWrite;
    // Each copy on disk is whole: it decodes, or it is not there.
    std::optional<SaveData> main, sub;
    if (fs::exists(dir / "State")) {
      main = DecodeSaveData(Bytes(dir / "State"));
      ASSERT_TRUE(main.has_value()) << "a damaged main copy";
      EXPECT_TRUE(ValidateSaveData(*main)) << "the game wrote a record it would refuse";
    }
    if (fs::exists(dir / "StateSub")) {
      sub = DecodeSaveData(Bytes(dir / "StateSub"));
      ASSERT_TRUE(sub.has_value()) << "a damaged second copy";
      EXPECT_TRUE(ValidateSaveData(*sub)) << "the game wrote a record it would refuse";
    }
    ASSERT_EQ(RunGame(dir, "--headless --frames 120 --dump-state '" + (dir / "after.json").string() + "'"),
              0);
    std::string j = Read(dir / "after.json");
    EXPECT_EQ(Count(Section(j, "LayoutCards"), "\"ID\""), 28);
    EXPECT_EQ(Count(Section(j, "DeckCards"), "\"ID\""), 24);
    if (main && main->IsPlaying) {
      ++restored;
      EXPECT_EQ(Field(j, "Score"), std::to_string(main->Score));
      EXPECT_EQ(Field(j, "ScoreGUID"), "\"" + main->ScoreGUID.value_or("") + "\"");
      EXPECT_EQ(Field(j, "DeckOpenCardID"), "\"" + main->DeckOpenCardID.value_or("") + "\"");
      EXPECT_EQ(Field(j, "AltDeckOpenCardID"), "\"" + main->AltDeckOpenCardID.value_or("") + "\"");
      EXPECT_EQ(Count(Section(j, "Historys"), "\"GUID\""), static_cast<int>(main->Historys.size()));
      for (auto& h : main->Historys) EXPECT_NE(j.find(*h.GUID), std::string::npos);
      int removed = 0;
      for (auto& [id, s] : main->LayoutCards) removed += s.IsRemoved;
      for (auto& [id, s] : main->DeckCards) removed += s.IsRemoved;
      EXPECT_EQ(Count(j, "\"IsRemoved\":true"), removed);
    } else {
      ++fresh;
      EXPECT_EQ(Field(j, "Score"), "0");
      EXPECT_EQ(Section(j, "Historys"), "\"Historys\":[");
    }
    fs::remove_all(dir);
  }
  std::printf("kill test: %d restored, %d new deals, %d kills inside a write\n", restored, fresh, cutInWrite);
  EXPECT_GT(restored, 0);
  EXPECT_GT(cutInWrite, 0);
}

// ---- every move older than 0.6 s survives a kill ----

// The game's move log: each move's record ("m"), each write ("w"), the scene time of each frame ("t").
struct MoveLog {
  struct Move {
    double t;
    std::string hash, kind;
  };
  std::vector<Move> moves, writes;
  double lastFrame = -1;
  static MoveLog Read(const fs::path& p) {
    MoveLog log;
    std::ifstream f(p);
    std::string line;
    while (std::getline(f, line)) {
      if (f.eof()) break;  // a line cut by the kill has no newline
      std::istringstream in(line);
      char k = 0;
      double t = 0;
      std::string h, kind;
      if (!(in >> k >> t)) continue;
      if (k == 't') log.lastFrame = t;
      if (k == 'm' && in >> h) {
        in >> kind;
        log.moves.push_back({t, h, kind});
      }
      if (k == 'w' && in >> h) log.writes.push_back({t, h, ""});
    }
    return log;
  }
};

std::string HashOf(const SaveData& r) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : EncodeSaveData(r)) h = (h ^ b) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Plays at a quick player's pace through chains, clears, re-decks, re-deals, undos and new games, and is
// killed a random moment after the first move of kind `target` (or at a random moment when none comes).
bool PlayAndKillAfter(const fs::path& dir, int seed, const std::string& target, std::mt19937& rng) {
  fs::path script = dir / "play.txt";
  {
    std::ofstream sc(script);
    sc << "wait 5\n";
    for (int g = 0; g < 4; ++g)
      sc << "auto 25 0.3\nwait 2.5\nbutton UndoButton\nwait 0.3\nauto 10 0.2\nwait 2.5\nbutton "
            "AllUndoButton\nwait 0.3\n"
            "button DialogOKButton\nwait 1\nauto 30 0.3\nbutton NewGameButton\nwait 0.4\nbutton "
            "DialogOKButton\n"
            "wait 2\nauto 400 0.25\nwait 1\nbutton DialogOKButton\nwait 2\n";
  }
  fs::path logPath = dir / "moves.log";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("KELBRIN_MOVE_LOG", logPath.c_str(), 1);
    std::string bin = Bin(), d = dir.string(), sc = script.string(), sd = std::to_string(seed);
    execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", d.c_str(), "--seed", sd.c_str(), "--script",
          sc.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid <= 0) return false;
  // Watch the log for the target and kill 0 to 2.5 ms of real time after it (about a second of play),
  // or at a random moment when it does not come.
  auto start = std::chrono::steady_clock::now();
  auto fallback = std::chrono::microseconds(std::uniform_int_distribution<int>(5000, 1500000)(rng));
  int delayUs = std::uniform_int_distribution<int>(0, 2500)(rng);
  size_t seen = 0;
  bool hit = false;
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now - start > fallback) break;
    std::ifstream f(logPath);
    std::string all((std::istreambuf_iterator<char>(f)), {});
    size_t at = all.find(" " + target + "\n", seen);
    if (at != std::string::npos) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      hit = true;
      break;
    }
    seen = all.size() > 64 ? all.size() - 64 : 0;
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return false;  // it ended on its own
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return hit;
}

// A whole session played to its end: each move's record reaches the disk within 0.6 s of scene time,
// and every write is the record of a move (the newest one at that moment).
TEST(KillTest, EachMoveIsWrittenWithinSixTenthsOfASecond) {
  fs::path dir = TempDir("movelog");
  std::mt19937 rng(5);
  std::ofstream(dir / "play.txt")
      << "wait 5\nauto 25 0.3\nwait 2.5\nbutton UndoButton\nwait 0.2\nauto 20 0.1\n"
         "wait 2.5\nbutton AllUndoButton\nwait 0.3\nbutton DialogOKButton\nauto 400 0.3\n"
         "wait 1\nbutton DialogOKButton\nauto 400 0.05\nquit\n";
  setenv("KELBRIN_MOVE_LOG", (dir / "moves.log").c_str(), 1);
  ASSERT_EQ(RunGame(dir, "--headless --seed 9 --script '" + (dir / "play.txt").string() + "'"), 0);
  unsetenv("KELBRIN_MOVE_LOG");
  MoveLog log = MoveLog::Read(dir / "moves.log");
  ASSERT_GT(log.moves.size(), 200u);
  std::map<std::string, int> kinds;
  size_t w = 0;
  for (size_t i = 0; i < log.moves.size(); ++i) {
    const auto& m = log.moves[i];
    ++kinds[m.kind];
    while (w < log.writes.size() && log.writes[w].t < m.t - 1e-9) ++w;
    ASSERT_LT(w, log.writes.size()) << "a move at " << m.t << " s (" << m.kind << ") was never written";
    EXPECT_LE(log.writes[w].t - m.t, 0.6) << m.kind << " at " << m.t;
  }
  for (auto& wr : log.writes) {
    // The state written is the last move's at or before the write.
    const MoveLog::Move* last = nullptr;
    for (auto& m : log.moves)
      if (m.t <= wr.t + 1e-9) last = &m;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(wr.hash, last->hash) << "write at " << wr.t;
  }
  for (const char* k : {"remove", "draw", "redeck", "redeal", "undo", "undoall", "deal", "gameover"})
    EXPECT_GT(kinds[k], 0) << "no move of kind " << k;
  fs::remove_all(dir);
}

TEST(KillTest, EveryMoveOlderThanSixTenthsOfASecondIsOnDisk) {
  std::mt19937 rng(20261224);
  const std::vector<std::string> targets = {"clear", "redeck", "redeal",  "deal", "remove",
                                            "combo", "undo",   "undoall", "draw"};
  int checked = 0, withMoves = 0, countsKept = 0;
  std::map<std::string, int> killedAfter;
  for (int round = 0; round < 54; ++round) {
    SCOPED_TRACE(round);
    fs::path dir = TempDir("killmove" + std::to_string(round));
    const std::string& target = targets[round % targets.size()];
    if (PlayAndKillAfter(dir, 100 + round, target, rng)) ++killedAfter[target];
    MoveLog log = MoveLog::Read(dir / "moves.log");
    std::optional<SaveData> onDisk;
    if (fs::exists(dir / "State")) onDisk = DecodeSaveData(Bytes(dir / "State"));
    // The last move old enough that it must have been written by the time of the last frame seen.
    int mustHave = -1;
    for (size_t i = 0; i < log.moves.size(); ++i)
      if (log.moves[i].t <= log.lastFrame - 0.6) mustHave = static_cast<int>(i);
    if (mustHave >= 0) {
      ++withMoves;
      ASSERT_TRUE(onDisk.has_value()) << "moves were made long enough ago, but nothing is on disk";
      std::string h = HashOf(*onDisk);
      int found = -1;
      for (size_t i = 0; i < log.moves.size(); ++i)
        if (log.moves[i].hash == h) found = static_cast<int>(i);
      ASSERT_GE(found, 0) << "the record on disk is none of the game's states";
      EXPECT_GE(found, mustHave) << "a move of " << log.moves[mustHave].t << " s ("
                                 << log.moves[mustHave].kind << ") was not on disk at " << log.lastFrame
                                 << " s";
    }
    if (onDisk && onDisk->IsPlaying) {
      ++checked;
      EXPECT_TRUE(ValidateSaveData(*onDisk));
      // Never an emptied pyramid, and the stock's open card on top of the stock.
      bool anyLeft = false;
      for (auto& [id, c] : onDisk->LayoutCards) anyLeft |= !c.IsRemoved;
      EXPECT_TRUE(anyLeft) << "a record with an empty pyramid";
      if (onDisk->DeckOpenCardID && !onDisk->DeckOpenCardID->empty()) {
        int openOrder = onDisk->DeckCards.at(*onDisk->DeckOpenCardID).SortingOrder;
        for (auto& [id, c] : onDisk->DeckCards)
          if (!c.IsRemoved && !c.IsTrashed && id != *onDisk->DeckOpenCardID) {
            EXPECT_LT(c.SortingOrder, openOrder) << id;
          }
      }
      // The game comes back with exactly that record.
      ASSERT_EQ(RunGame(dir, "--headless --frames 120 --dump-state '" + (dir / "after.json").string() + "'"),
                0);
      std::string j = Read(dir / "after.json");
      EXPECT_EQ(Field(j, "Score"), std::to_string(onDisk->Score));
      EXPECT_EQ(Field(j, "Pyramids"), std::to_string(onDisk->Pyramids));
      EXPECT_EQ(Field(j, "DeckOpenCardID"), "\"" + onDisk->DeckOpenCardID.value_or("") + "\"");
      EXPECT_EQ(Count(Section(j, "Historys"), "\"GUID\""), static_cast<int>(onDisk->Historys.size()));
      // The moves come back from "Play" when it names the record's game (it is written just after the
      // record, so a kill between the two can leave the last game's there).
      const PlayFile play = PlayFile::Load(dir.string());
      const bool ours = play.gameId == onDisk->ScoreGUID.value_or("");
      countsKept += ours;
      EXPECT_EQ(Field(j, "Moves"), ours ? std::to_string(play.moves) : "0");
    }
    fs::remove_all(dir);
  }
  std::printf(
      "kill after a move: %d rounds with old moves, %d games restored (%d with their moves); killed "
      "just after:",
      withMoves, checked, countsKept);
  for (auto& [k, n] : killedAfter) std::printf(" %s %d", k.c_str(), n);
  std::printf("\n");
  EXPECT_GE(withMoves, 40);
  EXPECT_GE(countsKept, checked / 2);
}

// Plays to the end of a game, continues it with coins and is killed with the first frame 0.8 s of scene
// time after the press (the "continue" move in the move log). Returns the press's and the last frame's
// scene times; the press is negative when it never came.
std::pair<double, double> ContinueAndKill(const fs::path& dir) {
  fs::path script = dir / "play.txt", logPath = dir / "moves.log";
  std::ofstream(script) << "wait 5\nbutton CoinButton\nwait 3\nauto 400\nwait 2\nbutton ContinueCoinButton\n"
                           "wait 30\nquit\n";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("KELBRIN_MOVE_LOG", logPath.c_str(), 1);
    std::string bin = Bin(), d = dir.string(), sc = script.string();
    execl(bin.c_str(), bin.c_str(), "--headless", "--no-ads", "--size", "270x480", "--data-dir", d.c_str(),
          "--seed", "7", "--script", sc.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid <= 0) return {-1, -1};
  double pressedAt = -1;
  bool killed = false;
  std::ifstream log;
  std::string pending;
  auto start = std::chrono::steady_clock::now();
  while (!killed && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    if (!log.is_open()) log.open(logPath);
    std::string line;
    bool any = false;
    while (log.is_open() && std::getline(log, line)) {
      if (log.eof()) {  // no newline yet: the rest comes with the next read
        pending += line;
        break;
      }
      any = true;
      line = pending + line;
      pending.clear();
      std::istringstream in(line);
      char k = 0;
      double t = 0;
      if (!(in >> k >> t)) continue;
      if (k == 'm' && line.size() > 9 && line.compare(line.size() - 9, 9, " continue") == 0) pressedAt = t;
      if (k == 't' && pressedAt >= 0 && t >= pressedAt + 0.8) {
        kill(pid, SIGKILL);
        killed = true;
        break;
      }
    }
    if (log.is_open()) log.clear();
    int st = 0;
    if (!killed && waitpid(pid, &st, WNOHANG) == pid) return {pressedAt, MoveLog::Read(logPath).lastFrame};
    if (!any) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return {pressedAt, MoveLog::Read(logPath).lastFrame};
}

// A continue paid with coins, the game killed 0.8 s of play after the press (before the continued deal
// has been laid out): the next start comes back to the continued game, with the coins paid once. A
// loaded machine may let the game run past that moment before the kill lands, so it is tried again
// until one kill lands within 1.5 s of the press; every round must come back continued.
TEST(KillTest, ACoinContinueKilledSoonAfterThePressComesBackContinued) {
  int inWindow = 0;
  for (int round = 0; round < 6 && inWindow == 0; ++round) {
    SCOPED_TRACE(round);
    fs::path dir = TempDir("killcontinue" + std::to_string(round));
    auto [pressedAt, lastFrame] = ContinueAndKill(dir);
    ASSERT_GE(pressedAt, 0) << "the coin continue was never pressed";
    inWindow += lastFrame - pressedAt < 1.5;
    ASSERT_EQ(RunGame(dir, "--headless --frames 200 --dump-state '" + (dir / "after.json").string() + "'"),
              0);
    std::string j = Read(dir / "after.json");
    EXPECT_EQ(Field(j, "Continues"), "1");
    EXPECT_EQ(Field(j, "Coin"), "5") << "15 from the daily bonus, 10 paid once";
    EXPECT_EQ(Field(j, "DeelRefresh"), "2");
    EXPECT_EQ(Field(j, "GameCount"), "1");
    EXPECT_NE(Field(j, "Score"), "0");
    fs::remove_all(dir);
  }
  EXPECT_GT(inWindow, 0) << "no kill landed within 1.5 s of the press";
}

}  // namespace
