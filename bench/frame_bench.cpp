// Frame CPU during a deal at 1080x1920 with the software renderer, and process start to first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "engine/time.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"

namespace {

// Each iteration renders one frame of a deal in progress; the deal restarts when it settles.
void BM_DealFrame1080x1920(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GameApp app;
  Options o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  o.dataDir = "/tmp/kelbrin_bench";
  std::string err;
  if (!app.Init(o, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  app.engine().renderEveryFrame = true;
  app.RunFrames(60);  // first deal under way, pictures drawn
  for (auto _ : state) {
    if (PyramidManager::MovingCount == 0 && MySceneManager::ObjectMovingCount == 0) {
      state.PauseTiming();
      app.RunFrames(1);
      eng::StartSequence(app.pm().NewDeel(false));
      state.ResumeTiming();
    }
    app.RunFrames(1);
    if (state.range(0)) app.engine().Render(true);
  }
}
// Arg 0: frames as the loop runs them (unchanged frames are not redrawn); 1: every frame redrawn.
BENCHMARK(BM_DealFrame1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Start of the binary to its first frame drawn and presented in a window (SDL's offscreen video driver),
// as a whole process that then exits.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  const char* bin = std::getenv("KELBRIN_BIN");
  std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + (bin ? bin : "./build/kelbrin") +
                    " --frames 1 --data-dir /tmp/kelbrin_bench";
  std::filesystem::create_directories("/tmp/kelbrin_bench");
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("kelbrin failed");
      return;
    }
  }
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace



namespace {

long ResidentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Resident memory of the headless game after a dealt board was drawn and text of every script rendered.
void BM_ResidentMemoryAllFonts(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameApp app;
  Options o;
  o.headless = true;
  o.dataDir = "/tmp/kelbrin_bench";
  std::string err;
  if (!app.Init(o, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  app.RunFrames(120);
  app.engine().Render(true);
  const char* samples[] = {"Quit game?", "Выйти из игры?", "終了しますか？", "게임을 종료하시겠습니까?", "退出游戏？", "退出遊戲？"};
  int face = 0;
  for (const char* text : samples) {
    int w = 0, h = 0;
    eng::TextureId id = app.engine().platform()->TextTexture(text, static_cast<eng::FontFace>(face++), 48, {1, 1, 1, 1}, &w, &h);
    app.engine().platform()->DestroyTexture(id);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ResidentKb());
  state.counters["rss_MB"] = ResidentKb() / 1024.0;
}
BENCHMARK(BM_ResidentMemoryAllFonts)->Iterations(1);

}  // namespace
