// Signals and hooks: how a lower layer tells the parts above it what happened without knowing them.
// A Signal has any number of listeners, called in the order they connected; a Hook has at most one.
#pragma once
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;
  // Returns a ticket for Disconnect.
  int Connect(Slot slot) {
    slots_.push_back({++last_, std::move(slot)});
    return last_;
  }
  void Disconnect(int ticket) {
    std::erase_if(slots_, [ticket](const Entry& e) { return e.ticket == ticket; });
  }
  void DisconnectAll() { slots_.clear(); }
  bool Connected() const { return !slots_.empty(); }
  // Listeners connected while it runs are called from the next emit on.
  void Emit(Args... args) const {
    const size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) slots_[i].slot(args...);
  }

 private:
  struct Entry {
    int ticket;
    Slot slot;
  };
  std::vector<Entry> slots_;
  int last_ = 0;
};

template <class Sig>
class Hook;

// One handler that answers (a part's sequence, a value); without one, a default-made result.
template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  void Set(std::function<R(Args...)> f) { f_ = std::move(f); }
  void Reset() { f_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(f_); }
  R operator()(Args... args) const {
    if (!f_) return R();
    return f_(std::forward<Args>(args)...);
  }

 private:
  std::function<R(Args...)> f_;
};
