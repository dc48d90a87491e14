// Entry point: parse the command line, start the game, run it.
#include <cstdio>

#include "app/game_app.h"

int main(int argc, char** argv) {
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
