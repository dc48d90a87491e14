// The window's frame pacing.
#include "app/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <climits>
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
  int64_t NextTimeDue() const override {
    const int64_t sequences = e_.scheduler().NextTimeDue();
    return sequences == eng::Scheduler::kDueAnyFrame ? sequences : std::min(sequences, e_.wakeAsked());
  }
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
// all). A board at rest sleeps until input (a worker's news among it), the first time something is due
// (a sequence waiting for its time, a behaviour's ask for a frame: `Board::NextTimeDue`) or a script's
// deadline, and sleeps for as long as it takes when nothing is due. A sequence that waits for a frame or
// a condition keeps the resting frame rate.
void FramePacer::WaitForFrame() {
  using namespace app_tuning;
  wokeByInput_ = false;
  if (lastFrameNs_ == 0) {
    lastFrameNs_ = std::max<int64_t>(1, waits_->NowNs());
    return;
  }
  const int fps = std::max({1, board_->TargetFrameRate(), briskFps_});
  const int64_t interval = 1000000000LL / fps;
  const int quiet = board_->QuietFrames();
  const int64_t timeDue = board_->NextTimeDue();
  constexpr int64_t kDueAnyFrame = eng::Scheduler::kDueAnyFrame, kNothingDue = eng::Scheduler::kNothingDue;
  // Something woke for its time, or the loop for news, and nothing else stirred (the ads' look at the
  // network): the frames that let behaviours react before the quiet is trusted run back to back, in the
  // same wake-up, each standing for a frame time.
  if (quiet == 0) checkingWake_ = board_->OnlySequencesResumed();
  if (checkingWake_ && quiet < kQuietTrusted && fps <= kIdleMaxFrameRate && timeDue != kDueAnyFrame &&
      timeDue > lastFrameNs_ + interval) {
    lastFrameNs_ += interval;
    return;
  }
  const bool idle = fps <= kIdleMaxFrameRate && quiet >= kQuietTrusted && timeDue != kDueAnyFrame;
  int64_t due = lastFrameNs_ + interval;
  if (idle && timeDue == kNothingDue)
    due = kNothingDue;
  else if (idle && timeDue > due)  // the first frame at or past it
    due = lastFrameNs_ + (timeDue - lastFrameNs_ + interval - 1) / interval * interval;
  if (deadlineNs_ > 0 && due > deadlineNs_) due = std::max<int64_t>(lastFrameNs_ + interval, deadlineNs_);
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
    const int timeoutMs = due == kNothingDue
                              ? -1
                              : static_cast<int>(std::min<int64_t>((due - now + 999999) / 1000000, INT_MAX));
    input = waits_->WaitForInput(timeoutMs);
  }
  wokeByInput_ = input;
  // Keep the cadence of frames on time; a late or early one starts a new one.
  int64_t now = waits_->NowNs();
  lastFrameNs_ = (!input && now - due < interval) ? due : now;
}
