// Motion primitives: slides and turns of scene objects over frames, and the off-screen geometry used
// to swap buttons. Engine-only; the game manager's MoveObject / RoutateObjectY forward here.
#pragma once
#include <functional>

#include "engine/engine.h"

namespace motion {

// A slide (and optional turn about the vertical axis) of one object. Defaults: a 0.2 s curved slide
// that starts at once and keeps the rotation.
struct MoveDef {
  eng::Vec3 endPosition;
  float time = 0.2f;                  // seconds from the start of the slide to the end pose
  float waitTime = 0;                 // seconds before the slide starts
  bool isUseCurve = true;             // ease with `curve` (linear without one)
  bool isSetYRotation = false;        // also turn to endYRotation
  float endYRotation = 0;             // degrees about the vertical axis
  std::function<void()> act;          // turning: each frame past half-turn; else once at the end
  std::function<float(float)> curve;  // easing, 0..1 -> 0..1
};

// Slides `go` as `def` says. Physics is paused for the slide. The end pose and the action always
// happen, whatever the length of the last frame. Holds a frame-rate request while it runs.
eng::Sequence MoveObject(eng::GameObject* go, MoveDef def);
// Turns `go` about its vertical axis to endYRotation; `act` runs each frame past half-turn, and with the
// end pose when a long frame skipped past the middle.
eng::Sequence RoutateObjectY(eng::GameObject* go, float endYRotation, float time, float waitTime,
                             std::function<void()> act);

// Off-screen positions left of the view (Yoko) and below it (Tate) for an element of that size.
eng::Vec3 GetYokoOutsidePosi(const eng::Camera* cam, eng::Vec3 trgtPosi, float width);
eng::Vec3 GetTateOutsidePosi(const eng::Camera* cam, eng::Vec3 trgtPosi, float height);
float GetRectObjectWidth(eng::GameObject* rectObj);
float GetRectObjectHeight(eng::GameObject* rectObj);

}  // namespace motion
