// Start-up with real audio (the disk driver into /dev/null, so clips are rendered): the main thread's
// time from GameApp::Init to the first title frame, and resident memory once music and effects are loaded.
// Audio opens once per process: these run first (or alone, --benchmark_filter=Audio) and close it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "engine/audio.h"
#include "platform/sdl/sdl_audio.h"

namespace {

long ResidentKbNow() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

std::unique_ptr<GameApp> gApp;  // shared by the two benchmarks; ended after the second

GameApp* StartWithAudio(benchmark::State& state, double* initMs) {
  static double ms = 0;
  if (!gApp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    std::filesystem::create_directories("/tmp/kelbrin_bench_audio");
    auto t0 = std::chrono::steady_clock::now();
    gApp = std::make_unique<GameApp>();
    GameApp* app = gApp.get();
    Options o;
    o.headless = true;
    o.dataDir = "/tmp/kelbrin_bench_audio";
    std::string err;
    if (!app->Init(o, &err)) {
      state.SkipWithError(err.c_str());
      return nullptr;
    }
    app->engine().Render(true);
    app->RunFrames(1);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  *initMs = ms;
  return gApp.get();
}

void BM_AudioStartToFirstTitleFrame(benchmark::State& state) {
  double ms = 0;
  if (!StartWithAudio(state, &ms)) return;
  if (!dynamic_cast<eng::SdlAudio*>(&eng::Audio())) {
    state.SkipWithError("no audio device (audio opened earlier in this process?)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ms);
  state.counters["first_frame_ms"] = ms;
}
BENCHMARK(BM_AudioStartToFirstTitleFrame)->Iterations(1);

void BM_AudioResidentMemoryWithClipsLoaded(benchmark::State& state) {
  double ms = 0;
  GameApp* app = StartWithAudio(state, &ms);
  if (!app) return;
  auto* device = dynamic_cast<eng::SdlAudio*>(&eng::Audio());
  if (!device) {
    state.SkipWithError("no audio device");
    return;
  }
  device->WaitClips();
  app->RunSeconds(6);  // the title has left and the board music plays
  for (auto _ : state) benchmark::DoNotOptimize(ResidentKbNow());
  state.counters["rss_MB"] = ResidentKbNow() / 1024.0;
  gApp.reset();
  eng::StopSdlAudio();  // the benchmarks after these measure without audio, as before
}
BENCHMARK(BM_AudioResidentMemoryWithClipsLoaded)->Iterations(1);

}  // namespace
