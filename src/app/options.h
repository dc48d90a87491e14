// The command line of the game binary.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  int width = 0, height = 0;  // 0: the mode's default
  std::string dataDir;
  std::optional<unsigned> seed;
  std::optional<uint64_t> deal;  // --deal CODE: the first new game deals this pyramid
  std::string daily;             // --daily YYYY-MM-DD: the first new game deals that day's deal of the day
  int frames = -1;               // -1: until quit (window) or the script's end
  std::string script, screenshot, dumpState;
  std::string renderer = "auto";  // window: auto, soft (our compositor) or gpu
  bool help = false;
  // House ads: off (nothing ever loads), how long a load takes, loads that fail, a video's countdown.
  bool noAds = false;
  double adLoadDelay = -1;  // -1: the build's
  bool adFail = false;
  double adVideoSeconds = -1;
};

// Parses argv; on a bad argument returns false and writes a message.
bool ParseOptions(int argc, char** argv, Options* out, std::string* error);
const char* UsageText();
// A real deal code, for messages and the README.
extern const char* const kExampleDealCode;
