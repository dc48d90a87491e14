// The sequence scheduler: start order, frame-stepped waits, child awaits and deferred frame destruction.
#include "engine/sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace eng {

namespace {
thread_local Scheduler* g_current = nullptr;
}

enum class WaitKind { None, NextFrame, Time, Until, EndOfFrame, Child };

struct SeqState : std::enable_shared_from_this<SeqState> {
  Sequence::Handle handle;
  uint64_t order = 0;
  bool done = false;
  bool stopped = false;
  bool running = false;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;           // eligible only in frames after this one
  int64_t wakeNs = 0;               // for Time
  std::function<bool()> pred;       // for Until, and SecondsOr's beside its time
  std::shared_ptr<SeqState> child;  // for Child
  bool ownsChild = false;
  std::vector<std::weak_ptr<SeqState>> waiters;
};

// The awaitables' way into the scheduler.
struct SeqAccess {
  static SeqState* Running(Scheduler* sch) { return sch ? sch->running_ : nullptr; }
  static std::shared_ptr<SeqState> Adopt(Scheduler* sch, Sequence::Handle h) { return sch->Adopt(h); }
  static void Resume(Scheduler* sch, SeqState* s) { sch->Resume(s); }
  static void Stop(Scheduler* sch, const std::shared_ptr<SeqState>& s) {
    if (sch) sch->Stop(s);
  }
  static SequenceHandle Handle(std::shared_ptr<SeqState> s) { return SequenceHandle(std::move(s)); }
};

Sequence Sequence::promise_type::get_return_object() { return Sequence(Handle::from_promise(*this)); }

void Sequence::promise_type::unhandled_exception() {
#ifndef NDEBUG
  std::terminate();
#else
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sequence ended by exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "sequence ended by exception\n");
  }
#endif
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

Sequence::Awaiter Sequence::operator co_await() && {
  Scheduler* sch = Scheduler::Current();
  auto child = SeqAccess::Adopt(sch, Release());
  if (child) SeqAccess::Resume(sch, child.get());
  return Awaiter{child};
}

// A child stopped in its first run is awaited like a stopped handle: the parent goes on at once.
bool Sequence::Awaiter::await_ready() const noexcept { return !child || child->done || child->stopped; }

bool Sequence::Awaiter::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  SeqState* self = SeqAccess::Running(sch);
  if (!self || child->done || child->stopped) return false;  // finished at once: continue inline
  if (self->stopped) {
    // Stopped while the child ran its first part (the child stopped it): the child goes with it.
    SeqAccess::Stop(sch, child);
    return true;
  }
  self->wait = WaitKind::Child;
  self->child = child;
  self->ownsChild = true;
  child->waiters.push_back(self->weak_from_this());
  return true;
}

bool SequenceHandle::Awaiter::await_ready() const noexcept { return !child || child->done || child->stopped; }

bool SequenceHandle::Awaiter::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  SeqState* self = SeqAccess::Running(sch);
  if (!self || child->done || child->stopped) return false;
  self->wait = WaitKind::Child;
  self->child = child;
  self->ownsChild = false;
  child->waiters.push_back(self->weak_from_this());
  return true;
}

SequenceHandle::Awaiter SequenceHandle::operator co_await() const { return Awaiter{s_.lock()}; }

bool SequenceHandle::IsDone() const {
  auto s = s_.lock();
  return !s || s->done || s->stopped;
}

void SequenceHandle::Stop() const {
  auto s = s_.lock();
  if (s) SeqAccess::Stop(Scheduler::Current(), s);
}

SequenceHandle CurrentSequence() {
  SeqState* s = SeqAccess::Running(Scheduler::Current());
  return s ? SeqAccess::Handle(s->shared_from_this()) : SequenceHandle{};
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = SeqAccess::Running(sch)) {
    s->wait = WaitKind::NextFrame;
    s->waitFrame = sch->frame();
  }
}

namespace {
// The running sequence waits until `seconds` from now; null when none runs.
SeqState* WaitSeconds(double seconds) {
  Scheduler* sch = Scheduler::Current();
  SeqState* s = SeqAccess::Running(sch);
  if (!s) return nullptr;
  s->wait = WaitKind::Time;
  s->waitFrame = sch->frame();
  int64_t ns = seconds > 0 ? static_cast<int64_t>(std::llround(seconds * 1e9)) : 0;
  s->wakeNs = sch->nowNs() + ns;
  return s;
}
}  // namespace

void Seconds::await_suspend(std::coroutine_handle<>) const { WaitSeconds(seconds); }

void Until::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = SeqAccess::Running(sch)) {
    s->wait = WaitKind::Until;
    s->waitFrame = sch->frame();
    s->pred = std::move(pred);
  }
}

void SecondsOr::await_suspend(std::coroutine_handle<>) {
  if (SeqState* s = WaitSeconds(seconds)) s->pred = std::move(pred);
}

void EndOfFrame::await_suspend(std::coroutine_handle<>) const {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = SeqAccess::Running(sch)) {
    s->wait = WaitKind::EndOfFrame;
    s->waitFrame = sch->frame();  // this frame's end counts
  }
}

