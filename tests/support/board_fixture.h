// A board scene on an engine without a window, stepped by a fixed clock; plus a dialog that records
// what it was asked to show.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "persistence/save_manager.h"
#include "rules/board_rules.h"
#include "scenes/board_scene.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/app_context.h"
#include "services/dialog.h"
#include "services/local/local_game_service.h"
#include "services/social_wrap.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

// A board set up by hand: the tests' one way to write the manager's rule state without the rules.
struct BoardRig {
  static BoardState& Of(PyramidManager& pm) { return pm.board_; }
};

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
  void SetLabels(const std::string& y, const std::string& n, const std::string& c) override {
    labels = {y, n, c};
  }
  void ShowDialog(const std::string& m, std::function<void(bool)> cb) override {
    shown.push_back(m);
    answer = std::move(cb);
  }
  bool IsOpen() const override { return static_cast<bool>(answer); }
  void Dismiss() override { Answer(false); }
  void Answer(bool yes) {
    auto cb = std::move(answer);
    answer = nullptr;
    if (cb) cb(yes);
  }
  std::vector<std::string> labels, shown;
  std::function<void(bool)> answer;
};

class BoardFixture : public ::testing::Test {
 protected:
  // stepNs: frame length; the default is one frame at 45 fps rounded to the nanosecond.
  void Build(int w = 1080, int h = 1920, int64_t stepNs = 22222222) {
    // A fresh app context: nothing a previous board (or test) left behind reaches this one.
    context_ = std::make_unique<AppContext>();
    if (dataDir_.empty()) {
      char tmpl[] = "/tmp/kelbrin_test_XXXXXX";
      if (char* d = mkdtemp(tmpl)) dataDir_ = d;
    }
    SaveManager::SetFilePath(dataDir_);
    auto clock = std::make_unique<StepClock>(stepNs);
    clock_ = clock.get();
    engine = std::make_unique<eng::Engine>(platform, std::move(clock), w, h);
    engine->frameTime.targetFrameRate = 60;
    // A game service of its own, signed in: the reports a test makes are really sent.
    if (!service_) service_ = std::make_unique<LocalGameService>(":memory:");
    SocialWrap::Init(service_.get());
    SocialWrap::Login();
    service_->Pump();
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
    RunUntil([&] {
      return pm->Board().DeckCards.size() == 24 && PyramidManager::MovingCount() == 0 &&
             MySceneManager::ObjectMovingCount() == 0;
    });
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
  double Now() const { return eng::Time::time(); }
  // Runs frames for `s` seconds of scene time.
  void Wait(double s) {
    double end = Now() + s;
    while (Now() < end - 1e-9) Frames(1);
  }
  // The game in progress as the next start reads it from disk.
  std::shared_ptr<SaveData> OnDisk() {
    std::shared_ptr<SaveData> r;
    SaveManager::Load(r, Define::SaveDiv::State);
    return r;
  }

  // Replaces the dealt board with `order` (52 identifiers: 28 pyramid cards from the apex, then the stock
  // from its top) and lays the cards out as a settled deal would.
  void ArrangeBoard(const std::vector<std::string>& order) {
    ASSERT_EQ(order.size(), 52u);
    pm->CancelSelected();
    pm->CancelHint();
    std::vector<std::pair<int, std::string>> dealt;
    for (size_t k = 0; k < order.size(); ++k) dealt.emplace_back(static_cast<int>(k), order[k]);
    rules::Deal(BoardRig::Of(*pm), dealt);
    size_t i = 0;
    for (int y = 1; y <= 7; ++y)
      for (int x = 1; x <= y; ++x, ++i) {
        Card* c = pm->Cards.at(order[i]);
        c->gameObject->transform.SetPosition(pm->Location(LayoutKey(y, x), static_cast<float>(i) * -0.01f));
        c->gameObject->transform.SetRotation(eng::Quat::Identity());
        pm->SwitchCardBack(c->gameObject, false);
        pm->SetCardSortingOrder(c->gameObject, y * 100 + x * 10, false, false);
      }
    for (int j = 1; i < order.size(); ++i, ++j) {
      Card* c = pm->Cards.at(order[i]);
      c->gameObject->transform.SetPosition(pm->Location("DECK", j * 0.001f));
      c->gameObject->transform.SetRotation(eng::Quat::Euler(0, j == 1 ? 0 : 180, 0));
      pm->SwitchCardBack(c->gameObject, j != 1);
      pm->SetCardSortingOrder(c->gameObject, j * -10, false, false);
    }
    BoardRig::Of(*pm).Historys.clear();
    // Saved as a new deal is.
    pm->SaveNewData();
    pm->SaveAllGameState();
    pm->WriteStateFile();
    Frames(1);
  }
  // A full order from a pyramid (28) and the top of the stock; the rest of the stock follows in
  // identifier order.
  static std::vector<std::string> Order(std::vector<std::string> pyramid,
                                        std::vector<std::string> stockTop = {}) {
    std::vector<std::string> all = pyramid;
    all.insert(all.end(), stockTop.begin(), stockTop.end());
    for (int n = 1; n <= 13; ++n)
      for (const char* m : {"s", "h", "c", "d"}) {
        std::string id = std::string(m) + "_" + std::to_string(n);
        if (std::find(all.begin(), all.end(), id) == all.end()) all.push_back(id);
      }
    return all;
  }
  // Screen point (bottom-left origin) on the uncovered top part of a card.
  eng::Vec2 CardPoint(const std::string& id) {
    eng::Vec3 w = pm->Cards.at(id)->gameObject->transform.position();
    w.y += pm->CardSize.y * 0.3f;
    return engine->mainCamera->WorldToScreenPoint(w).xy();
  }
  void Tap(eng::Vec2 p, int finger = 0) {
    engine->InjectTouch(finger, eng::TouchPhase::Began, p);
    Frames(1);
    engine->InjectTouch(finger, eng::TouchPhase::Ended, p);
    Frames(1);
  }
  void TapCard(const std::string& id) { Tap(CardPoint(id)); }
  // Settles every motion the last operation started.
  void Settle() {
    RunUntil([&] { return PyramidManager::MovingCount() == 0 && MySceneManager::ObjectMovingCount() == 0; },
             4000);
  }
  int Played(Define::SoundEffect se) {
    int i = 0;
    for (auto& c : pm->SEManager->components())
      if (auto* a = dynamic_cast<eng::AudioSource*>(c.get())) {
        if (i == static_cast<int>(se)) return a->playCount;
        ++i;
      }
    return -1;
  }
  eng::Vec2 ButtonPoint(const char* name) {
    eng::GameObject* b = engine->scene().Find(name);
    if (!b) b = engine->scene().FindWithTag(name);
    return b->transform.Find("ButtonWaku")->position().xy();
  }
  void Press(const char* name) { Tap(ButtonPoint(name)); }
  void TearDown() override {
    NativeDialog::SetInstance(nullptr);
    engine.reset();
    SocialWrap::Init(nullptr);
    service_.reset();
    context_.reset();
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }
  // A new board scene, as at the next start, handed `record` to restore.
  void Restart(std::shared_ptr<SaveData> record, Define::LayoutType layout = Define::LayoutType::Normal) {
    NativeDialog::SetInstance(nullptr);
    engine.reset();
    Build();
    LoadSettings(layout);
    pm->OnMemorySaveData = std::move(record);
    pm->IsSaveStart = true;
    pm->IsCanStart = true;
    UIController::SetSceneDiv(Define::UIScene::Board);
    RunUntil([&] { return pm->IsLoadEnd && PyramidManager::MovingCount() == 0; });
  }
  std::unique_ptr<AppContext> context_;  // made by Build; declared first, so it goes last
  std::string dataDir_;
  eng::Platform* platform = nullptr;  // set before Build for a platform of the test's own

  std::unique_ptr<LocalGameService> service_;
  std::unique_ptr<eng::Engine> engine;
  PyramidManager* pm = nullptr;
  MenuManager* menu = nullptr;
  RecordingDialog dialog;
  StepClock* clock_ = nullptr;
};

// Row 7 holds a King, two Queens, an Ace, a Jack and two fives; nothing above it pairs by accident.
inline const std::vector<std::string> kPyramid = {"s_10",                                        // row 1
                                                  "h_10", "c_10",                                // row 2
                                                  "d_10", "s_9",  "h_9",                         // row 3
                                                  "c_9",  "d_9",  "s_8", "h_8",                  // row 4
                                                  "c_8",  "d_8",  "s_7", "h_7",  "c_7",          // row 5
                                                  "d_7",  "s_6",  "h_6", "c_6",  "d_6",  "s_5",  // row 6
                                                  "h_13", "s_12", "h_1", "c_11", "d_12", "h_5",
                                                  "c_5"};  // row 7

// A dealt board replaced by kPyramid, ready to play.
class PlayFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
    SocialWrap::Clear();
  }
  void Arrange(std::vector<std::string> stockTop = {}) { ArrangeBoard(Order(kPyramid, stockTop)); }
  bool Removed(const std::string& id) {
    if (auto* l = pm->Board().LayoutCards.Find(id)) return l->IsRemoved;
    if (auto* d = pm->Board().DeckCards.Find(id)) return d->IsRemoved;
    return false;
  }
  std::string Selected() { return pm->SelectedCard ? pm->SelectedCard->ID : ""; }
  // The achievement is unlocked in the test's game service.
  bool Earned(const std::string& id) {
    for (auto& row : service_->AchievementRows())
      if (row.state.id == id) return row.state.completed;
    return false;
  }
  Card* C(const std::string& id) { return pm->Cards.at(id); }
  int Banners(const char* name) {
    int n = 0;
    for (auto* go : engine->scene().objects())
      if (go->name == std::string(name) + "(Clone)") ++n;
    return n;
  }
};
