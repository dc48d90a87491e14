// Multi-touch delivery to cards.
#include "game/multi_touch_manager.h"

#include "game/card.h"
#include "ui/ui_controller.h"

void MultiTouchManager::Update() {
  if (UIController::GetSceneDiv() != Define::UIScene::Board) return;
  auto* e = eng::Engine::Current();
  const auto& touches = e->touches();
  if (touches.empty() || touches.size() > 2) return;
  for (size_t i = 0; i < touches.size(); ++i) {
    const auto& t = touches[i];
    if (t.phase != eng::TouchPhase::Began) continue;
    // A touch that lands on an interface element is the interface's.
    if (!e->RaycastUI(t.position).empty()) continue;
    auto* hit = e->PointQuery(t.position);
    if (!hit) continue;
    if (auto* c = hit->gameObject->GetComponent<Card>()) c->OnPointerDown(static_cast<int>(i));
  }
}
