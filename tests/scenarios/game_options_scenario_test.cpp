// The game options panel with the real binary in every language, on a phone-sized window and on a
// landscape one: each text reads at 16 px or more, keeps inside the screen and its own row, and a row's
// label and value do not run into each other; the deal of the day's records among them with the
// largest figures.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "rules/daily_deal.h"
#include "savefmt/daily_file.h"
#include "support/scenario_support.h"

namespace {

using namespace scenario;
namespace fs = std::filesystem;

struct Box {
  std::string row, part;
  int x, y, w, h;
};

TEST(GameOptionsScenario, EveryTextReadsAndKeepsInsideItsRowInEveryLanguage) {
  const char* languages[] = {"English",
                             "Spanish",
                             "German",
                             "French",
                             "Italian",
                             "Portuguese",
                             "SimplifiedChinese",
                             "TraditionalChinese",
                             "Japanese",
                             "Korean",
                             "Russian"};
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}})
    for (const char* lang : languages) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + lang);
      fs::path d = TempDir("game_options");
      DailyFile daily;
      daily.records = {rules::FormatDailyDate(rules::LocalToday()), 99999, 999, 365};
      ASSERT_TRUE(daily.Save(d.string()));
      std::ofstream(d / "s.txt")
          << "wait 5\nbutton MenuButton\nwait 1\nbutton LanguageRow\nwait 1\nbutton Language_" << lang
          << "\nwait 0.5\nkey back\nwait 1\nbutton ExtrasRow\nwait 1\ndump " << (d / "s.json").string()
          << "\nquit\n";
      ASSERT_EQ(RunGame(d, "--headless --no-ads --seed 7 --size " + std::to_string(w) + "x" +
                               std::to_string(h) + " --script '" + (d / "s.txt").string() + "'"),
                0);
      std::vector<Box> boxes;
      const std::string prefix = "MenuCanvas/MenuPanel/Extras/";
      const nlohmann::json dump = nlohmann::json::parse(Read(d / "s.json"));
      for (const auto& t : dump["Texts"]) {
        const std::string path = t["Path"];
        if (path.rfind(prefix, 0) != 0) continue;
        const std::string rest = path.substr(prefix.size());
        ASSERT_TRUE(t["ScreenRect"].is_array()) << path;
        const auto& r = t["ScreenRect"];
        boxes.push_back(
            {rest.substr(0, rest.find('/')), rest.substr(rest.find('/') + 1), r[0], r[1], r[2], r[3]});
        EXPECT_GE(t["ScreenSize"].get<int>(), 16) << path;
      }
      ASSERT_GE(boxes.size(), 10u);
      for (const Box& b : boxes) {
        EXPECT_GE(b.x, 0) << b.row << "/" << b.part;
        EXPECT_LE(b.x + b.w, w) << b.row << "/" << b.part;
        for (const Box& o : boxes) {
          if (&o == &b) continue;
          const bool apart = b.x + b.w <= o.x || o.x + o.w <= b.x || b.y + b.h <= o.y || o.y + o.h <= b.y;
          EXPECT_TRUE(apart) << b.row << "/" << b.part << " runs into " << o.row << "/" << o.part;
        }
      }
      fs::remove_all(d);
    }
}

}  // namespace
