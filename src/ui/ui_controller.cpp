// The three-step press protocol shared by every button.
#include "ui/ui_controller.h"

#include "common/timing.h"
#include "services/dialog.h"
#include "ui/ad_overlay.h"
#include "ui/menu_manager.h"
#include "ui/ripple.h"

void UIController::CommonStartAction(Define::GUIAction div, const std::function<void()>& action,
                                     const std::function<bool()>& term) {
  if (ActionDiv() != Define::GUIAction::None || !term()) return;
  ActionDiv() = div;
  if (action) action();
}

void UIController::CommonEndAction(Define::GUIAction div, eng::GameObject* go,
                                   const std::function<void()>& action) {
  if (ActionDiv() != div) return;
  if (action) action();
  bool over = false;
  for (auto* hit : eng::Engine::Current()->RaycastUI(eng::Engine::Current()->pointerPosition())) {
    auto* p = hit->transform.parent();
    if (p && go && p->gameObject()->name == go->name) over = true;
  }
  if (!over) ActionDiv() = Define::GUIAction::None;
}

void UIController::CommonEnd2Action(Define::GUIAction div, const std::function<void()>& action) {
  if (ActionDiv() != div) return;
  if (action) action();
  ActionDiv() = Define::GUIAction::None;
}

void UIController::BindButton(eng::GameObject* button, Define::GUIAction div, Define::UIScene scene,
                              std::function<void()> click) {
  auto* b = button ? button->GetComponent<eng::Button>() : nullptr;
  if (!b) return;
  // Buttons of a screen that is gone leave no binding behind.
  std::erase_if(bindings_, [](const Binding& x) { return !x.button.Get(); });
  bindings_.push_back({button, div, click, scene});
  eng::ObjectRef ref(button);
  b->onPointerDown.push_back([this, div, ref, scene] {
    CommonStartAction(
        div, [ref] { HoldRipple(ref.Get()); },
        [ref, scene] {
          auto* go = ref.Get();
          auto* btn = go ? go->GetComponent<eng::Button>() : nullptr;
          return btn && btn->interactable && SceneDiv() == scene && !IsCardDragging();
        });
  });
  b->onPointerUp.push_back(
      [this, div, ref] { CommonEndAction(div, ref.Get(), [ref] { ReleaseRipples(ref.Get()); }); });
  b->onClick.push_back([this, div, click] { CommonEnd2Action(div, click); });
}

namespace {
// The plate a button's ripples grow on: its "ButtonWaku" when it has one, else the button itself.
eng::GameObject* RippleHost(eng::GameObject* button) {
  if (!button) return nullptr;
  auto* plate = eng::FindChild(button, "ButtonWaku");
  return plate ? plate : button;
}
}  // namespace

void UIController::HoldRipple(eng::GameObject* button) {
  eng::GameObject* host = RippleHost(button);
  if (!host) return;
  auto* ripple = host->GetComponent<UIRipple>();
  if (!ripple) {
    ripple = host->AddComponent<UIRipple>();
    ripple->Speed = Timing::kRippleSpeed;
    ripple->StartColor = ripple->EndColor = eng::Color{0.62f, 0.82f, 0.8f, 1};
  }
  ripple->CreateRipple(true, kButtonKeepMag);
}

void UIController::ReleaseRipples(eng::GameObject* button) {
  if (eng::GameObject* host = RippleHost(button))
    if (auto* ripple = host->GetComponent<UIRipple>()) ripple->GoKeepingRipple();
}

void UIController::OnMenuBackClick() {
  ActionDiv() = Define::GUIAction::None;
  if (menuManager) menuManager->CloseMenu();
}

namespace {
// A key presses a button only when a finger could: the button is there and usable, its screen has the
// input, and no dialog or full-screen overlay covers it.
bool KeyGuard(eng::GameObject* go, Define::UIScene scene) {
  auto* btn = go ? go->GetComponent<eng::Button>() : nullptr;
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) return false;
  if (ui::AdOverlayShown(eng::CurrentScene())) return false;
  return btn && btn->interactable && go->activeInHierarchy() && UIController::SceneDiv() == scene &&
         !UIController::IsCardDragging();
}
}  // namespace

const UIController::Binding* UIController::Bound(const char* name) const {
  for (auto& b : bindings_)
    if (auto* go = b.button.Get(); go && go->name == name) return &b;
  return nullptr;
}

void UIController::PressByKey(eng::GameObject* button, Define::GUIAction div,
                              const std::function<void()>& click, Define::UIScene scene) {
  CommonStartAction(div, nullptr, [button, scene] { return KeyGuard(button, scene); });
  CommonEnd2Action(div, click);
}

std::vector<eng::GameObject*> UIController::BoundButtons(Define::UIScene scene) const {
  std::vector<eng::GameObject*> out;
  for (auto& b : bindings_)
    if (auto* go = b.button.Get(); go && b.scene == scene) out.push_back(go);
  return out;
}

bool UIController::PressBoundByKey(eng::GameObject* button) {
  for (auto& b : bindings_)
    if (button && b.button.Get() == button) {
      auto div = b.div;
      auto scene = b.scene;
      auto click = b.click;  // a press may bind new buttons
      PressByKey(button, div, click, scene);
      return true;
    }
  return false;
}

bool UIController::KeysTaken() {
  auto* e = eng::Engine::Current();
  return KeyOverlayOpen() || (e && e->frame() == KeyOverlayClosedFrame());
}

void UIController::Update() {
  if (KeysTaken()) return;
  for (int key : eng::Engine::Current()->keysPressed()) {
    const Binding* b = nullptr;
    switch (key) {
      case 'd':
        for (const char* n : {"EndButton", "DealButton", "DrawButton"})
          if (auto* x = Bound(n); x && x->button.Get() && x->button->activeInHierarchy()) {
            b = x;
            break;
          }
        break;
      case 'h':
        b = Bound("HintButton");
        break;
      case 'u':
        b = Bound("UndoButton");
        break;
      case 'n':
        b = Bound("NewGameButton");
        break;
      default:
        break;
    }
    if (b && b->button.Get()) PressByKey(b->button.Get(), b->div, b->click, b->scene);
  }
}
