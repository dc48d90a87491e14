// A board scene on an engine without a window, stepped by a fixed clock; plus a dialog that records
// what it was asked to show.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "scenes/board_scene.h"
#include "services/analytics.h"
#include "services/dialog.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

// Steps a fixed number of nanoseconds per frame whatever frame rate the game asks for.
class StepClock : public eng::Clock {
 public:
  explicit StepClock(int64_t stepNs) : step(stepNs) {}
  int64_t NowNs() override { return ns; }
  void Advance(int) override { ns += step; }
  bool IsManual() const override { return true; }
  int64_t ns = 0, step;
};

class RecordingDialog : public NativeDialog {
 public:
  void SetLabels(const std::string& y, const std::string& n, const std::string& c) override { labels = {y, n, c}; }
  void ShowDialog(const std::string& m, std::function<void(bool)> cb) override {
    shown.push_back(m);
    answer = std::move(cb);
  }
  bool IsOpen() const override { return static_cast<bool>(answer); }
  void Answer(bool yes) {
    auto cb = std::move(answer);
    answer = nullptr;
    if (cb) cb(yes);
  }
  std::vector<std::string> labels, shown;
  std::function<void(bool)> answer;
};

inline void ResetGameStatics() {
  PyramidManager::MovingCount = 0;
  PyramidManager::fontSizeBackups.clear();
  MySceneManager::ObjectMovingCount = 0;
  UIController::SceneDiv = Define::UIScene::None;
  UIController::ActionDiv = Define::GUIAction::None;
  eng::Application::targetFrameRate = 60;
  Card::IsCommonDragging = false;
  Analytics::Clear();
}

class BoardFixture : public ::testing::Test {
 protected:
  // stepNs: frame length; the default is one frame at 45 fps rounded to the nanosecond.
  void Build(int w = 1080, int h = 1920, int64_t stepNs = 22222222) {
    ResetGameStatics();
    auto clock = std::make_unique<StepClock>(stepNs);
    clock_ = clock.get();
    engine = std::make_unique<eng::Engine>(nullptr, std::move(clock), w, h);
    pm = scenes::BuildBoardScene(*engine);
    NativeDialog::SetInstance(&dialog);
    menu = engine->scene().Find("MenuManager")->GetComponent<MenuManager>();
  }
  void LoadSettings(Define::LayoutType layout = Define::LayoutType::Normal) {
    auto s = std::make_shared<SettingState>();
    s->LayoutType = layout;
    menu->OnMemorySettingState = s;
  }
  // Settings loaded, go-ahead given, frames run until the deal has settled.
  void StartAndDeal(Define::LayoutType layout = Define::LayoutType::Normal) {
    LoadSettings(layout);
    pm->IsCanStart = true;
    UIController::SetSceneDiv(Define::UIScene::Board);
    RunUntil([&] { return pm->DeckCards.size() == 24 && PyramidManager::MovingCount == 0 &&
                          MySceneManager::ObjectMovingCount == 0; });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // Runs frames until `pred` holds (at most `limit` frames); fails the test otherwise.
  void RunUntil(const std::function<bool()>& pred, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return;
      engine->Frame();
    }
    FAIL() << "condition not reached in " << limit << " frames";
  }
  double Now() const { return eng::Time::time; }
  void TearDown() override {
    NativeDialog::SetInstance(nullptr);
    engine.reset();
    ResetGameStatics();
  }

  std::unique_ptr<eng::Engine> engine;
  PyramidManager* pm = nullptr;
  MenuManager* menu = nullptr;
  RecordingDialog dialog;
  StepClock* clock_ = nullptr;
};
