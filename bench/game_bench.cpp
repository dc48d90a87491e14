// A whole game auto-played headless at a quick player's pace (a move every 0.25 s of game time), from the
// first move to the end of the game: the process's CPU (user and kernel) it takes, saving included. The
// session has signed in before the first move (the game service's store is opened once a session).
// file_ms is the share spent in the file system replacing files (the saves, the deal code; the records
// built and encoded are not in it), game_ms all the rest.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "engine/time.h"
#include "game/pyramid_manager.h"
#include "savefmt/file_store.h"
#include "services/social_wrap.h"

namespace {

double CpuMs(const rusage& r) {
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(r.ru_utime) + ms(r.ru_stime);
}

void BM_AutoPlayedGameCpu(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double user = 0, sys = 0, writes = 0, moves = 0, frames = 0, files = 0;
  unsigned seed = 7;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelbrin_bench_game";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
      GameApp app;
      Options o;
      o.headless = true;
      o.dataDir = dir.string();
      o.seed = seed++;
      std::string err;
      if (!app.Init(o, &err)) {
        state.SkipWithError(err.c_str());
        return;
      }
      // The title has handed over, the deal is under way and the session has signed in to the game
      // service (which opens its store once a session, after the first deal): from here on, a game.
      app.RunSeconds(3);
      for (int i = 0; i < 600 && !SocialWrap::IsLogin(); ++i) app.RunFrames(1);
      rusage r0{}, r1{};
      getrusage(RUSAGE_SELF, &r0);
      int w0 = app.pm().StateWrites, n = 0;
      const uint64_t f0 = eng::Time::frameCount();
      const int64_t file0 = FileWriteCpuNs();
      state.ResumeTiming();
      while (n < 2000 && app.AutoMove(0.25)) ++n;
      state.PauseTiming();
      getrusage(RUSAGE_SELF, &r1);
      double u =
          (r1.ru_utime.tv_sec - r0.ru_utime.tv_sec) * 1e3 + (r1.ru_utime.tv_usec - r0.ru_utime.tv_usec) / 1e3;
      user += u;
      sys += CpuMs(r1) - CpuMs(r0) - u;
      writes += app.pm().StateWrites - w0;
      moves += n;
      frames += static_cast<double>(eng::Time::frameCount() - f0);
      files += static_cast<double>(FileWriteCpuNs() - file0) / 1e6;
    }
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  double k = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = (user + sys) / k;
  state.counters["user_ms"] = user / k;
  state.counters["sys_ms"] = sys / k;
  state.counters["state_writes"] = writes / k;
  state.counters["moves"] = moves / k;
  state.counters["frames"] = frames / k;
  // Of cpu_ms, the part spent replacing files (both copies, the flushes) and the rest.
  state.counters["file_ms"] = files / k;
  state.counters["game_ms"] = (user + sys - files) / k;
}
BENCHMARK(BM_AutoPlayedGameCpu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
