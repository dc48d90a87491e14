// Banners on the board's canvas: making one from its template, the slide in, hold and out, and the
// burst behind it. The game manager owns one and sets its canvas, camera and easing.
#pragma once
#include <functional>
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

  // Screen pixels of a world point, and the screen x of the view's left edge.
  eng::Vec2 ToScreen(eng::Vec3 world) const;
  float LeftEdge() const;

  static void SetChildText(eng::GameObject* go, const char* name, const std::string& s);
  static void SetChildColor(eng::GameObject* go, const char* name, eng::Color col);
  // The child's image shows `spriteKey` at the child's own size.
  static void SetChildSprite(eng::GameObject* go, const char* name, const std::string& spriteKey);
};
