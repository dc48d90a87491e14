// The real binary on a machine without a sound card: one line on stderr says it plays silently, and the
// sound library's own complaints stay out of it.
#include <gtest/gtest.h>

#include "support/scenario_support.h"

namespace {

using namespace scenario;

TEST(AudioScenario, WithoutASoundDeviceStderrHasOneLineAtMost) {
  const auto d = TempDir("audio");
  const std::string err = (d / "stderr.txt").string();
  // ALSA asked for by name; an ALSA configuration with no card behind it is what a machine without a
  // sound card has.
  const std::string cmd =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CARD=kelbrin_no_such_card XDG_DATA_HOME='" +
      d.string() + "/xdg' '" + Bin() + "' --data-dir '" + d.string() + "' --seed 7 --frames 60 2>'" + err +
      "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Read(err);
  EXPECT_LE(Count(text, "\n"), 1) << text;
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  if (!text.empty()) {
    EXPECT_NE(text.find("silently"), std::string::npos) << text;
  }
  std::filesystem::remove_all(d);
}

}  // namespace
