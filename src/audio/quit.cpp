// The quit sequence: the quit screen slides in from the mirror side, an interstitial may show, then
// the application ends. The pending save is written first; nothing else is.
#include "audio/game_audio.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "services/ad_manager.h"
#include "ui/ui_controller.h"

eng::Sequence GameAudio::QuitCroutine() {
  UIController::SetSceneDiv(Define::UIScene::None);
  eng::CountGuard moving(PyramidManager::MovingCount());  // input waits until the end
  pm_.FlushPendingSave();
  eng::GameObject* quet = pm_.QuetCanvas ? eng::CurrentScene().Instantiate(pm_.QuetCanvas) : nullptr;
  eng::GameObject* panel = nullptr;
  if (quet) {
    quet->SetActive(true);
    eng::Engine::Current()->LayoutCanvases();
    if (eng::Transform* p = quet->transform.Find("Panel")) panel = p->gameObject();
  }
  if (panel) {
    if (auto* img = panel->GetComponent<eng::Image>()) img->enabled = true;
    if (eng::Transform* im = panel->transform.Find("Image"))
      if (auto* img = im->gameObject()->GetComponent<eng::Image>()) {
        img->sprite = eng::MakeSprite("Title", img->sprite ? img->sprite->size : eng::Vec2{});
        img->enabled = true;
      }
    eng::Vec3 home = panel->transform.position();
    panel->transform.SetPosition({home.x - 2.01f * home.x, home.y, home.z});
    co_await eng::NextFrame();
    co_await pm_.MoveObject(panel, home, Timing::kMove, 0, true, false, 0, nullptr);
  }
  co_await eng::Seconds(Timing::kQuitHold);
  if (eng::Time::realtimeSinceStartup() >= Timing::kQuitAdAfter && AdManager::ShowInterstitial()) {
    while (AdManager::IsInterstitialShowing()) co_await eng::Seconds(Timing::kQuitAdPoll);
    co_await eng::Seconds(Timing::kQuitAdClosed);
  }
  AdManager::DeleteMediationCache();
  eng::Engine::Current()->quitRequested = true;
}
