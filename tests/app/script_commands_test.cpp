// Script lines, good and bad: how each is read, and what it does to a game running headless.
#include "app/script_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/game_app.h"
#include "support/board_fixture.h"

namespace {

struct LineCase {
  const char* line;
  const char* error;  // what the message says; nullptr for a good line
};

TEST(ScriptCommands, ReadsGoodLinesAndSaysWhatIsWrongWithBadOnes) {
  const LineCase cases[] = {
      // Good lines, with every form a number may take.
      {"wait 0.5", nullptr},
      {"  wait\t2  ", nullptr},
      {"wait +2", nullptr},
      {"wait .5", nullptr},
      {"wait 1e1", nullptr},
      {"wait 0", nullptr},
      {"wait 5\r", nullptr},
      {"waitwinnable", nullptr},
      {"waitwinnable 600", nullptr},
      {"wait 600", nullptr},
      {"frames 0", nullptr},
      {"tap 540 -3.5", nullptr},
      {"hover 10 20", nullptr},
      {"hover UndoButton", nullptr},
      {"hover off", nullptr},
      {"tapcard h_12", nullptr},
      {"drag h_12 s_1", nullptr},
      {"button DrawButton", nullptr},
      {"auto 5", nullptr},
      {"auto 5 0", nullptr},
      {"auto 0 60", nullptr},
      {"key back", nullptr},
      {"key ?", nullptr},
      {"key shifttab", nullptr},
      {"type k7qf 2m", nullptr},
      {"clipboard", nullptr},
      {"focus off", nullptr},
      {"show leaderboards", nullptr},
      {"screenshot a.png", nullptr},
      {"dump a.json", nullptr},
      {"resize 1920 1080", nullptr},
      {"quit", nullptr},
      // Bad ones: the message names the fault and the command's form.
      {"jump 3", "unknown command \"jump\" (the commands: wait, waitwinnable, frames,"},
      {"Wait 1", "unknown command \"Wait\""},
      {"wait", "SECONDS missing (wait SECONDS)"},
      {"wait abc", "SECONDS is not a number: \"abc\" (wait SECONDS)"},
      {"wait 5s", "SECONDS is not a number: \"5s\""},
      {"wait 1.2.3", "SECONDS is not a number: \"1.2.3\""},
      {"wait nan", "SECONDS is not a number: \"nan\""},
      {"wait inf", "SECONDS is not a number: \"inf\""},
      {"wait -1", "SECONDS must be from 0 to 600, not -1"},
      {"wait 1 2", "a word too many: \"2\" (wait SECONDS)"},
      {"waitwinnable 700", "SECONDS must be from 0 to 600, not 700 (waitwinnable [SECONDS])"},
      {"waitwinnable soon", "SECONDS is not a number: \"soon\""},
      {"frames", "N missing (frames N)"},
      {"frames 1.5", "N is not a whole number: \"1.5\""},
      {"frames -1", "N must be 0 or more, not -1"},
      {"frames 99999999999", "N is too large: 99999999999"},
      {"wait 1e999", "SECONDS must be from 0 to 600, not 1e999"},
      {"wait 1e9", "SECONDS must be from 0 to 600, not 1e9 (wait SECONDS)"},
      {"wait 600.5", "SECONDS must be from 0 to 600, not 600.5"},
      {"wait -1e999", "SECONDS must be from 0 to 600, not -1e999"},
      {"tap 1e999 0", "X must be from -1e+09 to 1e+09, not 1e999"},
      {"tap 5", "Y missing (tap X Y)"},
      {"tap x 5", "X is not a number: \"x\""},
      {"tap 5 1e12", "Y must be from -1e+09 to 1e+09, not 1e12"},
      {"hover", "X Y, NAME or off missing"},
      {"hover 10", "Y missing"},
      {"hover 10 y", "Y is not a number: \"y\""},
      {"hover off now", "a word too many: \"now\""},
      {"tapcard", "ID missing (tapcard ID)"},
      {"tapcard h_12 h_1", "a word too many: \"h_1\""},
      {"drag h_12", "ID2 missing (drag ID1 ID2)"},
      {"button", "NAME missing (button NAME)"},
      {"auto", "N missing (auto N [PACE])"},
      {"auto -2", "N must be 0 or more, not -2"},
      {"auto 3 abc", "PACE is not a number: \"abc\""},
      {"auto 3 61", "PACE must be from 0 to 60, not 61"},
      {"key", "KEY missing (key KEY)"},
      {"key escape", "unknown key \"escape\""},
      {"type", "TEXT missing (type TEXT)"},
      {"type ", "TEXT missing"},
      {"focus", "on or off missing"},
      {"focus yes", "on or off, not \"yes\""},
      {"show", "achievements or leaderboards missing"},
      {"show scores", "achievements or leaderboards, not \"scores\""},
      {"screenshot", "PATH missing (screenshot PATH)"},
      {"dump", "PATH missing (dump PATH)"},
      {"resize 0 5", "W must be from 1 to 100000, not 0"},
      {"resize 800", "H missing (resize W H)"},
      {"quit now", "a word too many: \"now\" (quit)"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    app::ScriptLine l = app::ReadScriptLine(c.line);
    if (!c.error) {
      EXPECT_EQ(l.error, "");
      EXPECT_TRUE(l.action);
      continue;
    }
    EXPECT_FALSE(l.action);
    EXPECT_EQ(l.error.rfind("bad line \"" + std::string(c.line) + "\": ", 0), 0u) << l.error;
    EXPECT_NE(l.error.find(c.error), std::string::npos) << l.error;
  }
}

TEST(ScriptCommands, BlankLinesAndCommentsDoNothing) {
  for (const char* line : {"", "   ", "\t\r", "# wait 5", "  #wait abc", "#"}) {
    app::ScriptLine l = app::ReadScriptLine(line);
    EXPECT_FALSE(l.action) << line;
    EXPECT_EQ(l.error, "") << line;
  }
}

TEST(ScriptCommands, TheTableHoldsEveryCommandOnceWithItsForm) {
  const char* names[] = {"wait",  "waitwinnable", "frames",     "tap",  "hover",  "tapcard",
                         "drag",  "button",       "auto",       "key",  "type",   "clipboard",
                         "focus", "show",         "screenshot", "dump", "resize", "quit"};
  EXPECT_EQ(app::ScriptCommands().size(), std::size(names));
  for (const char* n : names) {
    const app::ScriptCommand* c = app::FindScriptCommand(n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_EQ(c->usage.substr(0, c->name.size()), c->name);
  }
  EXPECT_EQ(app::NamedKey("return"), app::NamedKey("enter"));
  EXPECT_EQ(app::NamedKey("back"), 0);  // the back key is its own event, not a key code
}

// The real game, headless, on a data folder of its own, past the title and into a dealt board.
class ScriptGame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir_ = std::filesystem::temp_directory_path() / ("kelbrin_script_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Options o;
    o.headless = true;
    o.dataDir = dir_.string();
    o.seed = 7;
    std::string err;
    ASSERT_TRUE(app_.Init(o, &err)) << err;
    app_.RunSeconds(5);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  uint64_t Frame() { return app_.engine().frame(); }
  GameApp app_;
  std::filesystem::path dir_;
};

TEST_F(ScriptGame, ABadLineRunsNothing) {
  for (const char* line : {"auto 3 abc", "frames 2 3", "wait", "key escape", "jump"}) {
    const uint64_t before = Frame();
    std::string err;
    EXPECT_FALSE(app_.RunScriptLine(line, &err)) << line;
    EXPECT_EQ(err.rfind("bad line \"" + std::string(line) + "\"", 0), 0u) << err;
    EXPECT_EQ(Frame(), before) << line;
  }
}

TEST_F(ScriptGame, LinesThatCannotBeCarriedOutSayWhy) {
  const LineCase cases[] = {
      {"tapcard x_99", "line \"tapcard x_99\": no card \"x_99\" on the board"},
      {"drag h_12 x_99", "no card \"x_99\" on the board"},
      {"drag x_98 h_12", "no card \"x_98\" on the board"},
      {"button NoSuchButton", "no button named or tagged \"NoSuchButton\""},
      {"hover NoSuchThing", "no object \"NoSuchThing\""},
      {"screenshot /nonexistent/dir/a.png", "cannot write \"/nonexistent/dir/a.png\""},
      {"dump /nonexistent/dir/a.json", "cannot write \"/nonexistent/dir/a.json\""},
  };
  for (const LineCase& c : cases) {
    std::string err;
    EXPECT_FALSE(app_.RunScriptLine(c.line, &err)) << c.line;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

TEST_F(ScriptGame, GoodLinesDoWhatTheySay) {
  const std::string dump = (dir_ / "d.json").string();
  struct Case {
    std::string line;
    std::function<void()> check;
  };
  uint64_t f0 = 0;
  double t0 = 0;
  int stock0 = 0;
  const Case cases[] = {
      {"# a comment", [&] { EXPECT_EQ(Frame(), f0); }},
      {"frames 3", [&] { EXPECT_EQ(Frame(), f0 + 3); }},
      {"frames 0", [&] { EXPECT_EQ(Frame(), f0); }},
      {"wait 0.5",
       [&] {  // to the first frame at or past it
         EXPECT_GE(eng::Time::time(), t0 + 0.5 - 1e-9);
         EXPECT_LT(eng::Time::time(), t0 + 0.6);
       }},
      {"wait 0", [&] { EXPECT_EQ(Frame(), f0); }},
      {"key right", [&] { EXPECT_EQ(Frame(), f0 + 1); }},
      {"focus off", [&] { EXPECT_EQ(Frame(), f0 + 1); }},
      {"focus on", [&] { EXPECT_EQ(Frame(), f0 + 1); }},
      {"tap 540 960", [&] { EXPECT_EQ(Frame(), f0 + 2); }},  // a press and a release
      {"clipboard  two words", [&] { EXPECT_EQ(app_.engine().platform()->GetClipboard(), " two words"); }},
      {"clipboard", [&] { EXPECT_EQ(app_.engine().platform()->GetClipboard(), ""); }},
      {"button DrawButton", [&] { EXPECT_EQ(app_.pm().Board().StockCount(), stock0 - 1); }},
      {"auto 2 0.1", [&] { EXPECT_GT(Frame(), f0 + 2); }},
      {"dump " + dump,
       [&] {
         std::ifstream f(dump);
         std::string head(9, '\0');
         f.read(head.data(), 9);
         EXPECT_EQ(head, "{\"Score\":");
       }},
      {"resize 800 1200",
       [&] {
         EXPECT_EQ(app_.engine().screenWidth(), 800);
         EXPECT_EQ(app_.engine().screenHeight(), 1200);
       }},
      {"quit", [&] { EXPECT_EQ(Frame(), f0); }},
      {"frames 5", [&] { EXPECT_EQ(Frame(), f0); }},  // nothing runs after quit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    f0 = Frame();
    t0 = eng::Time::time();
    stock0 = app_.pm().Board().StockCount();
    std::string err;
    EXPECT_TRUE(app_.RunScriptLine(c.line, &err)) << err;
    c.check();
  }
}

}  // namespace
