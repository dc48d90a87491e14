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
                              std::function<void()> click, RippleAt ripple) {
  auto* b = button ? button->GetComponent<eng::Button>() : nullptr;
  if (!b) return;
  // Buttons of a screen that is gone leave no binding behind.
  std::erase_if(bindings_, [](const Binding& x) { return !x.button.Get(); });
  bindings_.push_back({button, div, click, scene});
  eng::ObjectRef ref(button), host(ripple.host);
  const bool atButton = ripple.atButton;
  const float mag = ripple.keepMag;
  // The host as it was bound: a bar gone with its screen makes no ripple.
  auto hostOf = [ref, host, hasHost = ripple.host != nullptr]() -> UIRipple* {
    if (hasHost && !host) return nullptr;
    return RippleHostOf(ref.Get(), {host.Get()});
  };
  b->onPointerDown.push_back([this, div, ref, scene, hostOf, atButton, mag] {
    CommonStartAction(
        div,
        [ref, hostOf, atButton, mag] {
          UIRipple* r = hostOf();
          if (!r) return;
          if (atButton)
            r->CreateRipple(ref->transform.position().xy(), true, mag);
          else
            r->CreateRipple(true, mag);
        },
        [ref, scene] {
          auto* go = ref.Get();
          auto* btn = go ? go->GetComponent<eng::Button>() : nullptr;
          return btn && btn->interactable && SceneDiv() == scene && !IsCardDragging();
        });
  });
  b->onPointerUp.push_back([this, div, ref, hostOf] {
    CommonEndAction(div, ref.Get(), [hostOf] {
      if (UIRipple* r = hostOf()) r->GoKeepingRipple();
    });
  });
  b->onClick.push_back([this, div, click] { CommonEnd2Action(div, click); });
}

UIRipple* UIController::RippleHostOf(eng::GameObject* button, const RippleAt& at) {
  if (at.host) return at.host->GetComponentInChildren<UIRipple>();
  if (!button) return nullptr;
  if (auto* own = button->GetComponentInChildren<UIRipple>()) return own;
  // A button the scene gave no ripple: one on its plate, in the buttons' colours.
  eng::GameObject* plate = eng::FindChild(button, "ButtonWaku");
  auto* ripple = (plate ? plate : button)->AddComponent<UIRipple>();
  ripple->Speed = Timing::kRippleSpeed;
  ripple->StartColor = ripple->EndColor = ui::kButtonRippleColor;
  return ripple;
}

void UIController::MoveRipples(eng::GameObject* from, eng::GameObject* to) {
  UIRipple* target = to ? to->GetComponentInChildren<UIRipple>() : nullptr;
  if (!from || !target) return;
  std::vector<eng::GameObject*> ripples;
  auto collect = [&](auto& self, eng::GameObject* go) -> void {
    for (auto* ch : go->transform.children()) {
      if (ch->gameObject()->GetComponent<Ripple>())
        ripples.push_back(ch->gameObject());
      else
        self(self, ch->gameObject());
    }
  };
  collect(collect, from);
  // Where they were on their bar, on the other one (the menu's back arrow is where its button is), and
  // below its buttons unless the host draws its ripples on top.
  for (auto* r : ripples) {
    r->transform.SetParent(&target->gameObject->transform, false);
    if (!target->RenderOnTop) r->transform.SetAsFirstSibling();
  }
}

void UIController::SetCanvasesEnabled(eng::GameObject* root, bool on) {
  if (!root) return;
  if (auto* c = root->GetComponent<eng::Canvas>()) c->enabled = on;
  for (auto* ch : root->transform.children()) SetCanvasesEnabled(ch->gameObject(), on);
}

void UIController::OnMenuButtonClick() {
  if (!menuManager) return;
  eng::Scene& s = eng::CurrentScene();
  menuManager->OpenMenu(nullptr, nullptr);
  MoveRipples(s.Find("TopBar"), menuManager->TopBar);
  SetCanvasesEnabled(s.Find("UICanvas"), false);
}

void UIController::OnMenuRootClosing() {
  eng::Scene& s = eng::CurrentScene();
  SetCanvasesEnabled(s.Find("UICanvas"), true);
  if (menuManager) MoveRipples(menuManager->TopBar, s.Find("TopBar"));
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
      case eng::kKeyRedo:
        b = Bound("RedoButton");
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
