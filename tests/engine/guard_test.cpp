// Scope guards: counting, moving, and their release when the sequence holding them is stopped.
#include "engine/guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineFixture;

TEST(CountGuard, RaisesOnceAndLowersOnceWhereverItIsMovedTo) {
  std::atomic<int> a{0};
  int n = 0;
  {
    CountGuard ga(a);
    CountGuard gn(n);
    EXPECT_EQ(a.load(), 1);
    EXPECT_EQ(n, 1);
    CountGuard moved(std::move(ga));
    EXPECT_FALSE(ga.Held());  // NOLINT: checking the moved-from state
    EXPECT_EQ(a.load(), 1);
    std::vector<CountGuard> kept;
    kept.push_back(std::move(moved));
    kept.emplace_back(a);
    EXPECT_EQ(a.load(), 2);
    kept.front() = std::move(gn);  // the overwritten guard lowers its own counter
    EXPECT_EQ(a.load(), 1);
    EXPECT_EQ(n, 1);
    kept.front().Release();
    kept.front().Release();
    EXPECT_EQ(n, 0);
  }
  EXPECT_EQ(a.load(), 0);
  EXPECT_EQ(n, 0);
}

TEST(ScopeExit, RunsOnceUnlessDismissed) {
  int runs = 0;
  {
    ScopeExit e([&] { ++runs; });
    ScopeExit moved(std::move(e));
    ScopeExit dismissed([&] { runs += 100; });
    dismissed.Dismiss();
    ScopeExit early([&] { ++runs; });
    early.Release();
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(runs, 2);
}

namespace {

std::atomic<int> g_moving{0};
int g_objects = 0;
int g_pacing = 0;
int g_pacingResets = 0;

// Holds one of each kind of guard, the pacing counter built on ScopeExit.
Sequence Holder() {
  CountGuard moving(g_moving);
  CountGuard objects(g_objects);
  ++g_pacing;
  ScopeExit pacing([] {
    if (--g_pacing == 0) ++g_pacingResets;
  });
  for (;;) co_await NextFrame();
}

Sequence ParentOfHolder(int depth) {
  CountGuard moving(g_moving);
  if (depth == 0)
    co_await Holder();
  else
    co_await ParentOfHolder(depth - 1);
}

class GuardInSequenceTest : public EngineFixture {
 protected:
  void SetUp() override {
    g_moving = 0;
    g_objects = 0;
    g_pacing = 0;
    g_pacingResets = 0;
  }
  void ExpectReleased() {
    EXPECT_EQ(g_moving.load(), 0);
    EXPECT_EQ(g_objects, 0);
    EXPECT_EQ(g_pacing, 0);
    EXPECT_EQ(g_pacingResets, 1);
  }
};

}  // namespace

TEST_F(GuardInSequenceTest, StopReleasesTheGuardsOfARunningSequence) {
  SequenceHandle h = StartSequence(Holder());
  Frames(2);
  EXPECT_EQ(g_moving.load(), 1);
  EXPECT_EQ(g_objects, 1);
  EXPECT_EQ(g_pacing, 1);
  h.Stop();
  ExpectReleased();
}

TEST_F(GuardInSequenceTest, StoppingAParentReleasesTheGuardsOfChildrenItAwaitsByValue) {
  SequenceHandle h = StartSequence(ParentOfHolder(3));
  engine.Frame();
  EXPECT_EQ(g_moving.load(), 5);  // four parents and the holder
  h.Stop();
  ExpectReleased();
}

TEST_F(GuardInSequenceTest, StopAllReleasesEveryGuard) {
  StartSequence(ParentOfHolder(0));
  engine.Frame();
  EXPECT_EQ(g_moving.load(), 2);
  engine.scheduler().StopAll();
  ExpectReleased();
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST(GuardTeardown, DestroyingTheEngineReleasesTheGuardsOfItsSequences) {
  g_moving = 0;
  g_objects = 0;
  g_pacing = 0;
  g_pacingResets = 0;
  {
    Engine e(nullptr, std::make_unique<ManualClock>(), 1080, 1920);
    e.frameTime.targetFrameRate = 60;
    StartSequence(ParentOfHolder(1));
    e.Frame();
    EXPECT_EQ(g_moving.load(), 3);
  }
  EXPECT_EQ(g_moving.load(), 0);
  EXPECT_EQ(g_objects, 0);
  EXPECT_EQ(g_pacingResets, 1);
}
