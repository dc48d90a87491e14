// Touch ripples: a soft disc that grows from the touch point and fades. A held button's ripple stops at
// a small size and breathes until the finger lifts, then grows on and fades like a tap's. `UIRipple`
// sits on a host (a button plate, a bar, or a sprite in the world) and makes the ripples, each an object
// of its own whose `Ripple` animates it once per frame and destroys it at the end; `RippleTimer` makes
// them at a steady rate for decoration.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "motion/scene_manager.h"

namespace ui {
// The board's and the result screen's buttons, and their bars.
inline constexpr eng::Color kButtonRippleColor{0.62f, 0.82f, 0.8f, 1};
inline constexpr eng::Color kBarRippleColor{0.2f, 0.46f, 0.43f, 1};
inline constexpr eng::Color kMenuBarRippleColor{0.15f, 0.65f, 0.6f, 1};
}  // namespace ui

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
  // The host is a sprite in the world: its ripples are sprites drawn just above it (positions in world
  // units).
  bool IsUseSpriteRenderer = false;
  // Kept for scenes that name a ripple shader; the engine draws none. Every ripple is clipped to its
  // host instead: an interface ripple to the host's rectangle, a sprite ripple to the host renderer's
  // picture, each with the rounded corners of the host's picture.
  std::string MaskTargetShader;
  bool IsLimitKeepRipple = true;
  bool isMaxSeized = false;

  // One ripple at `position`: screen pixels on an interface host, world units on a sprite host.
  eng::GameObject* CreateRipple(eng::Vec2 position, bool isKeep, float keepMaxSizeMag);
  // The same at the current pointer position.
  eng::GameObject* CreateRipple(bool isKeep, float keepMaxSizeMag);
  // Lets every held ripple under this host grow on and fade.
  void GoKeepingRipple();

  // MaxSize for an interface host: 4 x (longer side / shorter side), or 4 x the larger scale for a
  // rectangle of no size; within 0.5 ... 1000.
  static float InterfaceMaxSize(eng::Vec2 size, eng::Vec3 scale);

 private:
  eng::GameObject* MakeInterfaceRipple(eng::GameObject* host, eng::Vec2 position);
  eng::GameObject* MakeSpriteRipple(eng::GameObject* host, eng::Vec2 position);
};

// Beside a UIRipple: a free ripple at `Offset` every `Rate` seconds, each in the next of `Colors` when
// there are any.
class RippleTimer : public eng::Behaviour {
 public:
  eng::Vec2 Offset;
  float Rate = 1;
  double T = 0;
  std::vector<eng::Color> Colors;
  int ColorIndex = 0;

  void Update() override;
};

class Ripple : public eng::Behaviour {
 public:
  float Speed = 1, MaxSize = 4;
  eng::Color StartColor{1, 1, 1, 1}, EndColor{1, 1, 1, 1};
  bool IsUseSpriteRenderer = false;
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
