// Frame time of a deal at 1080x1920 in our compositor, process start to the first frame shown, and
// resident memory with every font loaded. The window's own figures are in bench/window_bench.py.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "engine/time.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"

namespace {

// Each iteration is one frame of a deal in progress that draws: frames in which nothing changed (the
// deal's pauses) are run but not counted. Arg 0: frames as the loop runs them, drawn only when changed;
// 1: every frame drawn whole. The deal restarts when it settles.
void BM_DealFrame1080x1920(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The benchmark runs this function several times in one process: counters a stopped deal left raised
  // start at zero, as in a new process.
  PyramidManager::MovingCount() = 0;
  MySceneManager::ObjectMovingCount() = 0;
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
  int64_t skipped = 0;
  for (auto _ : state) {
    for (int tries = 0;; ++tries) {
      if (tries == 2000) {
        state.SkipWithError("no frame drew for 2000 frames");
        return;
      }
      if (PyramidManager::MovingCount() == 0 && MySceneManager::ObjectMovingCount() == 0) {
        app.RunFrames(1);
        eng::StartSequence(app.pm().NewDeel(false));
      }
      int drawn = app.engine().renderedFrames();
      auto t0 = std::chrono::steady_clock::now();
      app.RunFrames(1);
      if (state.range(0)) app.engine().Render(true);
      auto t1 = std::chrono::steady_clock::now();
      if (app.engine().renderedFrames() != drawn) {
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        break;
      }
      ++skipped;
    }
  }
  state.counters["undrawn_frames_skipped"] = static_cast<double>(skipped);
}
BENCHMARK(BM_DealFrame1080x1920)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Start of the binary to its first frame shown in a window, read from the game's trace (KELBRIN_TRACE),
// not to its exit. Arg 0: SDL's offscreen video driver; 1: the X display in $DISPLAY (skipped without
// one), drawn by the default renderer. Also reports the time to exit.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  const char* bin = std::getenv("KELBRIN_BIN");
  std::string path = bin ? bin : "./build/kelbrin";
  const char* display = std::getenv("DISPLAY");
  bool x11 = state.range(0) != 0;
  if (x11 && !(display && *display)) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  std::filesystem::create_directories("/tmp/kelbrin_bench");
  std::string env = x11 ? "env -u SDL_VIDEODRIVER -u SDL_FRAMEBUFFER_ACCELERATION SDL_AUDIODRIVER=dummy"
                        : "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  std::string cmd = "exec " + env + " KELBRIN_TRACE=1 " + path +
                    " --frames 1 --data-dir /tmp/kelbrin_bench 2>&1 >/dev/null";
  double toExit = 0;
  for (auto _ : state) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long long t0 = ts.tv_sec * 1000000000LL + ts.tv_nsec;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) {
      state.SkipWithError("cannot start kelbrin");
      return;
    }
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    int rc = pclose(f);
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long long t1 = ts.tv_sec * 1000000000LL + ts.tv_nsec;
    auto at = out.find("first-frame monotonic_ns=");
    if (rc != 0 || at == std::string::npos) {
      state.SkipWithError("kelbrin failed or reported no frame");
      return;
    }
    long long shown = std::atoll(out.c_str() + at + 25);
    state.SetIterationTime(static_cast<double>(shown - t0) / 1e9);
    toExit += static_cast<double>(t1 - t0) / 1e6;
  }
  state.counters["to_exit_ms"] = toExit / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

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
  const char* samples[] = {"Quit game?", "Выйти из игры?", "終了しますか？", "게임을 종료하시겠습니까?",
                           "退出游戏？", "退出遊戲？"};
  int face = 0;
  for (const char* text : samples) {
    int w = 0, h = 0;
    eng::TextureId id = app.engine().platform()->TextTexture(text, static_cast<eng::FontFace>(face++), 48,
                                                             {1, 1, 1, 1}, &w, &h);
    app.engine().platform()->DestroyTexture(id);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ResidentKb());
  state.counters["rss_MB"] = ResidentKb() / 1024.0;
}
BENCHMARK(BM_ResidentMemoryAllFonts)->Iterations(1);

}  // namespace
