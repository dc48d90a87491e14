// Touch ripples: a soft disc that grows from the touch point and fades. A held button's ripple stops at
// a small size and breathes until the finger lifts, then grows on and fades like a tap's. `UIRipple`
// sits on a host (a button plate) and makes the ripples, each an object of its own whose `Ripple`
// animates it once per frame and destroys it at the end.
#pragma once
#include <optional>

#include "engine/engine.h"
#include "motion/scene_manager.h"

class UIRipple : public eng::Component {
 public:
  static constexpr float KeepMaxSizeMagDef = 0.14f;
  static constexpr const char* kSpriteName = "RippleDisc";

  std::string ShapeSprite = kSpriteName;
  float Speed = 1;
  bool AutomaticMaxSize = true;
  float MaxSize = 4;
  eng::Color StartColor{1, 1, 1, 1}, EndColor{1, 1, 1, 1};
  bool RenderOnTop = false;
  bool StartAtCenter = false;
  bool IsLimitKeepRipple = true;
  bool isMaxSeized = false;

  // One ripple at the screen position `position` (UI objects live in screen pixels).
  eng::GameObject* CreateRipple(eng::Vec2 position, bool isKeep, float keepMaxSizeMag);
  // The same at the current pointer position.
  eng::GameObject* CreateRipple(bool isKeep, float keepMaxSizeMag);
  // Lets every held ripple under this host grow on and fade.
  void GoKeepingRipple();

  // MaxSize for an interface host: 4 x (longer side / shorter side), or 4 x the larger scale for a
  // rectangle of no size; within 0.5 ... 1000.
  static float InterfaceMaxSize(eng::Vec2 size, eng::Vec3 scale);
};

class Ripple : public eng::Behaviour {
 public:
  float Speed = 1, MaxSize = 4;
  eng::Color StartColor{1, 1, 1, 1}, EndColor{1, 1, 1, 1};
  bool IsLimitKeepRipple = true;
  bool IsKeep = false;
  float KeepMaxSizeMag = UIRipple::KeepMaxSizeMagDef;
  bool isKeeping = false, isDownSizing = false;

  void Start() override;
  void Update() override;

 private:
  void SetColor(eng::Color c);
  eng::Color Color() const;
  std::optional<MySceneManager::ObjectMove> moving_;  // every living ripple keeps the frame rate up
};
