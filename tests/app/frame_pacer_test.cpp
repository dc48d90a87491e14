#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/frame_pacing.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "platform/window.h"

namespace {

constexpr int64_t kMs = 1000000;
constexpr int64_t kAnyFrame = eng::Scheduler::kDueAnyFrame, kNothing = eng::Scheduler::kNothingDue;
constexpr int64_t Interval(int fps) { return 1000000000LL / fps; }
constexpr int64_t kInputGap = 1000000000LL / app_tuning::kInputFrameRate;

struct FakeBoard : FramePacer::Board {
  int fps = 15, quiet = 0;
  int64_t due = kAnyFrame;
  bool onlySequences = false;
  int TargetFrameRate() const override { return fps; }
  int QuietFrames() const override { return quiet; }
  int64_t NextTimeDue() const override { return due; }
  bool OnlySequencesResumed() const override { return onlySequences; }
};

// A clock that moves only when the pacer waits; one input event can be queued for a given time.
struct FakeTime : FramePacer::Waits {
  int64_t now = 0;
  std::optional<int64_t> inputAt;
  int64_t oversleep = 0;  // how late the system wakes from a wait that timed out
  int waits = 0;
  int64_t NowNs() override { return now; }
  int lastTimeoutMs = 0;
  bool WaitForInput(int timeoutMs) override {
    ++waits;
    lastTimeoutMs = timeoutMs;
    if (timeoutMs < 0 && !inputAt) {
      ADD_FAILURE() << "a wait with no limit and no input to end it";
      return true;
    }
    int64_t end = timeoutMs < 0 ? *inputAt : now + timeoutMs * kMs;
    if (inputAt && *inputAt <= end) {
      now = std::max(now, *inputAt);
      inputAt.reset();
      return true;
    }
    now = end + oversleep;
    return false;
  }
  void Sleep(int64_t ns) override { now += ns; }
};

struct Rig {
  FakeBoard* board;
  FakeTime* time;
  std::unique_ptr<FramePacer> pacer;
  explicit Rig(int64_t start = 1000 * kMs) {
    auto b = std::make_unique<FakeBoard>();
    auto t = std::make_unique<FakeTime>();
    board = b.get();
    time = t.get();
    time->now = start;
    pacer = std::make_unique<FramePacer>(std::move(b), std::move(t));
    pacer->WaitForFrame();  // the first frame starts the cadence
  }
  // Waits for the next frame; returns how far its start (the cadence's time for it) is from the last.
  int64_t Next() {
    int64_t last = pacer->lastFrameNs();
    pacer->WaitForFrame();
    return pacer->lastFrameNs() - last;
  }
};

TEST(FramePacer, FirstFrameStartsAtOnceAndSetsTheCadence) {
  for (int64_t start : {int64_t{0}, 5 * kMs}) {
    Rig r(start);
    EXPECT_EQ(r.time->waits, 0);
    EXPECT_EQ(r.time->now, start);
    EXPECT_EQ(r.pacer->lastFrameNs(), std::max<int64_t>(1, start)) << "0 stands for no frame yet";
  }
}

TEST(FramePacer, MovingBoardKeepsItsCadenceAndALateFrameStartsANewOne) {
  Rig r;
  r.board->fps = 60;
  const int64_t start = r.pacer->lastFrameNs();
  for (int k = 1; k <= 30; ++k) {
    r.pacer->WaitForFrame();
    // Waits round up to whole milliseconds; the cadence stays on the frame times all the same.
    EXPECT_EQ(r.pacer->lastFrameNs(), start + k * Interval(60)) << "frame " << k;
    EXPECT_GE(r.time->now, r.pacer->lastFrameNs());
  }
  EXPECT_EQ(Interval(60) * 30, 500 * kMs - 20) << "30 frames at 60 fps are half a second, less the rounding";
  r.time->oversleep = 2 * Interval(60);
  r.pacer->WaitForFrame();
  EXPECT_EQ(r.pacer->lastFrameNs(), r.time->now)
      << "a frame late by more than a frame time restarts the cadence";
}

// A still board sleeps until something is due: the first sequence due for its time or behaviour's ask
// for a frame (the board's NextTimeDue), or a script's deadline; with nothing due it waits for input
// with no limit. Each such frame is one wake-up, and the next one waits again.
TEST(FramePacer, StillBoardSleepsUntilSomethingIsDue) {
  const int64_t I = Interval(15);
  constexpr int64_t kDay = 86400000 * kMs;
  struct Case {
    const char* what;
    int fps, quiet;
    int64_t due;       // from the last frame's start; kAnyFrame and kNothing as they are
    int64_t deadline;  // from the last frame's start; 0 none
    int64_t wake;      // when the next frame starts, from the last frame's start
    int64_t inputAt;   // from the last frame's start; 0 none
  } cases[] = {
      {"nothing due: a minute later, a touch", 15, 3, kNothing, 0, 60000 * kMs, 60000 * kMs},
      {"a save due in 0.6 s: the first frame at or past it", 15, 3, 600 * kMs, 0, 10 * I, 0},
      {"a sequence due within a frame", 15, 3, 10 * kMs, 0, I, 0},
      {"a time that has passed: the next frame", 15, 3, -5 * kMs, 0, I, 0},
      {"the daily bonus a day away", 15, 3, kDay, 0, (kDay + I - 1) / I * I, 0},
      {"a script's deadline at 0.5 s", 15, 3, kNothing, 500 * kMs, 500 * kMs, 0},
      {"a deadline before what is due", 15, 3, 2000 * kMs, 500 * kMs, 500 * kMs, 0},
      {"a deadline inside the first frame", 15, 3, kNothing, 10 * kMs, I, 0},
      {"quiet not trusted yet", 15, 2, kNothing, 0, I, 0},
      {"a sequence waiting for a frame or a condition", 15, 10, kAnyFrame, 0, I, 0},
      {"above the resting rate", 30, 10, kNothing, 0, Interval(30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    const int64_t last = r.pacer->lastFrameNs();
    r.board->fps = c.fps;
    r.board->quiet = c.quiet;
    r.board->due = c.due == kAnyFrame || c.due == kNothing ? c.due : last + c.due;
    if (c.deadline) r.pacer->SetDeadline(last + c.deadline);
    if (c.inputAt) r.time->inputAt = last + c.inputAt;
    EXPECT_EQ(r.Next(), c.wake);
    EXPECT_EQ(r.time->waits, 1) << "one wake-up";
    EXPECT_EQ(r.pacer->wokeByInput(), c.inputAt != 0);
    if (c.due == kNothing && !c.deadline && c.quiet >= app_tuning::kQuietTrusted && c.fps <= 15) {
      EXPECT_EQ(r.time->lastTimeoutMs, -1) << "no limit";
    }
    r.time->inputAt = r.time->now + 10000 * kMs;  // in case nothing else is due
    EXPECT_GT(r.Next(), 0);
    EXPECT_EQ(r.time->waits, 2) << "the next frame waits again";
  }
}

// Input may start a frame before it is due, but never sooner than a moving frame time after the last one
// (nor sooner than the frame rate's own interval, where that is shorter).
TEST(FramePacer, InputNeverStartsAFrameSoonerThanTheFrameInterval) {
  struct Case {
    const char* what;
    int fps, quiet;
    int64_t inputAt;  // from the last frame's start
    int64_t start;    // when the frame starts, from the last frame's start
  } cases[] = {
      {"a touch at rest, just after a frame", 15, 3, 5 * kMs, kInputGap},
      {"a touch at rest, a while after", 15, 3, 100 * kMs, 100 * kMs},
      {"a touch while moving at the resting rate", 15, 0, 1 * kMs, kInputGap},
      {"a touch while moving at 60 fps", 60, 0, 5 * kMs, Interval(60)},
      {"a touch the moment the frame is due", 15, 0, Interval(15), Interval(15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    const int64_t last = r.pacer->lastFrameNs();
    r.board->fps = c.fps;
    r.board->quiet = c.quiet;
    r.board->due = kNothing;
    r.time->inputAt = last + c.inputAt;
    EXPECT_EQ(r.Next(), c.start);
    EXPECT_EQ(r.pacer->lastFrameNs(), r.time->now) << "input starts a new cadence";
    r.time->inputAt = r.time->now + 10000 * kMs;
    EXPECT_GT(r.Next(), 0);
    EXPECT_EQ(r.time->waits, 2) << "and is not followed by frames back to back";
  }
}

// A sequence woke for its time and waits for a time again (nothing else stirred): the frames until the
// quiet is trusted run in that same wake-up, each standing for a frame time, and then the board sleeps
// until the next time due.
TEST(FramePacer, TimedWakeRunsTheCheckingFramesInOneWakeUp) {
  for (bool onlySequences : {true, false}) {
    SCOPED_TRACE(onlySequences ? "a sequence's timed wake" : "input stirred the board");
    Rig r;
    const int64_t I = Interval(15), start = r.pacer->lastFrameNs();
    r.board->onlySequences = onlySequences;
    r.board->due = start + 10000 * kMs;
    for (int quiet = 0; quiet < app_tuning::kQuietTrusted; ++quiet) {
      r.board->quiet = quiet;
      EXPECT_EQ(r.Next(), I) << "quiet " << quiet;
    }
    EXPECT_EQ(r.time->waits, onlySequences ? 0 : 3);
    if (onlySequences) {
      EXPECT_EQ(r.time->now, start) << "no real time passed";
    }
    EXPECT_EQ(r.pacer->lastFrameNs(), start + 3 * I);
    r.board->quiet = app_tuning::kQuietTrusted;
    r.pacer->WaitForFrame();
    EXPECT_EQ(r.pacer->lastFrameNs(), start + (10000 * kMs + I - 1) / I * I)
        << "then the sleep to the first frame at or past what is due, 10 s on";
    EXPECT_EQ(r.time->waits, onlySequences ? 1 : 4);
  }
}

}  // namespace

// An animation the board's rate does not know of (the title's fade) keeps frames at the brisk rate, even
// on a quiet board that would otherwise sleep; turned off, the board sleeps again.
TEST(FramePacer, ABriskRateKeepsFramesComingUntilItIsTurnedOff) {
  Rig r;
  r.board->quiet = 10;
  r.board->due = kNothing;
  r.pacer->SetBriskFrameRate(app_tuning::kInputFrameRate);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Next(), Interval(app_tuning::kInputFrameRate));
  r.pacer->SetBriskFrameRate(0);
  r.time->inputAt = r.pacer->lastFrameNs() + 5000 * kMs;
  EXPECT_EQ(r.Next(), 5000 * kMs) << "asleep until input";
}

namespace {

// A clock that moves only when the loop waits on the input queue, which never has input.
struct StillClock : eng::Clock {
  int64_t ns = 1000 * kMs;
  int64_t NowNs() override { return ns; }
};
struct StillInput : eng::InputWait {
  StillClock* clock = nullptr;
  int waits = 0;
  bool unlimited = false;  // a wait with no limit came: the board has nothing left to wake for
  bool WaitForInput(int timeoutMs) override {
    ++waits;
    if (timeoutMs < 0) {
      unlimited = true;
      clock->ns += 60000 * kMs;
      return true;  // stands for the player's next touch, a minute later
    }
    clock->ns += timeoutMs * kMs;
    return false;
  }
};

// Asks for a frame at its time and notes the first frame that saw it.
struct Alarm : eng::Behaviour {
  double at = 0;
  double seenAt = -1;
  bool stirredThen = false;
  void Update() override {
    if (seenAt >= 0) return;
    if (eng::Time::time() < at) {
      eng::Time::WakeAt(at);
      return;
    }
    seenAt = eng::Time::time();
  }
};

}  // namespace

// The engine and its pacer on a still board: a save debounce (a sequence waiting 0.6 s) and a behaviour
// watching a time of its own (5 s on) each get their frame, each in one wake-up, and then the loop waits
// for input with no limit.
TEST(FramePacer, StillEngineWakesOnlyForWhatIsDue) {
  auto owned = std::make_unique<StillClock>();
  StillClock* clock = owned.get();
  eng::Engine engine(nullptr, std::move(owned));
  StillInput input;
  input.clock = clock;
  auto pacer = FramePacer::ForEngine(engine, input);
  pacer->WaitForFrame();
  engine.Frame();
  const double start = eng::Time::time();
  auto* alarm = engine.scene().Create("Alarm")->AddComponent<Alarm>();
  alarm->at = start + 5;
  double savedAt = -1;
  engine.scheduler().Start([](double* at) -> eng::Sequence {  // as a frame's sequence starts it
    co_await eng::Seconds(0.6);
    *at = eng::Time::time();
  }(&savedAt));
  bool sawAlarm = false;
  for (int frame = 0; frame < 1000 && !input.unlimited; ++frame) {
    pacer->WaitForFrame();
    engine.Frame();
    if (alarm->seenAt >= 0 && !sawAlarm) {
      sawAlarm = true;
      alarm->stirredThen = engine.quietFrames() == 0;
    }
  }
  ASSERT_TRUE(input.unlimited) << "the loop ends up waiting for input";
  const double I = 1.0 / 15 + 0.001;  // a frame, and the wait's rounding up to whole milliseconds
  EXPECT_GE(savedAt, start + 0.6);
  EXPECT_LT(savedAt, start + 0.6 + I) << "the save is written in the first frame at or past its time";
  EXPECT_GE(alarm->seenAt, start + 5);
  EXPECT_LT(alarm->seenAt, start + 5 + I);
  EXPECT_TRUE(alarm->stirredThen) << "the frame of an asked-for time is drawn";
  // The first frames at the resting rate until the quiet is trusted, one wake-up for the save, one for
  // the alarm (their checking frames back to back), then the wait for input.
  EXPECT_LE(input.waits, 8) << "wake-ups over " << clock->ns / 1e9 - start << " s";
}
