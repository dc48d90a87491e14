// Scope guards for what a sequence raises and must lower. A guard held as a local of a sequence is
// released when the sequence ends, and also when it is stopped (Stop() destroys the frame, so its
// locals' destructors run).
//
//   Sequence Move(...) {
//     eng::CountGuard moving(MovingCount);   // +1 now, -1 when the sequence ends or is stopped
//     co_await ...;
//   }
#pragma once
#include <atomic>
#include <functional>
#include <utility>

namespace eng {

// Raises a counter by one on construction and lowers it by one on destruction (or Release()).
// Movable (the moved-from guard lowers nothing), not copyable.
class CountGuard {
 public:
  explicit CountGuard(std::atomic<int>& counter) : atomic_(&counter) { ++*atomic_; }
  explicit CountGuard(int& counter) : plain_(&counter) { ++*plain_; }
  CountGuard(CountGuard&& o) noexcept
      : atomic_(std::exchange(o.atomic_, nullptr)), plain_(std::exchange(o.plain_, nullptr)) {}
  CountGuard& operator=(CountGuard&& o) noexcept {
    if (this != &o) {
      Release();
      atomic_ = std::exchange(o.atomic_, nullptr);
      plain_ = std::exchange(o.plain_, nullptr);
    }
    return *this;
  }
  CountGuard(const CountGuard&) = delete;
  CountGuard& operator=(const CountGuard&) = delete;
  ~CountGuard() { Release(); }

  // Lowers the counter now; later calls and the destructor do nothing.
  void Release() {
    if (atomic_) --*std::exchange(atomic_, nullptr);
    if (plain_) --*std::exchange(plain_, nullptr);
  }
  bool Held() const { return atomic_ || plain_; }

 private:
  std::atomic<int>* atomic_ = nullptr;
  int* plain_ = nullptr;
};

// Runs a callback once on destruction (or Release()), unless Dismiss()ed. Movable, not copyable.
// For counters with more to do than lowering, e.g. one that resets the frame rate when it reaches 0:
//   ++Counter;
//   eng::ScopeExit lower([] { if (--Counter == 0) ResetFrameRate(); });
class ScopeExit {
 public:
  ScopeExit() = default;
  explicit ScopeExit(std::function<void()> f) : f_(std::move(f)) {}
  ScopeExit(ScopeExit&& o) noexcept : f_(std::exchange(o.f_, nullptr)) {}
  ScopeExit& operator=(ScopeExit&& o) noexcept {
    if (this != &o) {
      Release();
      f_ = std::exchange(o.f_, nullptr);
    }
    return *this;
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { Release(); }

  // Runs the callback now; later calls and the destructor do nothing.
  void Release() {
    if (auto f = std::exchange(f_, nullptr)) f();
  }
  // Forgets the callback without running it.
  void Dismiss() { f_ = nullptr; }
  bool Held() const { return static_cast<bool>(f_); }

 private:
  std::function<void()> f_;
};

}  // namespace eng
