// Frame-stepped sequences (C++20 coroutines) and their scheduler.
// The Scheduler owns every running sequence frame; SequenceHandle is a weak, copyable view.
// A sequence awaited by value (`co_await Child()`) is a child: it runs at once up to its first
// suspension, lives as long as the parent's await and is stopped with the parent.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Scheduler;
struct SeqState;  // the scheduler's bookkeeping for one sequence; defined in sequence.cpp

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

// A weak, copyable view of a started sequence.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  // True once the sequence has finished or was stopped (or the handle is empty).
  bool IsDone() const;
  // Kills the sequence: its frame is destroyed at its current suspension point, so its locals are
  // destroyed (their destructors run, which releases the guards it holds) and nothing after that
  // suspension runs. A child it awaits by value is stopped with it; one it awaits by handle goes on.
  // Sequences awaiting this one continue in the next sequence phase (at once if they await it only
  // later). Stopping a sequence from inside its own call chain (itself, or a parent awaiting it)
  // marks it stopped; its frame is destroyed once control has left it. Stopping twice is harmless.
  void Stop() const;
  bool Valid() const { return !s_.expired(); }

  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  friend class Scheduler;
  friend struct SeqAccess;
  explicit SequenceHandle(std::shared_ptr<SeqState> s) : s_(std::move(s)) {}
  std::weak_ptr<SeqState> s_;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  static Scheduler* Current();
  void MakeCurrent();

  // Runs the body at once up to its first suspension.
  SequenceHandle Start(Sequence seq);

  // Frame phases, called by the frame loop.
  void BeginFrame(uint64_t frame, int64_t nowNs) {
    frame_ = frame;
    nowNs_ = nowNs;
  }
  void Tick();            // resume due sequences
  void TickEndOfFrame();  // resume EndOfFrame waiters
  // Stops every sequence; their frames are destroyed at once unless called from inside a sequence.
  void StopAll();

  uint64_t frame() const { return frame_; }
  // Counts every resume since the start; the frame loop reads it to tell a quiet frame.
  uint64_t resumes() const { return resumes_; }
  int64_t nowNs() const { return nowNs_; }
  size_t Count() const { return states_.size(); }
  // When every live sequence waits for a time (or for another sequence): the clock time the first of
  // them is due (kNothingDue when none is alive). kDueAnyFrame when one waits for a frame or a condition.
  static constexpr int64_t kNothingDue = INT64_MAX, kDueAnyFrame = -1;
  int64_t NextTimeDue() const;

 private:
  friend struct SeqAccess;  // the awaitables, in sequence.cpp
  std::shared_ptr<SeqState> Adopt(Sequence::Handle h);
  void Stop(const std::shared_ptr<SeqState>& s);
  void Resume(SeqState* s);
  void Finish(SeqState* s);
  void Collect();
  bool Due(SeqState* s, bool endOfFrame) const;
  std::vector<std::shared_ptr<SeqState>> states_;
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

// Resumes once `seconds` have passed, or sooner in a frame in which the predicate holds. Unlike Until it
// keeps no frame coming: a sleeping frame loop wakes for it at its time only, so the predicate is for
// what turns true in a frame that runs anyway (an event handled, input).
struct SecondsOr {
  SecondsOr(double s, std::function<bool()> p) : seconds(s), pred(std::move(p)) {}
  double seconds;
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
  bool await_ready() const noexcept;
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

struct SequenceHandle::Awaiter {
  std::shared_ptr<SeqState> child;
  bool await_ready() const noexcept;
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

// Convenience: starts on the current scheduler. Inside a Behaviour, prefer Behaviour::StartSequence,
// which ties the sequence to the behaviour's lifetime.
SequenceHandle StartSequence(Sequence seq);

// The handle of the sequence whose body is running now (empty outside a sequence), so a sequence
// can hand itself to others or stop itself.
SequenceHandle CurrentSequence();

}  // namespace eng
