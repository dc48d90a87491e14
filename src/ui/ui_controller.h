// The button dispatcher's state (the app context's): which screen takes input and which button action is in
// progress. The full press protocol lives in ui_controller.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/define.h"
#include "engine/engine.h"
#include "services/app_context.h"
#include "ui/ripple.h"

class MenuManager;

// Where a press's held ripple grows: on the UIRipple of `host` (none: the first one in the button's own
// subtree), at the pointer or at the button, held at `keepMag` of its final size.
struct PressRipple {
  eng::GameObject* host = nullptr;
  bool atButton = false;
  float keepMag = UIRipple::KeepMaxSizeMagDef;
};

class UIController : public eng::Behaviour {
 public:
  // The current app context's (services/app_context.h); the names below read and write it.
  static UIControllerState& State() { return AppContext::Current().ui; }
  static Define::UIScene& SceneDiv() { return State().SceneDiv; }
  static Define::GUIAction& ActionDiv() { return State().ActionDiv; }
  static void SetSceneDiv(Define::UIScene d) { SceneDiv() = d; }
  static Define::UIScene GetSceneDiv() { return SceneDiv(); }

  // Desktop keys: D draw (or deal, or end), H hint, U undo, N new game; through the same guards.
  void Update() override;
  // A press and release over `button` in one go, when a finger could press it on `scene`.
  void PressByKey(eng::GameObject* button, Define::GUIAction div, const std::function<void()>& click,
                  Define::UIScene scene = Define::UIScene::Board);

  void CommonStartAction(Define::GUIAction div, const std::function<void()>& action,
                         const std::function<bool()>& term);
  void CommonEndAction(Define::GUIAction div, eng::GameObject* go, const std::function<void()>& action);
  void CommonEnd2Action(Define::GUIAction div, const std::function<void()>& action);

  using RippleAt = PressRipple;
  // The held size of a bar's ripples and the result screen's buttons' own.
  static constexpr float kSmallKeepMag = 0.1f;
  // A bar's ripple at the button.
  static RippleAt OnBar(eng::GameObject* bar) { return {bar, true, kSmallKeepMag}; }

  // Binds the three-step press protocol of a button to its operation; the press starts only while
  // `scene` takes input (the board's buttons: Board; the result screen's: Result; the menu's: Menu).
  void BindButton(eng::GameObject* button, Define::GUIAction div, Define::UIScene scene,
                  std::function<void()> click, RippleAt ripple = {});
  void BindBoardButton(eng::GameObject* button, Define::GUIAction div, std::function<void()> click,
                       RippleAt ripple = {}) {
    BindButton(button, div, Define::UIScene::Board, std::move(click), ripple);
  }

  // The ripple host a press of `button` uses: the UIRipple of `at.host`, or the first in the button's
  // subtree; a button with neither gets one on its plate.
  static UIRipple* RippleHostOf(eng::GameObject* button, const RippleAt& at);

  // The menu button's click: opens the root menu, takes the top bar's ripples along onto the menu's bar
  // and hides the board's interface (every canvas under "UICanvas"). The caller checks that nothing
  // is moving.
  void OnMenuButtonClick();
  // The back button's click and the back key while a menu or a sequence holds the screen: closes one
  // menu level when the menu is open.
  void OnMenuBackClick();
  // The root menu is closing: the board's interface shows again and the ripples go back to the top bar.
  void OnMenuRootClosing();
  MenuManager* menuManager = nullptr;

  // A card drag is in progress (the card view sets it); buttons take no press meanwhile.
  static bool& IsCardDragging() { return State().IsCardDragging; }

  // The live buttons bound for `scene`, in binding order, for keyboard focus.
  std::vector<eng::GameObject*> BoundButtons(Define::UIScene scene) const;
  // Presses a bound button from the keyboard, through the same guards as the desktop keys; false when
  // `button` is not bound.
  bool PressBoundByKey(eng::GameObject* button);
  // An overlay that takes every key (the keys list) is open, or closed in this frame: the desktop keys
  // and the back key's board actions wait.
  static bool& KeyOverlayOpen() { return State().KeyOverlayOpen; }
  static uint64_t& KeyOverlayClosedFrame() { return State().KeyOverlayClosedFrame; }
  static bool KeysTaken();

 private:
  struct Binding {
    eng::ObjectRef button;
    Define::GUIAction div;
    std::function<void()> click;
    Define::UIScene scene;
  };
  // Moves every ripple object under `from` to the object holding `to`'s UIRipple.
  static void MoveRipples(eng::GameObject* from, eng::GameObject* to);
  static void SetCanvasesEnabled(eng::GameObject* root, bool on);
  std::vector<Binding> bindings_;
  const Binding* Bound(const char* name) const;
};
