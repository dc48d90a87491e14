// The sequence scheduler: start order, frame-stepped waits, child awaits and deferred frame destruction.
#include "engine/sequence.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace eng {

namespace {
thread_local Scheduler* g_current = nullptr;
}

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
  auto child = sch->Adopt(Release());
  if (child) sch->ResumeChildInline(child);
  return Awaiter{child};
}

bool Sequence::Awaiter::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  SeqState* self = sch->running();
  if (!self || child->done) return false;  // finished at once: continue inline
  self->wait = WaitKind::Child;
  self->child = child;
  self->ownsChild = true;
  child->waiters.push_back(self->weak_from_this());
  return true;
}

bool SequenceHandle::Awaiter::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  SeqState* self = sch->running();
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
  if (s && Scheduler::Current()) Scheduler::Current()->Stop(s);
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = sch->running()) {
    s->wait = WaitKind::NextFrame;
    s->waitFrame = sch->frame();
  }
}

void Seconds::await_suspend(std::coroutine_handle<>) const {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = sch->running()) {
    s->wait = WaitKind::Time;
    s->waitFrame = sch->frame();
    int64_t ns = seconds > 0 ? static_cast<int64_t>(std::llround(seconds * 1e9)) : 0;
    s->wakeNs = sch->nowNs() + ns;
  }
}

void Until::await_suspend(std::coroutine_handle<>) {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = sch->running()) {
    s->wait = WaitKind::Until;
    s->waitFrame = sch->frame();
    s->pred = std::move(pred);
  }
}

void EndOfFrame::await_suspend(std::coroutine_handle<>) const {
  Scheduler* sch = Scheduler::Current();
  if (SeqState* s = sch->running()) {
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

void Scheduler::ResumeChildInline(const std::shared_ptr<SeqState>& child) { Resume(child.get()); }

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

bool Scheduler::Due(SeqState* s, bool endOfFrame) const {
  if (s->done || s->stopped || s->running) return false;
  if (endOfFrame) return s->wait == WaitKind::EndOfFrame && frame_ >= s->waitFrame;
  if (frame_ <= s->waitFrame) return false;
  switch (s->wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Time:
      return nowNs_ >= s->wakeNs;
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
    auto s = states_[i];
    if (Due(s.get(), false)) Resume(s.get());
  }
  --depth_;
  Collect();
}

void Scheduler::TickEndOfFrame() {
  ++depth_;
  for (size_t i = 0; i < states_.size(); ++i) {
    auto s = states_[i];
    if (Due(s.get(), true)) Resume(s.get());
  }
  --depth_;
  Collect();
}

void Scheduler::Collect() {
  if (depth_ != 0) return;
  size_t w = 0;
  std::vector<std::shared_ptr<SeqState>> dead;
  for (size_t i = 0; i < states_.size(); ++i) {
    auto& s = states_[i];
    if (s->done || s->stopped)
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
