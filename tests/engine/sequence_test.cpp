// Sequences: start, waits and their exact frames, child awaits, stopping, resume order, deep chains.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineFixture;
using enginetest::Hook;
using enginetest::Join;

namespace {

using Log = std::vector<std::string>;

std::string F() { return std::to_string(Engine::Current()->frame()); }

// Sets a flag when destroyed: shows when the scheduler destroyed a sequence's frame.
struct Guard {
  bool* destroyed;
  explicit Guard(bool* d) : destroyed(d) {}
  ~Guard() { *destroyed = true; }
};

Sequence Steps(Log* log) {
  log->push_back("a" + F());
  co_await NextFrame();
  log->push_back("b" + F());
  co_await NextFrame();
  log->push_back("c" + F());
}

Sequence NoWait(Log* log) {
  log->push_back("ran");
  co_return;
}

Sequence WaitSeconds(double t, uint64_t* firedFrame) {
  co_await Seconds(t);
  *firedFrame = Engine::Current()->frame();
}

Sequence WaitNextFrame(Log* log, std::string name) {
  co_await NextFrame();
  log->push_back(name + F());
}

Sequence WaitUntil(const bool* flag, int* checks, Log* log) {
  co_await Until([flag, checks] {
    ++*checks;
    return *flag;
  });
  log->push_back("go" + F());
}

Sequence WaitEndOfFrame(Log* log) {
  co_await EndOfFrame();
  log->push_back("eof" + F());
}

Sequence Child(int frames, Log* log, std::string name) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  log->push_back(name + F());
}

Sequence Parent(int childFrames, Log* log) {
  log->push_back("p0");
  co_await Child(childFrames, log, "c");
  log->push_back("p1-" + F());
}

Sequence AwaitHandle(SequenceHandle h, Log* log) {
  co_await h;
  log->push_back("after" + F());
}

Sequence Forever(bool* destroyed, int* resumes) {
  Guard g(destroyed);
  for (;;) {
    co_await NextFrame();
    ++*resumes;
  }
}

}  // namespace

class SequenceTest : public EngineFixture {};

TEST_F(SequenceTest, StartRunsTheBodyAtOnceUpToTheFirstSuspension) {
  Log log;
  SequenceHandle h = StartSequence(Steps(&log));
  EXPECT_EQ(Join(log), "a0");
  EXPECT_FALSE(h.IsDone());
  engine.Frame();
  EXPECT_EQ(Join(log), "a0 b1");
  engine.Frame();
  EXPECT_EQ(Join(log), "a0 b1 c2");
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);

  Log once;
  SequenceHandle h2 = StartSequence(NoWait(&once));
  EXPECT_EQ(Join(once), "ran");
  EXPECT_TRUE(h2.IsDone());
}

TEST_F(SequenceTest, NextFrameStartedDuringUpdateResumesInTheFollowingFrame) {
  Log log;
  GameObject* go = scene().Create("Starter");
  auto* hook = go->AddComponent<Hook>();
  hook->onUpdate = [&] {
    if (engine.frame() == 3) StartSequence(WaitNextFrame(&log, "n"));
  };
  Frames(3);
  EXPECT_TRUE(log.empty());
  engine.Frame();
  EXPECT_EQ(Join(log), "n4");
}

