// The window's frame pacing.
#include "app/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/frame_pacing.h"
#include "engine/engine.h"
#include "platform/window.h"

FramePacer::FramePacer(std::unique_ptr<Board> board, std::unique_ptr<Waits> waits)
    : board_(std::move(board)), waits_(std::move(waits)) {}

namespace {

class EngineBoard : public FramePacer::Board {
 public:
  explicit EngineBoard(eng::Engine& e) : e_(e) {}
  int TargetFrameRate() const override { return eng::Application::targetFrameRate(); }
  int QuietFrames() const override { return e_.quietFrames(); }
  int64_t NextTimeDue() const override { return e_.scheduler().NextTimeDue(); }
  bool OnlySequencesResumed() const override { return e_.onlySequencesResumed(); }

 private:
  eng::Engine& e_;
};

class RealWaits : public FramePacer::Waits {
 public:
  RealWaits(eng::Clock& clock, eng::InputWait& input) : clock_(clock), input_(input) {}
  int64_t NowNs() override { return clock_.NowNs(); }
  bool WaitForInput(int timeoutMs) override { return input_.WaitForInput(timeoutMs); }
  void Sleep(int64_t ns) override { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }

 private:
  eng::Clock& clock_;
  eng::InputWait& input_;
};

}  // namespace

std::unique_ptr<FramePacer> FramePacer::ForEngine(eng::Engine& engine, eng::InputWait& input) {
  return std::make_unique<FramePacer>(std::make_unique<EngineBoard>(engine),
                                      std::make_unique<RealWaits>(engine.clock(), input));
}

// A frame is due one frame time (1 / targetFrameRate) after the last one started; input may start it
// sooner, but not sooner than a moving frame time (events the backend ignores do not wake the wait at
// all). A board at rest with no sequence alive needs nothing until input or the engine's next
// one-second look: the pacer sleeps until then and lets the quiet frames up to the look run back to
// back, in one wake-up. Sequences that wait for a time shorten that sleep to the frame they are due in;
// one that waits for a frame or a condition keeps the resting frame rate.
void FramePacer::WaitForFrame() {
  using namespace app_tuning;
  if (lastFrameNs_ == 0) {
    lastFrameNs_ = std::max<int64_t>(1, waits_->NowNs());
    return;
  }
  if (burst_ > 0) {
    --burst_;
    if (board_->QuietFrames() >= kQuietTrusted) return;
    burst_ = 0;
  }
  const int fps = std::max({1, board_->TargetFrameRate(), briskFps_});
  const int64_t interval = 1000000000LL / fps;
  const int quiet = board_->QuietFrames();
  // Sequences that only wait for a time let the loop sleep up to the first of them.
  const int64_t timeDue = board_->NextTimeDue();
  constexpr int64_t kDueAnyFrame = eng::Scheduler::kDueAnyFrame;
  // A sequence woke for its time and went back to waiting for one (the ads' ten-second look at the
  // network): the frames that let behaviours react before the quiet is trusted run back to back, in
  // the same wake-up, each standing for a frame time.
  if (quiet == 0) checkingWake_ = board_->OnlySequencesResumed();
  if (checkingWake_ && quiet < kQuietTrusted && fps <= kIdleMaxFrameRate && timeDue != kDueAnyFrame &&
      timeDue > lastFrameNs_ + interval) {
    lastFrameNs_ += interval;
    return;
  }
  const bool idle = fps <= kIdleMaxFrameRate && quiet >= kQuietTrusted && timeDue != kDueAnyFrame;
  int framesToLook = 1;
  if (idle) {
    framesToLook = kLookEvery - quiet % kLookEvery;
    if (timeDue < lastFrameNs_ + interval * framesToLook)  // the first frame at or past it
      framesToLook = static_cast<int>(
          std::clamp<int64_t>((timeDue - lastFrameNs_ + interval - 1) / interval, 1, framesToLook));
  }
  int64_t due = lastFrameNs_ + interval * framesToLook;
  if (deadlineNs_ > 0 && due > deadlineNs_) {
    due = std::max<int64_t>(lastFrameNs_ + interval, deadlineNs_);
    framesToLook = 1;
  }
  const int64_t earliest = std::min<int64_t>(due, lastFrameNs_ + 1000000000LL / kInputFrameRate);
  bool input = false;
  for (;;) {
    int64_t now = waits_->NowNs();
    if (now >= due) break;
    if (input) {
      if (now >= earliest) break;
      waits_->Sleep(earliest - now);
      continue;
    }
    input = waits_->WaitForInput(static_cast<int>((due - now + 999999) / 1000000));
  }
  if (idle && !input) burst_ = framesToLook - 1;
  // Keep the cadence of frames on time; a late or early one starts a new one.
  int64_t now = waits_->NowNs();
  lastFrameNs_ = (!input && now - due < interval) ? due : now;
}