SequenceHandle StartSequence(Sequence seq) { return Scheduler::Current()->Start(std::move(seq)); }

// ---- Scheduler ----

Scheduler::Scheduler() {
  if (!g_current) g_current = this;
}

Scheduler::~Scheduler() {
  StopAll();
  if (g_current == this) g_current = nullptr;
}

Scheduler* Scheduler::Current() { return g_current; }
void Scheduler::MakeCurrent() { g_current = this; }

std::shared_ptr<SeqState> Scheduler::Adopt(Sequence::Handle h) {
  if (!h) return nullptr;
  auto s = std::make_shared<SeqState>();
  s->handle = h;
  s->order = nextOrder_++;
  h.promise().state = s;
  states_.push_back(s);
  return s;
}

SequenceHandle Scheduler::Start(Sequence seq) {
  auto s = Adopt(seq.Release());
  if (!s) return {};
  Resume(s.get());
  return SequenceHandle(s);
}

void Scheduler::Resume(SeqState* s) {
  if (s->done || s->stopped || s->running) return;
  ++resumes_;
  SeqState* prev = running_;
  running_ = s;
  s->running = true;
  s->wait = WaitKind::None;
  s->pred = nullptr;
  s->child.reset();
  ++depth_;
  auto keep = s->shared_from_this();
  s->handle.resume();
  --depth_;
  s->running = false;
  running_ = prev;
  if (s->handle.done()) Finish(s);
  if (depth_ == 0) Collect();
}

void Scheduler::Finish(SeqState* s) {
  s->done = true;
  auto waiters = std::move(s->waiters);
  for (auto& w : waiters) {
    auto p = w.lock();
    if (p && p->wait == WaitKind::Child && p->child.get() == s) Resume(p.get());
  }
}

void Scheduler::Stop(const std::shared_ptr<SeqState>& ref) {
  // A copy: `ref` may be a waiter's `child`, which the loop below resets.
  std::shared_ptr<SeqState> s = ref;
  if (!s || s->done || s->stopped) return;
  s->stopped = true;
  if (s->ownsChild && s->child) Stop(std::shared_ptr<SeqState>(s->child));
  // Anyone awaiting a stopped sequence goes on in the next sequence phase.
  for (auto& w : s->waiters) {
    if (auto p = w.lock(); p && p->wait == WaitKind::Child && p->child == s) {
      p->wait = WaitKind::NextFrame;
      p->waitFrame = frame_ > 0 ? frame_ - 1 : 0;
      p->child.reset();
    }
  }
  s->waiters.clear();
  if (depth_ == 0) Collect();
}

int64_t Scheduler::NextTimeDue() const {
  int64_t first = kNothingDue;
  for (const auto& s : states_) {
    if (s->done || s->stopped) continue;
    if (s->wait == WaitKind::Time)
      first = std::min(first, s->wakeNs);
    else if (s->wait != WaitKind::Child)  // a child decides by its own wait, and is in the list too
      return kDueAnyFrame;
  }
  return first;
}

bool Scheduler::Due(SeqState* s, bool endOfFrame) const {
  if (s->done || s->stopped || s->running) return false;
  if (endOfFrame) return s->wait == WaitKind::EndOfFrame && frame_ >= s->waitFrame;
  if (frame_ <= s->waitFrame) return false;
  switch (s->wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Time:
      return nowNs_ >= s->wakeNs || (s->pred && s->pred());
    case WaitKind::Until:
      return s->pred && s->pred();
    default:
      return false;
  }
}

void Scheduler::Tick() {
  // Index loop: sequences started during the tick are appended and are not due before the next frame.
  // Collecting is held off until the loop ends, so removing finished ones never shifts the index.
  ++depth_;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (!Due(states_[i].get(), false)) continue;
    auto s = states_[i];  // held through its step
    Resume(s.get());
  }
  --depth_;
  Collect();
}

void Scheduler::TickEndOfFrame() {
  ++depth_;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (!Due(states_[i].get(), true)) continue;
    auto s = states_[i];
    Resume(s.get());
  }
  --depth_;
  Collect();
}

void Scheduler::Collect() {
  if (depth_ != 0) return;
  auto gone = [](const std::shared_ptr<SeqState>& s) { return s->done || s->stopped; };
  auto first = std::find_if(states_.begin(), states_.end(), gone);
  if (first == states_.end()) return;
  size_t w = static_cast<size_t>(first - states_.begin());
  std::vector<std::shared_ptr<SeqState>> dead;
  for (size_t i = w; i < states_.size(); ++i) {
    auto& s = states_[i];
    if (gone(s))
      dead.push_back(std::move(s));
    else
      states_[w++] = std::move(s);
  }
  states_.resize(w);
  ++depth_;  // frames destroyed here may own Sequences whose destructors must not re-enter Collect
  for (auto& s : dead) {
    if (s->handle) {
      auto h = s->handle;
      s->handle = nullptr;
      h.destroy();
    }
  }
  --depth_;
}

void Scheduler::StopAll() {
  for (auto& s : states_) s->stopped = true;
  Collect();
}

}  // namespace eng
