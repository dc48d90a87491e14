// The game service's own screens: the achievements list ("AchievementsCanvas") and the leaderboards
// ("LeaderboardsCanvas"). They show plain rows handed in by whoever opens them, scroll by drag, wheel and
// keys, and close with "ServiceScreenBackButton" or the back key. While one is open the board takes no
// input (the scene kind is Menu); closing it gives the input back and frees the button lock.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/define.h"
#include "engine/engine.h"
#include "motion/scene_manager.h"
#include "services/app_context.h"

namespace ui {

struct AchievementEntry {
  std::string id, title, description;
  bool completed = false, hidden = false;
  int steps = 0, target = 1;  // target > 1: incremental, shown with a progress bar
  int64_t unlockedAt = 0;     // seconds since 1970, 0 when not known
};

struct BoardEntry {
  std::string id, title;
  std::optional<int64_t> best;
  std::vector<std::pair<int64_t, int64_t>> top;  // (score, seconds since 1970), best first; 10 are shown
};

// Under the opened canvas: "ServicePanel/Viewport/Content" holds one row per entry, named by its id.
// An achievement row has "Badge", "Title", "Description", "Status" and, when incremental, "Progress"
// (with "Fill" when it has steps) and "Count". A board card has "Badge", "Title", "Best" and
// "Score1".."ScoreN", each with "Rank", "Score" and "Date" ("Empty" when it has no score).
eng::Template AchievementsCanvasTemplate(std::vector<AchievementEntry> entries);
eng::Template LeaderboardsCanvasTemplate(std::vector<BoardEntry> boards);

class ServiceScreen;
// Opens the screen over everything, closing one already open; returns the canvas.
eng::GameObject* OpenAchievementsScreen(std::vector<AchievementEntry> entries);
eng::GameObject* OpenLeaderboardsScreen(std::vector<BoardEntry> boards);
// The open screen, or null.
ServiceScreen* OpenServiceScreen();
// Closes the open screen; false when none was open.
bool CloseServiceScreen();

// "24 Dec 2026" in local time.
std::string FormatDate(int64_t secondsSince1970);
// The fields the caption "C_DATE" picks from, in local time: the day, the month as two digits, the year,
// the English month's short name, the month and the day as two digits; empty for a time out of range.
std::vector<std::string> DateArgs(int64_t secondsSince1970);
// "1,234,567".
std::string FormatNumber(int64_t n);

// The scrolling list of an open screen, on its canvas.
class ServiceScreen : public eng::Behaviour {
 public:
  ServiceScreen() : alive_(&AppContext::Current().ui.serviceScreens) { ++*alive_; }
  ~ServiceScreen() override { --*alive_; }
  // Whether any screen exists at all: the per-frame look-ups skip searching the scene when none does.
  static bool AnyAlive() { return AppContext::Current().ui.serviceScreens > 0; }
  // How far the list is scrolled, in reference pixels: 0 shows its top, MaxScroll() its end.
  float Scroll() const { return scroll_; }
  float MaxScroll() const { return std::max(0.0f, contentHeight_ - viewHeight_); }
  float ViewHeight() const { return viewHeight_; }
  void ScrollTo(float y);
  void ScrollBy(float dy) { ScrollTo(scroll_ + dy); }
  void Close();
  bool Closed() const { return closed_; }
  // The scene kind that closing gives back.
  Define::UIScene previousScene() const { return previousScene_; }
  void SetPreviousScene(Define::UIScene d) { previousScene_ = d; }

  // Drag (with a fling), the mouse wheel and the arrow, page, home and end keys.
  void Update() override;

 private:
  friend struct ScreenBuilder;
  void Place();
  // The panel shrunk to a screen that became shorter than the one it was built for; its scale.
  float FitPanel();
  struct Item {
    eng::ObjectRef go;
    float top, height;  // below the list's top
  };
  int* alive_;  // the app context's count of screens alive
  std::vector<Item> items_;
  eng::ObjectRef viewport_, content_, panel_;
  float panelHeight_ = 0;
  float contentHeight_ = 0, viewHeight_ = 0, scroll_ = 0, velocity_ = 0;
  int finger_ = -1;
  float lastY_ = 0;
  bool closed_ = false;
  Define::UIScene previousScene_ = Define::UIScene::None;
  std::optional<MySceneManager::ObjectMove> moving_;
};

}  // namespace ui
