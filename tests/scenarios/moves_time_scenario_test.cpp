// The game's moves and playing time with the real binary: kept through undo and redo, across a quit and
// a new start (from the file "Play" beside the saves), standing while the window is away; a new game
// starts them again. The line under the score shows only while the game options' switch is on.
#include <gtest/gtest.h>

#include <fstream>

#include "savefmt/play_file.h"
#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

// The text the dump lists for the line under the score, or "" when it is not shown.
std::string Line(const std::string& dump) {
  const std::string path = "\"Path\":\"UICanvas/TopBar/MovesTimeText\",\"Text\":\"";
  const size_t at = dump.find(path);
  if (at == std::string::npos) return "";
  const size_t from = at + path.size();
  return dump.substr(from, dump.find('"', from) - from);
}

TEST(MovesTimeScenario, MovesAndTimeComeBackAfterARestartAndANewGameStartsThemAgain) {
  fs::path d = TempDir("moves_time");
  std::ofstream(d / "Extras") << "TimeMoves=1\n";
  auto run = [&](const char* name, const std::string& script, const std::string& args = "") {
    std::ofstream(d / (std::string(name) + ".txt"))
        << script << "dump " << (d / name).string() << ".json\nquit\n";
    EXPECT_EQ(RunGame(d, "--headless --no-ads " + args + " --script '" + (d / name).string() + ".txt'"), 0);
    return Read(d / (std::string(name) + ".json"));
  };
  // Four moves, one undone and made again; then the window goes away for a while.
  const std::string a = run("a",
                            "wait 5\nauto 4\nwait 2\nbutton UndoButton\nwait 2\nbutton RedoButton\nwait 3\n"
                            "focus off\nwait 4\n",
                            "--seed 3");
  EXPECT_EQ(Field(a, "Moves"), "4");
  const int elapsed = std::stoi(Field(a, "ElapsedSeconds"));
  EXPECT_GE(elapsed, 9);
  EXPECT_LE(elapsed, 12) << "the four seconds away are not counted";
  EXPECT_EQ(Field(a, "TimeMoves"), "true");
  EXPECT_EQ(Line(a), "Moves 4 · 0:" + std::to_string(elapsed));
  const PlayFile kept = PlayFile::Load(d.string());
  EXPECT_EQ("\"" + kept.gameId + "\"", Field(a, "ScoreGUID"));
  EXPECT_EQ(kept.moves, 4);
  EXPECT_EQ(kept.milliseconds / 1000, elapsed);

  // A new start without focus: the game comes back with its moves and its time, which stands still.
  const std::string b = run("b", "focus off\nwait 6\n");
  EXPECT_EQ(Field(b, "ScoreGUID"), Field(a, "ScoreGUID"));
  EXPECT_EQ(Field(b, "Moves"), "4");
  EXPECT_EQ(Field(b, "ElapsedSeconds"), Field(a, "ElapsedSeconds"));
  EXPECT_EQ(Line(b), Line(a));
  // With focus the time goes on from there; an undo takes a move back (nothing to redo after a restart).
  const std::string c = run("c", "wait 5\nbutton RedoButton\nbutton UndoButton\nwait 2\n");
  EXPECT_EQ(Field(c, "Moves"), "3");
  EXPECT_GT(std::stoi(Field(c, "ElapsedSeconds")), elapsed);

  // A new game counts from nothing, and the file follows it.
  const std::string n = run("n", "wait 5\nbutton NewGameButton\nwait 1\nbutton DialogOKButton\nwait 4\n");
  EXPECT_NE(Field(n, "ScoreGUID"), Field(a, "ScoreGUID"));
  EXPECT_EQ(Field(n, "Moves"), "0");
  EXPECT_LE(std::stoi(Field(n, "ElapsedSeconds")), 5);
  EXPECT_EQ("\"" + PlayFile::Load(d.string()).gameId + "\"", Field(n, "ScoreGUID"));

  // The switch off (as by default): the counts go on, nothing shows them.
  fs::remove(d / "Extras");
  const std::string off = run("off", "wait 5\nauto 2\nwait 2\n");
  EXPECT_EQ(Field(off, "TimeMoves"), "false");
  EXPECT_EQ(Field(off, "Moves"), "2");
  EXPECT_EQ(Line(off), "");
  fs::remove_all(d);
}

}  // namespace
