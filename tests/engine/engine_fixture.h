// Shared helpers for the engine tests: a headless engine on a manual clock, and a behaviour whose
// callbacks are set by the test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  eng::Scene& scene() { return engine.scene(); }
  // Objects left over are destroyed here, while the test's fixture members still exist.
  void TearDown() override {
    while (!scene().objects().empty()) scene().DestroyImmediate(scene().objects().back());
  }

  // The engine runs at 60 fps unless a test says otherwise.
  EngineFixture() { engine.frameTime.targetFrameRate = 60; }
  eng::Engine engine{nullptr, std::make_unique<eng::ManualClock>(), 1080, 1920};
};

// A behaviour driven by the test's callbacks.
class Hook : public eng::Behaviour {
 public:
  std::function<void()> onAwake, onStart, onUpdate, onDestroy;
  std::function<void(bool)> onFocus;
  void Awake() override {
    if (onAwake) onAwake();
  }
  void Start() override {
    if (onStart) onStart();
  }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
  void OnApplicationFocus(bool f) override {
    if (onFocus) onFocus(f);
  }
};

inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

}  // namespace enginetest
