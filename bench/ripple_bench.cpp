// Frame time at 1080x1920 while touch ripples spread on the bottom bar and on the Draw button's plate, on a
// dealt board at rest: Arg 0 headless (the whole frame drawn each time), 1 a window drawn by our
// compositor (only what changed), 2 a window drawn by SDL's renderer. Windows use SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "platform/window.h"
#include "ui/ripple.h"

namespace {

void BM_RippleFrame1080x1920(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  PyramidManager::MovingCount() = 0;
  MySceneManager::ObjectMovingCount() = 0;
  GameApp app;
  Options o;
  o.headless = state.range(0) == 0;
  o.renderer = state.range(0) == 2 ? "gpu" : "soft";
  o.width = 1080;
  o.height = 1920;
  o.seed = 7;
  o.noAds = true;
  o.dataDir = "/tmp/kelbrin_bench_ripple";
  std::string err;
  if (!app.Init(o, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  app.engine().renderEveryFrame = true;
  app.RunSeconds(6);  // past the title, the deal laid out and at rest
  eng::Scene& s = app.engine().scene();
  eng::GameObject* bar = s.Find("BottomBar");
  eng::GameObject* hint = s.Find("HintButton");
  eng::GameObject* draw = s.Find("DrawButton");
  eng::Transform* plate = draw ? draw->transform.Find("ButtonWaku") : nullptr;
  UIRipple* barHost = bar ? bar->GetComponent<UIRipple>() : nullptr;
  UIRipple* plateHost = plate ? plate->gameObject()->GetComponent<UIRipple>() : nullptr;
  if (!barHost || !plateHost || !hint) {
    state.SkipWithError("no bottom bar or Draw button with a ripple host");
    return;
  }
  auto* window = dynamic_cast<eng::DesktopWindow*>(app.engine().platform());
  const uint64_t sent0 = window ? window->stats().pixelsSent : 0;
  eng::ObjectRef barRipple, plateRipple;
  for (auto _ : state) {
    if (!barRipple)
      barRipple = eng::ObjectRef(barHost->CreateRipple(hint->transform.position().xy(), false, 0.1f));
    if (!plateRipple)
      plateRipple = eng::ObjectRef(plateHost->CreateRipple(plate->position().xy(), false, 0.14f));
    // The frame alone: a window's pacing would wait for the next frame's time first.
    auto t0 = std::chrono::steady_clock::now();
    app.engine().Frame();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (window)
    state.counters["pixels_sent_per_frame"] =
        static_cast<double>(window->stats().pixelsSent - sent0) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RippleFrame1080x1920)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
