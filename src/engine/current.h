// "The current one" for objects the static names of the engine and the game read through (the engine,
// the app's context): of those alive, the one made last. A test that makes its own while another lives
// gets it back when its own goes; an object may also go out of order. Main thread only.
#pragma once

namespace eng {

template <class T>
class Stacked {
 public:
  Stacked(const Stacked&) = delete;
  Stacked& operator=(const Stacked&) = delete;

  // The one made last of those alive, or null.
  static T* Top() { return static_cast<T*>(top_); }

 protected:
  Stacked() : below_(top_) { top_ = this; }
  ~Stacked() {
    if (top_ == this) {
      top_ = below_;
      return;
    }
    for (Stacked* s = top_; s; s = s->below_)
      if (s->below_ == this) {
        s->below_ = below_;
        return;
      }
  }

 private:
  Stacked* below_;
  static inline Stacked* top_ = nullptr;
};

}  // namespace eng
