// Decides off the main thread whether a board can still be cleared. One worker thread, started by the
// first Submit; a new Submit stops the running search (the solver's cancel flag) and queues its board.
// A finished search leaves its verdict in a mailbox tagged with its ticket; a verdict for any ticket but
// the newest is dropped, so an older move's answer never shows. Nothing here blocks the caller except
// WaitIdle (for scripts and tests) and the destructor (which raises cancel first).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "rules/board_state.h"
#include "rules/solver.h"

class WinnableWatch {
 public:
  // The search run on the worker; it should return soon once `cancel` is raised.
  using SolveFn = std::function<rules::SolveVerdict(const BoardState&, const std::atomic<bool>& cancel)>;

  // An empty `solve` means rules::Solve with no position cap (only a cancel stops it). `onVerdict`, when set,
  // is called on the worker each time a verdict lands in the mailbox (to wake a sleeping frame loop).
  explicit WinnableWatch(SolveFn solve = {}, std::function<void()> onVerdict = {});
  ~WinnableWatch();
  WinnableWatch(const WinnableWatch&) = delete;
  WinnableWatch& operator=(const WinnableWatch&) = delete;

  // Queues a copy of `b`, cancelling the search in progress; returns the ticket of its verdict.
  uint64_t Submit(const BoardState& b);
  // Drops the queued board and stops the running search; no verdict comes for either.
  void Cancel();
  // The verdict for `ticket` once it has arrived (taken out of the mailbox); never waits.
  std::optional<rules::SolveVerdict> Take(uint64_t ticket);
  // Waits at most `timeout` until nothing is queued or running; true when idle.
  bool WaitIdle(std::chrono::milliseconds timeout);

  bool HasThread() const { return worker_.joinable(); }
  // Worker threads started under the current app context (any watch).
  static int ThreadsStarted();

 private:
  void Run();

  SolveFn solve_;
  std::function<void()> onVerdict_;
  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::optional<BoardState> job_;
  uint64_t jobTicket_ = 0;
  uint64_t latest_ = 0;  // the newest ticket; anything older is stale
  bool busy_ = false, quit_ = false;
  std::optional<std::pair<uint64_t, rules::SolveVerdict>> mailbox_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};
