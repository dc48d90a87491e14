#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rules/deal_code.h"

namespace {

bool Parse(std::vector<std::string> args, Options* o, std::string* error) {
  args.insert(args.begin(), "kelbrin");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(Options, RendererChoiceIsCheckedAndDefaultsToAuto) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    const char* renderer;
  } cases[] = {
      {{}, true, "auto"},
      {{"--renderer", "gpu"}, true, "gpu"},
      {{"--renderer", "soft"}, true, "soft"},
      {{"--renderer", "auto"}, true, "auto"},
      {{"--renderer", "opengl"}, false, ""},
      {{"--renderer"}, false, ""},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    bool ok = Parse(c.args, &o, &error);
    EXPECT_EQ(ok, c.ok) << error;
    if (ok) {
      EXPECT_EQ(o.renderer, c.renderer);
    } else {
      EXPECT_NE(error.find("--renderer"), std::string::npos) << error;
    }
  }
}

TEST(Options, AdOptionsAreCheckedAndDefaultToTheBuilds) {
  const struct {
    std::vector<std::string> args;
    bool ok, noAds, fail;
    double delay, video;
  } cases[] = {
      {{}, true, false, false, -1, -1},
      {{"--no-ads", "--ad-fail"}, true, true, true, -1, -1},
      {{"--ad-load-delay", "0.5", "--ad-video-seconds", "2"}, true, false, false, 0.5, 2},
      {{"--ad-load-delay", "-1"}, false, false, false, 0, 0},
      {{"--ad-video-seconds", "soon"}, false, false, false, 0, 0},
      {{"--ad-video-seconds"}, false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    bool ok = Parse(c.args, &o, &error);
    EXPECT_EQ(ok, c.ok) << error;
    if (!ok) continue;
    EXPECT_EQ(o.noAds, c.noAds);
    EXPECT_EQ(o.adFail, c.fail);
    EXPECT_DOUBLE_EQ(o.adLoadDelay, c.delay);
    EXPECT_DOUBLE_EQ(o.adVideoSeconds, c.video);
  }
}

// Paths that cannot do what the option is for are refused at once, with the option named: a folder
// given as the script, a file given as the data folder.
TEST(Options, ScriptAndDataFolderPathsAreChecked) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kelbrin-options-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "file") << "wait 1\n";
  const std::string folder = (dir / "folder").string(), file = (dir / "file").string(),
                    none = (dir / "none").string();
  const struct {
    std::vector<std::string> args;
    bool ok;
    const char* named;
  } cases[] = {
      {{"--script", file}, true, ""},
      {{"--script", folder}, false, "--script"},
      {{"--data-dir", folder}, true, ""},
      {{"--data-dir", none}, true, ""},  // made at start
      {{"--data-dir", file}, false, "--data-dir"},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(Parse(c.args, &o, &error), c.ok) << c.args[0] << " " << c.args[1] << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
      EXPECT_NE(error.find(c.args[1]), std::string::npos) << error;
    }
  }
  fs::remove_all(dir);
}

// --daily takes a real date in its one form and refuses anything else, saying what it wants.
TEST(Options, DailyDateIsChecked) {
  for (const char* bad : {"2027-02-29", "2027-1-3", "03-01-2027", "1969-12-31", "today", ""}) {
    Options o;
    std::string error;
    EXPECT_FALSE(Parse({"--daily", bad}, &o, &error)) << bad;
    EXPECT_NE(error.find("YYYY-MM-DD"), std::string::npos) << error;
  }
  Options o;
  std::string error;
  EXPECT_FALSE(Parse({"--daily"}, &o, &error));
  ASSERT_TRUE(Parse({"--daily", "2028-02-29"}, &o, &error)) << error;
  EXPECT_EQ(o.daily, "2028-02-29");
}

// The codes shown as examples are real ones: in the refusal of a wrong code and in the README.
TEST(Options, ExampleDealCodesDeal) {
  Options o;
  std::string error;
  EXPECT_FALSE(Parse({"--deal", "K7QF"}, &o, &error));
  EXPECT_NE(error.find(kExampleDealCode), std::string::npos) << error;
  EXPECT_TRUE(rules::DecodeDealCode(kExampleDealCode));
  ASSERT_TRUE(Parse({"--deal", "4xn3 tlfq"}, &o, &error)) << error;
  EXPECT_EQ(o.deal, rules::DecodeDealCode(kExampleDealCode));

  // The README of the tree the test was built in: KELBRIN_SOURCE_DIR, or the nearest one above the binary.
  std::filesystem::path readmePath;
  if (const char* source = std::getenv("KELBRIN_SOURCE_DIR"); source && *source)
    readmePath = std::filesystem::path(source) / "README.md";
  std::error_code ec;
  for (auto p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
       readmePath.empty() && !ec && p.has_relative_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "README.md") && std::filesystem::exists(p / "src/app/options.cpp"))
      readmePath = p / "README.md";
  if (readmePath.empty()) GTEST_SKIP() << "no source tree found";
  std::ifstream readme(readmePath);
  ASSERT_TRUE(readme) << readmePath;
  const std::string text{std::istreambuf_iterator<char>(readme), {}};
  // Every `XXXX-XXXX` in back quotes (digits and capitals) is a deal code.
  auto isCodeChar = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
  int seen = 0;
  for (size_t at = text.find('`'); at != std::string::npos && at + 10 < text.size();
       at = text.find('`', at + 1)) {
    const std::string word = text.substr(at + 1, 9);
    if (text[at + 10] != '`' || word[4] != '-') continue;
    if (!std::all_of(word.begin(), word.begin() + 4, isCodeChar) ||
        !std::all_of(word.begin() + 5, word.end(), isCodeChar))
      continue;
    EXPECT_TRUE(rules::DecodeDealCode(word)) << word;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
