#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
