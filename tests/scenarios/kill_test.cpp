// Killing the game at random moments while it plays and saves, then starting it again: the board that
// comes back is always one that was completely written, or a new deal when nothing was written yet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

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
  std::ofstream(script) << "auto 100000\n";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    if (slowWrites) setenv("KELBRIN_SLOW_SAVE_MS", "15", 1);
    std::string bin = Bin(), d = dir.string(), sc = script.string(), sd = std::to_string(seed);
    execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", d.c_str(), "--seed", sd.c_str(), "--script", sc.c_str(),
          static_cast<char*>(nullptr));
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
    ASSERT_EQ(RunGame(dir, "--headless --frames 60 --dump-state '" +
                      (dir / "after.json").string() + "'"),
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

}  // namespace
