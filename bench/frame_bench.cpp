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

// Arg 0: each iteration is one frame of a deal in progress that draws, as the loop runs it (drawn only
// where it changed); frames in which nothing changed (the deal's pauses) are run but not counted.
// Arg 1: each iteration is one full redraw alone of a frame of the deal (the frame itself is run
// untimed). The deal restarts when it settles.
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
      if (state.range(0)) {
        app.RunFrames(1);
        auto t0 = std::chrono::steady_clock::now();
        app.engine().Render(true);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        break;
      }
      auto t0 = std::chrono::steady_clock::now();
      app.RunFrames(1);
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

// Start of the binary to the first frame shown in a window with content (16 colours or more, not a flat
// cover), read from the game's trace (KELBRIN_TRACE), not to its exit. Arg 0: SDL's offscreen video
// driver (whose renderer cannot count colours: its first frame); 1: the X display in $DISPLAY (skipped
// without one), drawn by the default renderer. Also reports the time to exit and the frame it came on.
void BM_ProcessStartToFirstContent(benchmark::State& state) {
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
                    " --frames 3 --data-dir /tmp/kelbrin_bench 2>&1 >/dev/null";
  double toExit = 0, frame = 0;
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
    auto at = out.find("first-content monotonic_ns=");
    auto fr = out.find(" frame=", at == std::string::npos ? 0 : at);
    if (rc != 0 || at == std::string::npos || fr == std::string::npos) {
      state.SkipWithError("kelbrin failed or reported no frame with content");
      return;
    }
    long long shown = std::atoll(out.c_str() + at + 27);
    frame += std::atof(out.c_str() + fr + 7);
    state.SetIterationTime(static_cast<double>(shown - t0) / 1e9);
    toExit += static_cast<double>(t1 - t0) / 1e6;
  }
  state.counters["to_exit_ms"] = toExit / static_cast<double>(state.iterations());
  state.counters["content_frame"] = frame / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessStartToFirstContent)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

namespace {

long AllFontsResidentKb();

long ResidentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Resident memory of the headless game after a dealt board was drawn and text of every script rendered,
// measured in a process of its own: the bench binary runs itself with only this benchmark, and the child
// writes its figure to the file named in KELBRIN_BENCH_RSS_FILE.
void BM_ResidentMemoryAllFonts(benchmark::State& state) {
  if (const char* out = std::getenv("KELBRIN_BENCH_RSS_FILE")) {
    long kb = AllFontsResidentKb();
    std::ofstream(out) << kb << "\n";
    for (auto _ : state) benchmark::DoNotOptimize(kb);
    return;
  }
  const std::string file = (std::filesystem::temp_directory_path() / "kelbrin_bench_fonts_rss").string();
  std::filesystem::remove(file);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = "KELBRIN_BENCH_RSS_FILE=" + file + " '" + self +
                          "' --benchmark_filter=^BM_ResidentMemoryAllFonts/ >/dev/null 2>&1";
  long kb = 0;
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    std::ifstream(file) >> kb;
  }
  std::filesystem::remove(file);
  if (kb <= 0) {
    state.SkipWithError("the measuring process wrote no figure");
    return;
  }
  state.counters["rss_MB"] = kb / 1024.0;
}
BENCHMARK(BM_ResidentMemoryAllFonts)->Iterations(1);

long AllFontsResidentKb() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameApp app;
  Options o;
  o.headless = true;
  o.dataDir = "/tmp/kelbrin_bench";
  std::string err;
  if (!app.Init(o, &err)) return -1;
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
  return ResidentKb();
}

}  // namespace
