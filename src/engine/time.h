// Clocks and the frame time the game reads. Time counts integer nanoseconds so frame-stepped waits
// never drift; seconds are derived from it.
#pragma once
#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Nanoseconds since the clock started.
  virtual int64_t NowNs() = 0;
  // Called once per frame by the loop before it reads NowNs (the manual clock steps here).
  virtual void Advance(int /*targetFps*/) {}
  virtual bool IsManual() const { return false; }
};

class SystemClock : public Clock {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  int64_t NowNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Steps by exactly 1/fps per frame, carrying the remainder, so 30 frames at 60 fps are exactly 0.5 s.
class ManualClock : public Clock {
 public:
  int64_t NowNs() override { return ns_; }
  void Advance(int fps) override {
    if (fps <= 0) fps = 60;
    int64_t total = 1000000000LL + rem_;
    ns_ += total / fps;
    rem_ = total % fps;
  }
  void AdvanceNs(int64_t ns) { ns_ += ns; }
  bool IsManual() const override { return true; }

 private:
  int64_t ns_ = 0;
  int64_t rem_ = 0;
};

// What the engine's frame time holds: each engine keeps its own (Engine::frameTime).
struct FrameTime {
  double time = 0;          // scene time in seconds
  float deltaTime = 0;      // clamped to 0.1 s
  float realDeltaTime = 0;  // the same, not clamped
  double realtimeSinceStartup = 0;
  uint64_t frameCount = 0;
  // The engine's default until the game sets it: the board's resting rate, so a restored board that
  // never moves does not spin at a high rate.
  int targetFrameRate = 15;
};

// The current engine's frame time (Engine::Current()); with no engine, all zero.
struct Time {
  static double time();
  static float deltaTime();
  static float realDeltaTime();
  static double realtimeSinceStartup();
  static uint64_t frameCount();
  // Asks the current engine for a frame at scene time `time` (Engine::WakeAt); with no engine, nothing.
  static void WakeAt(double time);
};

struct Application {
  // The current engine's; with no engine, a throwaway that reads 15.
  static int& targetFrameRate();
};

}  // namespace eng
