// Banners on the board's canvas: making one from its template, the slide in, hold and out, and the
// burst behind it. The game manager owns one and sets its canvas, camera and easing.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/engine.h"

class BannerView {
 public:
  eng::GameObject* canvas = nullptr;
  const eng::Camera* camera = nullptr;
  const std::function<float(float)>* curve = nullptr;  // the board's easing, read at each slide

  // A banner from `t` on the canvas, in front of everything (`onTop`) or behind the rest.
  eng::GameObject* Make(const eng::Template& t, bool onTop) const;
  // Slides the banner in from the left to `rest`, runs `afterIn`, holds, and leaves to the right (or back
  // to the left), then destroys it.
  eng::Sequence Slide(eng::ObjectRef banner, eng::Vec3 rest, float hold, bool leaveRight,
                      std::function<void(eng::Vec3)> afterIn) const;
  // The burst from `t` at `position`: grows to cover the screen and fades out over `time`.
  eng::Sequence Burst(const eng::Template& t, eng::Vec3 position, float time) const;

  // The score banners. Each is made from its template, slides in to the height of world `y`, runs
  // `afterIn` there, rests, and leaves to the right.
  // A row's bonus, in its row's colour.
  eng::Sequence LineScore(const eng::Template& t, float y, int yIndex, int score,
                          std::function<void(eng::Vec3)> afterIn) const;
  // A bonus with its icon (`spriteKey`) and count.
  eng::Sequence BonusScore(const eng::Template& t, float y, int score, const std::string& spriteKey,
                           int count, std::function<void(eng::Vec3)> afterIn) const;
  // A line with an optional icon (none for an empty key) and the points.
  eng::Sequence IconTextLine(const eng::Template& t, float y, int score, const std::string& spriteKey,
                             std::function<void(eng::Vec3)> afterIn) const;
  // The chain's count "x n" in its colour, in front of the rest at the left edge: slides in, rests
  // `hold`, and goes back out to the left. `burst` (when set) starts as it comes in, from where it starts.
  // `barHeight` gets the height of its bar.
  eng::Sequence Combo(const eng::Template& t, float y, int count, float hold,
                      std::function<void(eng::Vec3)> burst, float* barHeight) const;
  // The chain's "+bonus" under its count, `adjustY` pixels off the height of `y`.
  eng::Sequence ComboScore(const eng::Template& t, float y, int bonus, eng::Color col, float adjustY,
                           float hold) const;
  static eng::Color LineColor(int yIndex);
  static eng::Color ComboColor(int count);

  // The counter pop: `text` shows `newText` at twice its size and shrinks back a point a frame. A pop on
  // a text already popping restarts its size; `backups` keeps each popping text's own size.
  static eng::Sequence Pop(eng::Text* text, std::string newText, std::map<eng::ObjectRef, int>& backups);

  // Screen pixels of a world point, and the screen x of the view's left edge.
  eng::Vec2 ToScreen(eng::Vec3 world) const;
  float LeftEdge() const;

  static void SetChildText(eng::GameObject* go, const char* name, const std::string& s);
  static void SetChildColor(eng::GameObject* go, const char* name, eng::Color col);
  // The child's image shows `spriteKey` at the child's own size.
  static void SetChildSprite(eng::GameObject* go, const char* name, const std::string& spriteKey);
};
