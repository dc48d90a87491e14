// Frame-stepped sequences (C++20 coroutines) and their scheduler.
// The Scheduler owns every running sequence frame; SequenceHandle is a weak, copyable view.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Scheduler;
struct SeqState;

// The coroutine type. A Sequence does nothing until it is started with StartSequence or awaited.
class Sequence {
 public:
  struct promise_type {
    std::shared_ptr<SeqState> state;
    Sequence get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  bool Valid() const { return static_cast<bool>(h_); }

  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle h_;
};

enum class WaitKind { None, NextFrame, Time, Until, EndOfFrame, Child };

struct SeqState : std::enable_shared_from_this<SeqState> {
  Sequence::Handle handle;
  uint64_t order = 0;
  bool done = false;
  bool stopped = false;
  bool running = false;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;    // eligible only in frames after this one
  int64_t wakeNs = 0;        // for Time
  std::function<bool()> pred;  // for Until
  std::shared_ptr<SeqState> child;  // for Child
  bool ownsChild = false;
  std::vector<std::weak_ptr<SeqState>> waiters;
};

class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SeqState> s) : s_(std::move(s)) {}
  bool IsDone() const;
  void Stop() const;
  bool Valid() const { return !s_.expired(); }
  std::shared_ptr<SeqState> lock() const { return s_.lock(); }

  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  std::weak_ptr<SeqState> s_;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  static Scheduler* Current();
  void MakeCurrent();

  // Runs the body at once up to its first suspension.
  SequenceHandle Start(Sequence seq);
  void Stop(const std::shared_ptr<SeqState>& s);

  // Frame phases, called by the frame loop.
  void BeginFrame(uint64_t frame, int64_t nowNs) {
    frame_ = frame;
    nowNs_ = nowNs;
  }
  void Tick();          // resume due sequences
  void TickEndOfFrame();  // resume EndOfFrame waiters
  void StopAll();

  uint64_t frame() const { return frame_; }
  // Counts every resume since the start; the frame loop reads it to tell a quiet frame.
  uint64_t resumes() const { return resumes_; }
  int64_t nowNs() const { return nowNs_; }
  size_t Count() const { return states_.size(); }

  // Used by awaitables.
  SeqState* running() const { return running_; }
  void ResumeChildInline(const std::shared_ptr<SeqState>& child);
  std::shared_ptr<SeqState> Adopt(Sequence::Handle h);

 private:
  void Resume(SeqState* s);
  void Finish(SeqState* s);
  void Collect();
  bool Due(SeqState* s, bool endOfFrame) const;
  std::vector<std::shared_ptr<SeqState>> states_;
  std::vector<std::shared_ptr<SeqState>> graveyard_;
  uint64_t frame_ = 0;
  int64_t nowNs_ = 0;
  uint64_t nextOrder_ = 0;
  uint64_t resumes_ = 0;
  SeqState* running_ = nullptr;
  int depth_ = 0;
};

// ---- awaitables ----

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
  void await_suspend(std::coroutine_handle<>) const;
};

// Resumes in the first later frame whose scene time has reached the start time plus `seconds`.
struct Seconds : WaitBase {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(std::coroutine_handle<>) const;
};

// Continues at once when the predicate holds, else checks once per frame.
struct Until {
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

struct EndOfFrame : WaitBase {
  void await_suspend(std::coroutine_handle<>) const;
};

struct Sequence::Awaiter {
  std::shared_ptr<SeqState> child;
  bool await_ready() const noexcept { return !child || child->done; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

struct SequenceHandle::Awaiter {
  std::shared_ptr<SeqState> child;
  bool await_ready() const noexcept { return !child || child->done || child->stopped; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

// Convenience: starts on the current scheduler.
SequenceHandle StartSequence(Sequence seq);

}  // namespace eng
