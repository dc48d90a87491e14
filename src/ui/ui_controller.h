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

class MenuManager;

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

  // Binds the three-step press protocol of a button to its operation; the press starts only while
  // `scene` takes input (the board's buttons: Board; the result screen's: Result).
  void BindButton(eng::GameObject* button, Define::GUIAction div, Define::UIScene scene,
                  std::function<void()> click);
  void BindBoardButton(eng::GameObject* button, Define::GUIAction div, std::function<void()> click) {
    BindButton(button, div, Define::UIScene::Board, std::move(click));
  }

  // A press starts a held ripple on the button's plate (its UIRipple, made on the first press) and
  // its end lets the button's held ripples grow on and fade.
  static constexpr float kButtonKeepMag = 0.14f;
  static void HoldRipple(eng::GameObject* button);
  static void ReleaseRipples(eng::GameObject* button);

  // The back key while a menu or a sequence holds the screen: closes one menu level when the menu is open.
  void OnMenuBackClick();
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
  std::vector<Binding> bindings_;
  const Binding* Bound(const char* name) const;
};
