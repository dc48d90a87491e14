// The winnable watch's worker and mailbox.
#include "game/winnable_watch.h"

#include <limits>

#include "services/app_context.h"

int WinnableWatch::ThreadsStarted() { return AppContext::Current().game.winnableThreadsStarted; }

WinnableWatch::WinnableWatch(SolveFn solve, std::function<void()> onVerdict)
    : solve_(std::move(solve)), onVerdict_(std::move(onVerdict)) {
  if (!solve_)
    solve_ = [](const BoardState& b, const std::atomic<bool>& cancel) {
      rules::SolveLimits limits;
      limits.maxNodes = std::numeric_limits<uint64_t>::max();  // decided, unless a newer board cancels it
      limits.cancel = &cancel;
      return rules::Solve(b, limits).verdict;
    };
}

WinnableWatch::~WinnableWatch() {
  {
    std::lock_guard lk(m_);
    quit_ = true;
    job_.reset();
    cancel_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

uint64_t WinnableWatch::Submit(const BoardState& b) {
  BoardState copy = b;  // copied outside the lock: the worker never waits on the main thread's work
  uint64_t ticket;
  {
    std::lock_guard lk(m_);
    ticket = ++latest_;
    job_ = std::move(copy);
    jobTicket_ = ticket;
    mailbox_.reset();
    cancel_ = true;  // the running search, if any; the worker lowers it before the next one
    if (!worker_.joinable()) {
      worker_ = std::thread([this] { Run(); });
      ++AppContext::Current().game.winnableThreadsStarted;
    }
  }
  wake_.notify_one();
  return ticket;
}

void WinnableWatch::Cancel() {
  std::lock_guard lk(m_);
  ++latest_;
  job_.reset();
  mailbox_.reset();
  cancel_ = true;
  if (!busy_) idle_.notify_all();
}

std::optional<rules::SolveVerdict> WinnableWatch::Take(uint64_t ticket) {
  std::lock_guard lk(m_);
  if (!mailbox_) return std::nullopt;
  auto [t, verdict] = *mailbox_;
  if (t != ticket) {
    if (t < ticket) mailbox_.reset();  // an older search's answer: never shown
    return std::nullopt;
  }
  mailbox_.reset();
  return verdict;
}

bool WinnableWatch::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lk(m_);
  return idle_.wait_for(lk, timeout, [&] { return !busy_ && !job_; });
}

void WinnableWatch::Run() {
  std::unique_lock lk(m_);
  for (;;) {
    wake_.wait(lk, [&] { return quit_ || job_.has_value(); });
    if (quit_) break;
    BoardState board = std::move(*job_);
    job_.reset();
    const uint64_t ticket = jobTicket_;
    cancel_ = false;
    busy_ = true;
    lk.unlock();
    const rules::SolveVerdict verdict = solve_(board, cancel_);
    lk.lock();
    busy_ = false;
    const bool fresh = ticket == latest_ && !cancel_;
    if (fresh) mailbox_ = std::pair{ticket, verdict};
    if (!job_) idle_.notify_all();
    if (fresh && onVerdict_) {
      lk.unlock();
      onVerdict_();
      lk.lock();
    }
  }
}
