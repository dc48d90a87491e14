// The window's frame pacer: before each frame, waits until it is due, reading the engine's state and
// sleeping on the backend's input queue. Owns what it reads through (Board, Waits); tuning in
// app/frame_pacing.h.
#pragma once
#include <cstdint>
#include <memory>

namespace eng {
class Engine;
class InputWait;
}  // namespace eng

class FramePacer {
 public:
  // What the pacer reads of the game before a frame.
  class Board {
   public:
    virtual ~Board() = default;
    virtual int TargetFrameRate() const = 0;
    // Frames in a row in which nothing stirred (Engine::quietFrames).
    virtual int QuietFrames() const = 0;
    // When the first thing waiting for a time is due, in clock time: a sequence (Scheduler::NextTimeDue:
    // kDueAnyFrame when one waits for a frame or a condition) or a behaviour's ask for a frame
    // (Engine::wakeAsked); kNothingDue when nothing waits.
    virtual int64_t NextTimeDue() const = 0;
    // The last frame's only stir was sequences resuming (Engine::onlySequencesResumed).
    virtual bool OnlySequencesResumed() const = 0;
  };
  // The time it waits in.
  class Waits {
   public:
    virtual ~Waits() = default;
    virtual int64_t NowNs() = 0;
    // Sleeps until input is queued or `timeoutMs` has passed (< 0: no limit); true when input came.
    virtual bool WaitForInput(int timeoutMs) = 0;
    virtual void Sleep(int64_t ns) = 0;
  };

  FramePacer(std::unique_ptr<Board> board, std::unique_ptr<Waits> waits);
  // Over the engine's state and clock, sleeping on `input` (both outlive the pacer).
  static std::unique_ptr<FramePacer> ForEngine(eng::Engine& engine, eng::InputWait& input);

  // Returns once the next frame is due. The first call returns at once and starts the cadence.
  void WaitForFrame();
  // A script's wait ends at `ns` (clock time; 0: none): an idle sleep does not run past it.
  void SetDeadline(int64_t ns) { deadlineNs_ = ns; }
  int64_t deadline() const { return deadlineNs_; }
  // Frames are due at least at `fps` (0: the board's own rate alone), for an animation the board's
  // rate does not know of (the title's fade).
  void SetBriskFrameRate(int fps) { briskFps_ = fps; }
  // When the last frame started (clock time), 0 before the first.
  int64_t lastFrameNs() const { return lastFrameNs_; }
  // The last wait was ended by input (or a worker's news) rather than by time.
  bool wokeByInput() const { return wokeByInput_; }

 private:
  std::unique_ptr<Board> board_;
  std::unique_ptr<Waits> waits_;
  int64_t lastFrameNs_ = 0;
  int64_t deadlineNs_ = 0;
  int briskFps_ = 0;
  bool checkingWake_ = false;  // the frames after a timed wake or news run back to back
  bool wokeByInput_ = false;
};
