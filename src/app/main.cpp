// Entry point: parse the command line, start the game, run it.
#include <csignal>
#include <cstdio>

#include "app/game_app.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, as on a full disk, instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  Options o;
  std::string err;
  if (!ParseOptions(argc, argv, &o, &err)) {
    std::fprintf(stderr, "kelbrin: %s\n%s", err.c_str(), UsageText());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  GameApp app;
  if (!app.Init(o, &err)) {
    std::fprintf(stderr, "kelbrin: %s\n", err.c_str());
    return 1;
  }
  return app.Run();
}
