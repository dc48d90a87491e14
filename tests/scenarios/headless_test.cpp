// Whole-game runs of the real binary, headless with the manual clock: a seeded deal, a script that
// drives the dialogs, and a screenshot of the dealt board.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/define.h"
#include "rules/deal_code.h"
#include "support/scenario_support.h"

namespace fs = std::filesystem;

namespace {

using namespace scenario;

TEST(Scenario, SeededDealDumpAndScreenshot) {
  fs::path d = TempDir("deal");
  ASSERT_EQ(RunGame(d, "--headless --seed 7 --frames 200 --screenshot '" + (d / "board.png").string() +
                           "' --dump-state '" + (d / "board.json").string() + "'"),
            0);
  std::string j = Read(d / "board.json");
  EXPECT_EQ(Field(j, "Score"), "0");
  EXPECT_EQ(Field(j, "Draws"), "2");
  EXPECT_EQ(Field(j, "DeelRefresh"), "2");
  EXPECT_EQ(Field(j, "MovingCount"), "0");
  EXPECT_EQ(Field(j, "SceneDiv"), "2");
  EXPECT_EQ(Field(j, "AltDeckOpenCardID"), "\"\"");
  EXPECT_EQ(Field(j, "TargetFrameRate"), "15");  // everything has settled
  std::string layout = Section(j, "LayoutCards"), deck = Section(j, "DeckCards");
  EXPECT_EQ(Count(layout, "\"ID\""), 28);
  EXPECT_EQ(Count(deck, "\"ID\""), 24);
  EXPECT_EQ(Count(layout, "\"IsBack\":false"), 28);
  EXPECT_EQ(Count(deck, "\"IsBack\":true"), 23);
  // The stock's open card is its first record.
  EXPECT_EQ(Field(j, "DeckOpenCardID"), Field(deck, "ID"));
  // The same seed deals the same board (on a fresh folder: nothing to restore).
  fs::path d2 = TempDir("deal_again");
  ASSERT_EQ(
      RunGame(d2, "--headless --seed 7 --frames 200 --dump-state '" + (d / "again.json").string() + "'"), 0);
  fs::remove_all(d2);
  std::string again = Read(d / "again.json");
  EXPECT_EQ(Section(again, "LayoutCards"), layout);

  SDL_Surface* s = IMG_Load((d / "board.png").string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto px = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The table shows the teal background beside the apex.
  auto table = px(60, 300);
  EXPECT_EQ(table, (std::array<int, 3>{0, 137, 123}));
  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < 1920; y += 37)
    for (int x = 0; x < 1080; x += 29) colours.insert(px(x, y));
  EXPECT_GT(colours.size(), 20u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  fs::remove_all(d);
}

TEST(Scenario, ScriptDrivesTheNewGameAndQuitDialogs) {
  fs::path d = TempDir("script");
  std::ofstream(d / "play.txt") << "wait 5\n"
                                   "button NewGameButton\n"
                                   "dump "
                                << (d / "asked.json").string()
                                << "\n"
                                   "button DialogOKButton\n"
                                   "wait 3\n"
                                   "dump "
                                << (d / "new.json").string()
                                << "\n"
                                   "key back\n"
                                   "button DialogCancelButton\n"
                                   "wait 1.5\n"
                                   "key back\n"
                                   "button DialogOKButton\n"
                                   "wait 1\n"
                                   "dump "
                                << (d / "never.json").string() << "\n";
  ASSERT_EQ(RunGame(d, "--headless --seed 3 --script '" + (d / "play.txt").string() + "'"), 0);
  std::string asked = Read(d / "asked.json"), fresh = Read(d / "new.json");
  EXPECT_EQ(Field(asked, "IsShowDialog"), "true");
  EXPECT_NE(Field(asked, "ScoreGUID"), Field(fresh, "ScoreGUID"));
  EXPECT_NE(fresh.find("\"NewGameOwn\""), std::string::npos);
  EXPECT_EQ(Field(fresh, "MovingCount"), "0");
  EXPECT_NE(Section(asked, "LayoutCards"), Section(fresh, "LayoutCards"));
  // Confirming the quit dialog ends the run before the last line.
  EXPECT_FALSE(fs::exists(d / "never.json"));
  fs::remove_all(d);
}

TEST(Scenario, AutoPlaysASeededGameToItsEnd) {
  fs::path d = TempDir("auto");
  std::ofstream(d / "play.txt") << "wait 5\nauto 1000\n"
                                   "wait 2\n"
                                   "dump "
                                << (d / "end.json").string() << "\n";
  ASSERT_EQ(RunGame(d, "--headless --seed 5 --script '" + (d / "play.txt").string() + "'"), 0);
  std::string j = Read(d / "end.json");
  EXPECT_EQ(Field(j, "SceneDiv"), "3");  // the game is over
  EXPECT_EQ(Field(j, "DeelRefresh"), "0");
  EXPECT_EQ(Field(j, "MovingCount"), "0");
  EXPECT_NE(Field(j, "Score"), "0");
  EXPECT_EQ(Count(Section(j, "LayoutCards"), "\"ID\""), 28);
  // Every removal in the history is a removed card on the board.
  int removes = Count(Section(j, "Historys"), "\"Action\":0");
  EXPECT_GT(removes, 0);
  EXPECT_GE(Count(j, "\"IsRemoved\":true"), removes);
  fs::remove_all(d);
}

// With --seed every random choice repeats (the deal, the falling cards' pushes, the identifiers), and
// the script's button presses only what a finger could reach: a hidden button is left alone.
TEST(Scenario, ASeededRunRepeatsExactlyAndHiddenButtonsAreNotPressed) {
  std::string dumps[2];
  for (int k = 0; k < 2; ++k) {
    fs::path d = TempDir("repeat" + std::to_string(k));
    std::ofstream(d / "play.txt") << "wait 5\n"
                                     "button DealButton\n"  // hidden while drawing is possible
                                     "wait 1\n"
                                     "auto 40\n"
                                     "dump "
                                  << (d / "run.json").string() << "\n";
    ASSERT_EQ(RunGame(d, "--headless --seed 7 --script '" + (d / "play.txt").string() + "'"), 0);
    dumps[k] = Read(d / "run.json");
    fs::remove_all(d);
  }
  EXPECT_EQ(Field(dumps[0], "DeelRefresh"), "2");
  EXPECT_GT(Count(Section(dumps[0], "Historys"), "\"GUID\""), 0);
  // The wall clock is not the seed's: the first start's daily-bonus time is the one thing that differs.
  for (auto& d : dumps) {
    size_t at = d.find("\"DailyBounusGetTime\":");
    if (at != std::string::npos) d.erase(at, d.find(',', at) - at);
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

// A deal code names a pyramid: --deal deals it again whatever the seed, a restart shows the code of the
// restored pyramid, and the dump says whether it can still be cleared.
TEST(Scenario, ADealCodeDealsItsPyramidAgain) {
  fs::path a = TempDir("code_a"), b = TempDir("code_b");
  ASSERT_EQ(RunGame(a, "--headless --seed 3 --frames 200 --dump-state '" + (a / "a.json").string() + "'"), 0);
  std::string first = Read(a / "a.json");
  std::string code = Field(first, "DealCode");
  ASSERT_EQ(code.size(), 11u) << code;  // "XXXX-XXXX" in quotes
  EXPECT_TRUE(Field(first, "Winnable") == "true" || Field(first, "Winnable") == "false");
  std::string bare = code.substr(1, code.size() - 2);
  ASSERT_EQ(RunGame(b, "--headless --seed 99 --deal " + bare + " --frames 200 --dump-state '" +
                           (b / "b.json").string() + "'"),
            0);
  std::string again = Read(b / "b.json");
  EXPECT_EQ(Field(again, "DealCode"), code);
  EXPECT_EQ(Section(again, "LayoutCards").substr(0, 400), Section(first, "LayoutCards").substr(0, 400));
  // Restarted, the game in progress keeps its code; a code on the command line does not replace it.
  ASSERT_EQ(RunGame(a, "--headless --deal " + bare + " --frames 200 --dump-state '" +
                           (a / "c.json").string() + "'"),
            0);
  EXPECT_EQ(Field(Read(a / "c.json"), "DealCode"), code);
  EXPECT_NE(RunGame(b, "--headless --deal ZZZZ-ZZZZ --frames 1"), 0) << "a code whose check fails";
  // Typed into the menu's deal entry (lower case, no dash) after a refused one: the same pyramid.
  fs::path m = TempDir("code_menu");
  std::string typed;
  for (char c : bare)
    if (c != '-') typed += static_cast<char>(std::tolower(c));
  std::ofstream(m / "play.txt") << "wait 5\nbutton MenuButton\nwait 1\nbutton ExtrasRow\nbutton PlayDealRow\n"
                                   "type zzzz\nkey enter\nkey backspace\nkey backspace\nkey backspace\n"
                                   "key backspace\ntype "
                                << typed << "\nkey enter\nbutton DialogOKButton\nwait 6\ndump "
                                << (m / "m.json").string() << "\n";
  ASSERT_EQ(RunGame(m, "--headless --seed 99 --script '" + (m / "play.txt").string() + "'"), 0);
  std::string menu = Read(m / "m.json");
  EXPECT_EQ(Field(menu, "DealCode"), code);
  EXPECT_EQ(Section(menu, "LayoutCards").substr(0, 400), Section(first, "LayoutCards").substr(0, 400));
  fs::remove_all(a);
  fs::remove_all(b);
  fs::remove_all(m);
}

// The "DealCode" file is a note beside the record: one that names this game but a code that deals
// another board is not shown; the right one is, after a restart.
TEST(Scenario, ADealCodeOfAnotherBoardIsNotShown) {
  fs::path a = TempDir("code_foreign");
  ASSERT_EQ(RunGame(a, "--headless --seed 5 --frames 200 --dump-state '" + (a / "a.json").string() + "'"), 0);
  const std::string code = Field(Read(a / "a.json"), "DealCode");
  ASSERT_EQ(code.size(), 11u) << code;
  std::istringstream note(Read(a / "DealCode"));
  std::string guid, pyramids, redeals, written;
  ASSERT_TRUE(note >> guid >> pyramids >> redeals >> written);
  ASSERT_EQ("\"" + written + "\"", code);
  const uint64_t seed = *rules::DecodeDealCode(written);
  for (uint64_t other : {seed + 1, seed ^ uint64_t{1} << 40}) {
    SCOPED_TRACE(other);
    std::ofstream(a / "DealCode") << guid << " " << pyramids << " " << redeals << " "
                                  << rules::EncodeDealCode(other) << "\n";
    ASSERT_EQ(RunGame(a, "--headless --frames 200 --dump-state '" + (a / "b.json").string() + "'"), 0);
    EXPECT_EQ(Field(Read(a / "b.json"), "DealCode"), "\"\"");
  }
  std::ofstream(a / "DealCode") << guid << " " << pyramids << " " << redeals << " " << written << "\n";
  ASSERT_EQ(RunGame(a, "--headless --frames 200 --dump-state '" + (a / "c.json").string() + "'"), 0);
  EXPECT_EQ(Field(Read(a / "c.json"), "DealCode"), code);
  fs::remove_all(a);
}

TEST(Scenario, BadCommandLineAndScriptFailCleanly) {
  int run = 0;
  for (const char* args : {"--size 10x10 --headless", "--frames nope --headless",
                           "--headless --script /nonexistent/script.txt"}) {
    fs::path d = TempDir("bad" + std::to_string(run++));
    EXPECT_NE(RunGame(d, args), 0) << args;
    fs::remove_all(d);
  }
  fs::path d = TempDir("bad");
  std::ofstream(d / "bad.txt") << "tapcard z_99\n";
  EXPECT_NE(RunGame(d, "--headless --script '" + (d / "bad.txt").string() + "'"), 0);
  // A folder as the script and a file as the data folder: refused before anything runs.
  EXPECT_NE(RunGame(d, "--headless --script '" + d.string() + "'"), 0);
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + Bin() +
                          "' --headless --data-dir '" + (d / "bad.txt").string() +
                          "' --frames 10 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  fs::remove_all(d);
}

// Under a file-size limit smaller than a game record, its write fails as on a full disk: the failure is
// logged and play goes on to the end of the script.
TEST(Scenario, AFileSizeLimitFailsTheSaveAndPlayGoesOn) {
  fs::path d = TempDir("fsize");
  fs::path script = d / "play.txt";
  std::ofstream(script) << "wait 5\nauto 5\nwait 2\nauto 5\nwait 2\nquit\n";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  pid_t pid = fork();
  if (pid == 0) {
    rlimit lim{4096, 4096};  // the settings fit, a game record does not
    setrlimit(RLIMIT_FSIZE, &lim);
    dup2(err[1], 2);
    close(err[0]);
    close(err[1]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", (d / "xdg").c_str(), 1);
    setenv("KELBRIN_ANALYTICS", "stderr", 1);
    std::string bin = Bin(), dir = d.string(), sc = script.string();
    execl(bin.c_str(), bin.c_str(), "--headless", "--seed", "4", "--data-dir", dir.c_str(), "--script",
          sc.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(err[1]);
  std::string log;
  char buf[4096];
  for (ssize_t k; (k = read(err[0], buf, sizeof buf)) > 0;) log.append(buf, static_cast<size_t>(k));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by " << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "?");
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("analytics: SvSaveException"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(d / "Setting"));
  EXPECT_FALSE(fs::exists(d / "State"));
  EXPECT_FALSE(fs::exists(d / "StateSub.tmp"));
  fs::remove_all(d);
}

}  // namespace

namespace {

using namespace scenario;

// The menu's rows read at 16 px or more on a phone-sized window and on a landscape one, each inside its
// own row (no text runs into the next row or off the screen), and the how-to's text is no smaller.
TEST(Scenario, MenuTextsReadOnPortraitAndLandscapeWindows) {
  // English, and German with the longest labels.
  for (auto [w, h, lang] :
       {std::tuple{540, 960, ""}, std::tuple{1280, 720, ""}, std::tuple{540, 960, "Language_German"},
        std::tuple{1280, 720, "Language_German"}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + lang);
    fs::path d = TempDir("menu_text");
    const std::string choose =
        *lang ? std::string("button LanguageRow\nwait 1\nbutton ") + lang + "\nwait 0.5\nkey back\nwait 1\n"
              : "";
    std::ofstream(d / "menu.txt") << "wait 5\nbutton MenuButton\nwait 1\n"
                                  << choose << "dump " << (d / "menu.json").string()
                                  << "\nbutton HowToRow\nwait 1\ndump " << (d / "howto.json").string()
                                  << "\nquit\n";
    ASSERT_EQ(RunGame(d, "--headless --seed 7 --size " + std::to_string(w) + "x" + std::to_string(h) +
                             " --script '" + (d / "menu.txt").string() + "'"),
              0);
    auto texts = [&](const char* file) { return nlohmann::json::parse(Read(d / file))["Texts"]; };
    struct Box {
      std::string path;
      int x, y, w, h;
    };
    std::vector<Box> rows;
    for (const auto& t : texts("menu.json")) {
      const std::string path = t["Path"];
      if (path.rfind("MenuCanvas/MenuPanel/Root/", 0) != 0) continue;
      ASSERT_TRUE(t["ScreenRect"].is_array()) << path;
      const auto& r = t["ScreenRect"];
      rows.push_back({path, r[0], r[1], r[2], r[3]});
      EXPECT_GE(t["ScreenSize"].get<int>(), 16) << path;
    }
    ASSERT_EQ(rows.size(), 17u);
    for (size_t i = 0; i < rows.size(); ++i) {
      const Box& b = rows[i];
      EXPECT_GT(b.w, 0) << b.path;
      EXPECT_GE(b.x, 0) << b.path;
      EXPECT_LE(b.x + b.w, w) << b.path;
      EXPECT_GE(b.y, 0) << b.path;
      EXPECT_LE(b.y + b.h, h) << b.path;
      if (i + 1 < rows.size()) {
        EXPECT_LT(b.y + b.h, rows[i + 1].y) << b.path << " runs into the next row";
      }
    }
    // The how-to reads as large on a landscape window (its page wider there) and stays on the screen.
    int howTo = 0;
    for (const auto& t : texts("howto.json")) {
      if (std::string(t["Path"]).find("/HowTo/") == std::string::npos) continue;
      ++howTo;
      EXPECT_GE(t["ScreenSize"].get<int>(), 16) << t["Path"];
      const auto& r = t["ScreenRect"];
      EXPECT_GE(r[0].get<int>(), 0) << t["Path"];
      EXPECT_LE(r[0].get<int>() + r[2].get<int>(), w) << t["Path"];
      EXPECT_LE(r[1].get<int>() + r[3].get<int>(), h) << t["Path"];
    }
    EXPECT_EQ(howTo, 4);
    fs::remove_all(d);
  }
}

// On the result screen and the board's bar a long label ("NOUVELLE PARTIE", "Alles rückgängig") takes
// two lines at the size of its neighbours rather than half of it, a long single word ("COMPARTILHAR")
// goes under its icon, and every label stays inside its button, on a phone-sized and a landscape window.
TEST(Scenario, LongLabelsReadAsLargeAsTheirNeighboursInsideTheirButtons) {
  for (auto [w, h, lang] :
       {std::tuple{540, 960, "French"}, std::tuple{1280, 720, "French"}, std::tuple{540, 960, "German"},
        std::tuple{1280, 720, "German"}, std::tuple{540, 960, "Portuguese"}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + lang);
    fs::path d = TempDir("long_labels");
    std::ofstream(d / "result.txt") << "wait 5\nbutton MenuButton\nwait 1\nbutton LanguageRow\nwait 1\n"
                                    << "button Language_" << lang
                                    << "\nwait 0.5\nkey back\nwait 1\nkey back\n"
                                    << "wait 1\nauto 400\nwait 3\ndump " << (d / "result.json").string()
                                    << "\nquit\n";
    ASSERT_EQ(RunGame(d, "--headless --seed 7 --size " + std::to_string(w) + "x" + std::to_string(h) +
                             " --script '" + (d / "result.txt").string() + "'"),
              0);
    const nlohmann::json dump = nlohmann::json::parse(Read(d / "result.json"));
    ASSERT_EQ(dump["SceneDiv"].get<int>(), static_cast<int>(Define::UIScene::Result));
    const std::pair<const char*, size_t> kGroups[] = {{"ResultCanvas(Clone)/", 4},
                                                      {"UICanvas/BottomBar/", 5}};
    for (auto [prefix, count] : kGroups) {
      SCOPED_TRACE(prefix);
      std::vector<std::pair<std::string, int>> sizes;
      for (const auto& b : dump["Buttons"]) {
        const std::string path = b["Path"];
        if (path.rfind(prefix, 0) != 0) continue;
        const nlohmann::json* label = nullptr;
        for (const auto& t : dump["Texts"])
          if (t["Path"] == path + "/Label") label = &t;
        if (!label) {
          ADD_FAILURE() << path << " shows no label";
          continue;
        }
        sizes.emplace_back(path, (*label)["ScreenSize"].get<int>());
        const auto& r = b["ScreenRect"];
        const auto& l = (*label)["ScreenRect"];
        EXPECT_GE(l[0].get<int>(), r[0].get<int>()) << path;
        EXPECT_GE(l[1].get<int>(), r[1].get<int>()) << path;
        EXPECT_LE(l[0].get<int>() + l[2].get<int>(), r[0].get<int>() + r[2].get<int>()) << path;
        EXPECT_LE(l[1].get<int>() + l[3].get<int>(), r[1].get<int>() + r[3].get<int>()) << path;
      }
      ASSERT_EQ(sizes.size(), count);
      int largest = 0;
      for (const auto& [path, size] : sizes) largest = std::max(largest, size);
      for (const auto& [path, size] : sizes) EXPECT_GE(size, 0.85 * largest) << path;
    }
    fs::remove_all(d);
  }
}

}  // namespace