TEST(SequenceTiming, SecondsFiresInTheFirstFrameAtOrPastItsTime) {
  struct Case {
    double seconds;
    int fps;
    int framesBefore;         // frames run before the sequence starts
    uint64_t expectedFrames;  // after the start
  };
  const Case cases[] = {
      {0, 60, 0, 1},                       // Seconds(0) waits exactly one frame
      {-1, 60, 0, 1},                      // so does a negative time
      {0.5, 60, 0, 30},                    // integer clock: 30 frames of 1/60 s are exactly 0.5 s
      {0.5, 60, 7, 30},                    // the same from a later start
      {1.0, 60, 0, 60}, {0.02, 60, 0, 2},  // 16.7 ms is not enough, 33.3 ms is
      {0.5, 45, 0, 23},                    // 22.5 frames round up
      {1.0, 45, 0, 45}, {2.0, 30, 5, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps after " << c.framesBefore);
    Engine e(nullptr, std::make_unique<ManualClock>(), 1080, 1920);
    Application::targetFrameRate() = c.fps;
    for (int i = 0; i < c.framesBefore; ++i) e.Frame();
    uint64_t fired = 0;
    StartSequence(WaitSeconds(c.seconds, &fired));
    for (uint64_t i = 1; i < c.expectedFrames; ++i) {
      e.Frame();
      ASSERT_EQ(fired, 0u) << "fired early, frame " << e.frame();
    }
    e.Frame();
    EXPECT_EQ(fired, c.framesBefore + c.expectedFrames);
  }
}

TEST_F(SequenceTest, SecondsZeroStartedDuringAFrameNeverFiresInThatFrame) {
  uint64_t fired = 0;
  auto* hook = scene().Create("Starter")->AddComponent<Hook>();
  hook->onUpdate = [&] {
    if (engine.frame() == 2) StartSequence(WaitSeconds(0, &fired));
  };
  Frames(2);
  EXPECT_EQ(fired, 0u);
  engine.Frame();
  EXPECT_EQ(fired, 3u);
}

TEST_F(SequenceTest, UntilContinuesAtOnceWhenTrueElseChecksOncePerFrame) {
  bool flag = true;
  int checks = 0;
  Log log;
  StartSequence(WaitUntil(&flag, &checks, &log));
  EXPECT_EQ(Join(log), "go0");
  EXPECT_EQ(checks, 1);

  flag = false;
  checks = 0;
  log.clear();
  SequenceHandle h = StartSequence(WaitUntil(&flag, &checks, &log));
  EXPECT_EQ(checks, 1);
  Frames(3);
  EXPECT_EQ(checks, 4);
  EXPECT_TRUE(log.empty());
  flag = true;
  engine.Frame();
  EXPECT_EQ(Join(log), "go4");
  EXPECT_EQ(checks, 5);
  Frames(2);
  EXPECT_EQ(checks, 5);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(SequenceTest, EndOfFrameResumesAfterUpdateAndSequencesButBeforeDestroys) {
  Log log;
  GameObject* victim = scene().Create("Victim");
  auto* hook = scene().Create("Logger")->AddComponent<Hook>();
  hook->onUpdate = [&] {
    log.push_back("update" + F());
    if (engine.frame() == 2) {
      scene().Destroy(victim);
      StartSequence(WaitEndOfFrame(&log));  // started during Update: this frame's end counts
    }
  };
  StartSequence(WaitEndOfFrame(&log));
  StartSequence(WaitNextFrame(&log, "seq"));
  engine.Frame();
  EXPECT_EQ(Join(log), "update1 seq1 eof1");

  log.clear();
  bool foundAtEnd = false;
  struct Probe {
    static Sequence Run(bool* found) {
      co_await NextFrame();
      co_await EndOfFrame();
      *found = CurrentScene().Find("Victim") != nullptr;
    }
  };
  StartSequence(Probe::Run(&foundAtEnd));
  engine.Frame();
  EXPECT_EQ(Join(log), "update2 eof2");
  EXPECT_TRUE(foundAtEnd);
  EXPECT_EQ(scene().Find("Victim"), nullptr);
}

TEST_F(SequenceTest, AwaitedChildContinuesTheParentInTheFrameItFinishes) {
  Log log;
  SequenceHandle h = StartSequence(Parent(2, &log));
  EXPECT_EQ(Join(log), "p0");
  engine.Frame();
  EXPECT_EQ(Join(log), "p0");
  engine.Frame();
  EXPECT_EQ(Join(log), "p0 c2 p1-2");
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);

  log.clear();
  StartSequence(Parent(0, &log));
  EXPECT_EQ(Join(log), "p0 c2 p1-2");  // a child that finishes at once does not suspend the parent
}

TEST_F(SequenceTest, AwaitingAHandleContinuesInTheFrameTheOtherFinishes) {
  // The waiter is resumed in the frame its target ends, whichever of them started first.
  Log log;
  SequenceHandle target = StartSequence(Child(2, &log, "t"));
  StartSequence(AwaitHandle(target, &log));
  Frames(2);
  EXPECT_EQ(Join(log), "t2 after2");

  log.clear();
  struct Early {
    static Sequence Run(SequenceHandle* slot, Log* log) {
      co_await NextFrame();  // the target is started by the test after this one
      co_await *slot;
      log->push_back("early" + F());
    }
  };
  SequenceHandle slot;
  StartSequence(Early::Run(&slot, &log));
  slot = StartSequence(Child(3, &log, "t"));
  Frames(3);
  EXPECT_EQ(Join(log), "t5 early5");

  log.clear();
  StartSequence(AwaitHandle(target, &log));  // already done: at once
  EXPECT_EQ(Join(log), "after5");
  StartSequence(AwaitHandle(SequenceHandle{}, &log));  // empty handle: at once
  EXPECT_EQ(Join(log), "after5 after5");
}

TEST_F(SequenceTest, AwaitingAStoppedHandleGoesOnAtTheNextSequencePhase) {
  Log log;
  bool destroyed = false;
  int resumes = 0;
  SequenceHandle target = StartSequence(Forever(&destroyed, &resumes));
  SequenceHandle waiter = StartSequence(AwaitHandle(target, &log));
  engine.Frame();
  target.Stop();
  EXPECT_TRUE(target.IsDone());
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(log.empty());
  engine.Frame();
  EXPECT_EQ(Join(log), "after2");
  EXPECT_TRUE(waiter.IsDone());
}

TEST_F(SequenceTest, StopFromOutsideEndsAndDestroysTheSequence) {
  bool destroyed = false;
  int resumes = 0;
  SequenceHandle h = StartSequence(Forever(&destroyed, &resumes));
  SequenceHandle copy = h;
  Frames(2);
  EXPECT_EQ(resumes, 2);
  copy.Stop();
  EXPECT_TRUE(h.IsDone());
  EXPECT_TRUE(destroyed);
  Frames(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_EQ(engine.scheduler().Count(), 0u);
  h.Stop();  // stopping twice is harmless
  EXPECT_TRUE(h.IsDone());

  // Stopped from a behaviour's Update, in the middle of a frame.
  destroyed = false;
  resumes = 0;
  SequenceHandle h2 = StartSequence(Forever(&destroyed, &resumes));
  auto* hook = scene().Create("Stopper")->AddComponent<Hook>();
  hook->onUpdate = [&] {
    if (resumes == 1) h2.Stop();
  };
  Frames(3);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(destroyed);
}

namespace {

void StopThrough(const SequenceHandle* h) { h->Stop(); }

// Stops itself from a helper and keeps using its frame until the next suspension.
Sequence SelfStopper(const SequenceHandle* self, bool* destroyed, Log* log) {
  Guard g(destroyed);
  std::string local = "alive";
  co_await NextFrame();
  StopThrough(self);
  local += "!";  // the frame must still exist here
  log->push_back(local + (*destroyed ? "-gone" : "-kept"));
  co_await NextFrame();
  log->push_back("resumed after stop");
}

// The child stops the parent that awaits it, then keeps running.
Sequence StoppingChild(const SequenceHandle* parent, Log* log) {
  std::vector<int> data(64, 7);
  co_await NextFrame();
  StopThrough(parent);
  log->push_back("child " + std::to_string(data[63]));
  co_await NextFrame();
  log->push_back("child resumed after stop");
}

Sequence ParentOfStopper(const SequenceHandle* self, bool* destroyed, Log* log) {
  Guard g(destroyed);
  co_await StoppingChild(self, log);
  log->push_back("parent resumed after stop");
}

}  // namespace

TEST_F(SequenceTest, SequenceStoppingItselfIsDestroyedOnlyAfterControlLeavesIt) {
  Log log;
  bool destroyed = false;
  SequenceHandle self;
  self = StartSequence(SelfStopper(&self, &destroyed, &log));
  engine.Frame();
  EXPECT_EQ(Join(log), "alive!-kept");
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(self.IsDone());
  Frames(2);
  EXPECT_EQ(Join(log), "alive!-kept");

  log.clear();
  destroyed = false;
  SequenceHandle parent;
  parent = StartSequence(ParentOfStopper(&parent, &destroyed, &log));
  engine.Frame();
  EXPECT_EQ(Join(log), "child 7");
  EXPECT_TRUE(destroyed);
  Frames(2);
  EXPECT_EQ(Join(log), "child 7");
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

namespace {

enum class ThenWait { NextFrame, Until, Grandchild };

// Stops itself through a copy of its own handle before its first suspension, then suspends.
Sequence StoppedInFirstRun(ThenWait then, bool* grandchildDestroyed, Log* log) {
  SequenceHandle self = CurrentSequence();
  StopThrough(&self);
  log->push_back("child");
  int resumes = 0;
  switch (then) {
    case ThenWait::NextFrame:
      co_await NextFrame();
      break;
    case ThenWait::Until:
      co_await Until([] { return false; });
      break;
    case ThenWait::Grandchild:
      co_await Forever(grandchildDestroyed, &resumes);
      break;
  }
  log->push_back("child resumed after stop");
}

Sequence AwaitsChildStoppedInFirstRun(ThenWait then, bool* grandchildDestroyed, Log* log) {
  co_await StoppedInFirstRun(then, grandchildDestroyed, log);
  log->push_back("parent" + F());
}

// Stops the parent that awaits it by value before its first suspension.
Sequence StopsParentInFirstRun(const SequenceHandle* parent, Log* log) {
  StopThrough(parent);
  log->push_back("child");
  co_await NextFrame();
  log->push_back("child resumed after stop");
}

Sequence ParentStoppedByChildInFirstRun(const SequenceHandle* self, Log* log) {
  co_await NextFrame();
  co_await StopsParentInFirstRun(self, log);
  log->push_back("parent resumed after stop");
}

}  // namespace

TEST_F(SequenceTest, ChildAwaitedByValueStoppedInItsFirstRunLetsTheParentGoOn) {
  // Like awaiting the handle of a stopped sequence: the parent goes on at once.
  for (ThenWait then : {ThenWait::NextFrame, ThenWait::Until, ThenWait::Grandchild}) {
    SCOPED_TRACE(static_cast<int>(then));
    Log log;
    bool grandchildDestroyed = false;
    engine.Frame();
    SequenceHandle h = StartSequence(AwaitsChildStoppedInFirstRun(then, &grandchildDestroyed, &log));
    EXPECT_EQ(Join(log), "child parent" + F());
    EXPECT_TRUE(h.IsDone());
    Frames(2);
    EXPECT_EQ(Join(log), "child parent" + std::to_string(engine.frame() - 2));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
    EXPECT_EQ(grandchildDestroyed, then == ThenWait::Grandchild);
  }
}

TEST_F(SequenceTest, ChildStoppingItsParentInItsFirstRunEndsWithIt) {
  Log log;
  SequenceHandle parent;
  parent = StartSequence(ParentStoppedByChildInFirstRun(&parent, &log));
  engine.Frame();
  EXPECT_EQ(Join(log), "child");
  EXPECT_TRUE(parent.IsDone());
  Frames(2);
  EXPECT_EQ(Join(log), "child");
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, StoppingAParentStopsTheChildItAwaitsByValue) {
  struct Nested {
    static Sequence Inner(bool* destroyed, int* resumes) { co_await Forever(destroyed, resumes); }
    static Sequence Outer(bool* destroyed, int* resumes) { co_await Inner(destroyed, resumes); }
  };
  bool destroyed = false;
  int resumes = 0;
  SequenceHandle h = StartSequence(Nested::Outer(&destroyed, &resumes));
  Frames(2);
  EXPECT_EQ(resumes, 2);
  h.Stop();
  Frames(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, StoppingAWaiterLeavesTheSequenceItAwaitsByHandleRunning) {
  bool destroyed = false;
  int resumes = 0;
  Log log;
  SequenceHandle target = StartSequence(Forever(&destroyed, &resumes));
  SequenceHandle waiter = StartSequence(AwaitHandle(target, &log));
  waiter.Stop();
  Frames(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(log.empty());
  target.Stop();
}

namespace {

// Destroys its own object (and so the behaviour that owns it) from inside its body.
Sequence DestroysItsOwner(GameObject* owner, bool* destroyed, Log* log) {
  Guard g(destroyed);
  co_await NextFrame();
  CurrentScene().DestroyImmediate(owner);
  log->push_back(*destroyed ? "gone" : "kept");
  co_await NextFrame();
  log->push_back("resumed after its owner went");
}

}  // namespace

TEST_F(SequenceTest, ABehavioursOwnSequencesAreStoppedWhenItIsDestroyed) {
  bool ownedGone = false, freeGone = false, lateGone = false;
  int ownedResumes = 0, freeResumes = 0, lateResumes = 0;
  GameObject* go = scene().Create("Owner");
  auto* hook = go->AddComponent<Hook>();
  SequenceHandle owned = hook->StartSequence(Forever(&ownedGone, &ownedResumes));
  SequenceHandle free = eng::StartSequence(Forever(&freeGone, &freeResumes));
  SequenceHandle late;
  hook->onDestroy = [&] { late = hook->StartSequence(Forever(&lateGone, &lateResumes)); };
  engine.Frame();
  scene().Destroy(go);
  engine.Frame();  // still there for this frame's sequence phase
  EXPECT_EQ(ownedResumes, 2);
  EXPECT_TRUE(owned.IsDone());
  EXPECT_TRUE(ownedGone);
  EXPECT_TRUE(late.IsDone());  // started in OnDestroy: stopped with the rest
  EXPECT_TRUE(lateGone);
  Frames(2);
  EXPECT_EQ(ownedResumes, 2);
  EXPECT_EQ(lateResumes, 0);
  EXPECT_EQ(freeResumes, 4);  // not owned: goes on
  EXPECT_FALSE(freeGone);
  free.Stop();

  // Destroyed from inside one of its own sequences: that one is destroyed once it has suspended.
  Log log;
  bool selfGone = false;
  GameObject* go2 = scene().Create("SelfDestroying");
  auto* hook2 = go2->AddComponent<Hook>();
  SequenceHandle h = hook2->StartSequence(DestroysItsOwner(go2, &selfGone, &log));
  Frames(3);
  EXPECT_EQ(Join(log), "kept");
  EXPECT_TRUE(selfGone);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, DueSequencesResumeInStartOrder) {
  Log log;
  StartSequence(WaitNextFrame(&log, "c"));
  StartSequence(WaitNextFrame(&log, "a"));
  StartSequence(WaitNextFrame(&log, "b"));
  engine.Frame();
  EXPECT_EQ(Join(log), "c1 a1 b1");
}

TEST_F(SequenceTest, ASequenceEndingInATickDoesNotDelayTheNextOne) {
  // Each finishing sequence is removed from the scheduler; the ones after it must still run this frame.
  Log log;
  for (int i = 0; i < 4; ++i) StartSequence(WaitNextFrame(&log, std::string(1, static_cast<char>('a' + i))));
  StartSequence(Steps(&log));
  log.clear();
  engine.Frame();
  EXPECT_EQ(Join(log), "a1 b1 c1 d1 b1");

  log.clear();
  bool destroyed = false;
  int resumes = 0;
  struct Killer {
    static Sequence Run(const SequenceHandle* victim) {
      co_await NextFrame();
      victim->Stop();
    }
  };
  SequenceHandle victim = StartSequence(Forever(&destroyed, &resumes));
  StartSequence(Killer::Run(&victim));
  StartSequence(WaitNextFrame(&log, "after-killer"));
  engine.Frame();
  EXPECT_EQ(Join(log), "c2 after-killer2");
  EXPECT_EQ(resumes, 1);
}

namespace {

// Waits until no banner is shown, then shows its own for 0.1 s.
Sequence ShowBanner(std::string name, Log* log) {
  co_await Until([] { return CurrentScene().FindWithTag("Banner") == nullptr; });
  GameObject* banner = CurrentScene().Create(name);
  banner->tag = "Banner";
  log->push_back(name + F());
  co_await Seconds(0.1);
  CurrentScene().Destroy(banner);
}

}  // namespace

TEST_F(SequenceTest, WaitsEndingInTheSameFrameSeeWhatEarlierOnesCreated) {
  Log log;
  GameObject* first = scene().Create("First");
  first->tag = "Banner";
  StartSequence(ShowBanner("A", &log));
  StartSequence(ShowBanner("B", &log));
  StartSequence(ShowBanner("C", &log));
  scene().Destroy(first);  // gone at the end of frame 1
  Frames(2);
  EXPECT_EQ(Join(log), "A2");
  EXPECT_EQ(scene().FindGameObjectsWithTag("Banner").size(), 1u);
  // A's banner: shown at frame 2, 0.1 s = 6 frames, destroyed at the end of frame 8.
  Frames(6);
  EXPECT_EQ(Join(log), "A2");
  engine.Frame();
  EXPECT_EQ(Join(log), "A2 B9");
  Frames(7);
  EXPECT_EQ(Join(log), "A2 B9 C16");
  EXPECT_EQ(scene().FindGameObjectsWithTag("Banner").size(), 1u);
}

namespace {

Sequence Immediate(int* count) {
  ++*count;
  co_return;
}

Sequence ManyImmediateChildren(int n, int* count) {
  for (int i = 0; i < n; ++i) co_await Immediate(count);
}

Sequence ManyImmediateChildrenLater(int n, int* count) {
  co_await NextFrame();
  for (int i = 0; i < n; ++i) co_await Immediate(count);
}

Sequence Nest(int depth, bool waitAtLeaf, int* leaves) {
  if (depth == 0) {
    if (waitAtLeaf) co_await NextFrame();
    ++*leaves;
    co_return;
  }
  co_await Nest(depth - 1, waitAtLeaf, leaves);
}

}  // namespace

TEST_F(SequenceTest, LongRunsOfChildrenFinishingAtOnceDoNotOverflow) {
  int count = 0;
  SequenceHandle h = StartSequence(ManyImmediateChildren(10000, &count));
  EXPECT_EQ(count, 10000);
  EXPECT_TRUE(h.IsDone());

  count = 0;
  h = StartSequence(ManyImmediateChildrenLater(10000, &count));
  engine.Frame();
  EXPECT_EQ(count, 10000);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, DeeplyNestedChildrenFinishingTogether) {
  int leaves = 0;
  SequenceHandle h = StartSequence(Nest(10000, false, &leaves));
  EXPECT_EQ(leaves, 1);
  EXPECT_TRUE(h.IsDone());

  // The whole chain unwinds in the frame the leaf finishes.
  leaves = 0;
  h = StartSequence(Nest(10000, true, &leaves));
  EXPECT_EQ(engine.scheduler().Count(), 10001u);
  engine.Frame();
  EXPECT_EQ(leaves, 1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, CapturelessLambdaCoroutinesKeepTheirByValueParameters) {
  Log log;
  SequenceHandle h;
  {
    auto show = [](std::string text, int n, Log* out) -> Sequence {
      co_await NextFrame();
      out->push_back(text + std::to_string(n));
      co_await Seconds(0.1);
      out->push_back(text);
    };
    std::string card = "queen-of-hearts";
    h = StartSequence(show(card, 12, &log));
    card = "overwritten";
  }  // the lambda and the argument are gone
  engine.Frame();
  EXPECT_EQ(Join(log), "queen-of-hearts12");
  Frames(6);
  EXPECT_EQ(Join(log), "queen-of-hearts12 queen-of-hearts");
  EXPECT_TRUE(h.IsDone());
}

TEST_F(SequenceTest, AnUnstartedSequenceIsDestroyedWithoutRunning) {
  Log log;
  {
    Sequence s = Steps(&log);
    EXPECT_TRUE(s.Valid());
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST(SequenceTeardown, EngineTeardownDestroysRunningSequences) {
  bool destroyed = false;
  int resumes = 0;
  {
    Engine e(nullptr, std::make_unique<ManualClock>(), 1080, 1920);
    e.frameTime.targetFrameRate = 60;
    StartSequence(Forever(&destroyed, &resumes));
    e.Frame();
  }
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(destroyed);
}

namespace {
Sequence Throws(Log* log) {
  co_await NextFrame();
  log->push_back("before");
  throw std::runtime_error("boom");
}
}  // namespace

#ifdef NDEBUG
TEST_F(SequenceTest, ExceptionEndsTheSequenceInReleaseBuilds) {
  Log log;
  SequenceHandle h = StartSequence(Throws(&log));
  StartSequence(WaitNextFrame(&log, "other"));
  engine.Frame();
  EXPECT_EQ(Join(log), "before other1");
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}
#else
TEST_F(SequenceTest, ExceptionTerminatesInDebugBuilds) {
  Log log;
  EXPECT_DEATH(
      {
        StartSequence(Throws(&log));
        engine.Frame();
      },
      "");
}
#endif

namespace {
Sequence AwaitChildWaiting(double t, uint64_t* fired) { co_await WaitSeconds(t, fired); }
}  // namespace

// What the frame loop may sleep up to: the first time any sequence waits for, unless one waits for a
// frame or a condition; a parent awaiting a child goes by the child's wait.
TEST_F(SequenceTest, NextTimeDueIsTheFirstTimeWaitedFor) {
  EXPECT_EQ(engine.scheduler().NextTimeDue(), Scheduler::kNothingDue);
  const int64_t now = engine.scheduler().nowNs();
  uint64_t fired = 0, firedToo = 0;
  std::vector<SequenceHandle> alive;
  alive.push_back(StartSequence(WaitSeconds(2, &fired)));
  EXPECT_EQ(engine.scheduler().NextTimeDue(), now + 2000000000);
  alive.push_back(StartSequence(AwaitChildWaiting(0.5, &firedToo)));
  EXPECT_EQ(engine.scheduler().NextTimeDue(), now + 500000000);

  Log log;
  bool flag = false;
  int checks = 0;
  SequenceHandle frame = StartSequence(WaitNextFrame(&log, "f"));
  EXPECT_EQ(engine.scheduler().NextTimeDue(), Scheduler::kDueAnyFrame);
  frame.Stop();
  EXPECT_EQ(engine.scheduler().NextTimeDue(), now + 500000000);
  SequenceHandle until = StartSequence(WaitUntil(&flag, &checks, &log));
  EXPECT_EQ(engine.scheduler().NextTimeDue(), Scheduler::kDueAnyFrame);
  until.Stop();
  for (auto& h : alive) h.Stop();
  Frames(1);
  EXPECT_EQ(engine.scheduler().NextTimeDue(), Scheduler::kNothingDue);
}
