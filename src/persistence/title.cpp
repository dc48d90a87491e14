// Title start-up: load, fade, hand-over, slide.
#include "persistence/title.h"

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/motion.h"
#include "persistence/boot.h"
#include "persistence/save_manager.h"
#include "rules/history.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

namespace {
template <class T>
T* FindComponent(const char* name) {
  eng::GameObject* go = eng::CurrentScene().Find(name);
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void Title::Start() {
  Analytics::LogEvent("TitleStart");
  AdManager::RequestInterstitial();
  StartSequence(LoadSaveData());
  dummyPanel = eng::CurrentScene().Find("DummyPanel");
  backgroundPanel = eng::CurrentScene().Find("BackgroundPanel");
  StartSequence(Fade());
}

eng::Sequence Title::LoadSaveData() {
  BootRecords records = ReadBootRecords(deviceLanguage);
  saveData = records.saveData;
  settingState = records.settingState;
  MenuManager* menu = nullptr;
  co_await eng::Until([&menu] {
    menu = FindComponent<MenuManager>("MenuManager");
    return menu && menu->started;
  });
  settingState->BootCount += 1;
  MixIntoGUIDRandom(static_cast<uint64_t>(static_cast<uint32_t>(settingState->BootCount)));
  menu->OnMemorySettingState = settingState;
  SaveManager::Save(*settingState, Define::SaveDiv::Setting);
  co_await eng::NextFrame();
  isLoadSaveEnd = true;
}

eng::Sequence Title::Fade() {
  eng::Image* img = dummyPanel ? dummyPanel->GetComponent<eng::Image>() : nullptr;
  if (img) {
    const eng::Color c = img->color;
    // The alpha falls by the frame time each frame: one unit a second; the colour stays.
    while (img->color.a > 0) {
      float t = std::clamp(eng::Time::deltaTime(), 0.0f, 1.0f);
      eng::Color target{c.r, c.g, c.b, img->color.a - 1};
      img->color = {img->color.r + (target.r - img->color.r) * t,
                    img->color.g + (target.g - img->color.g) * t,
                    img->color.b + (target.b - img->color.b) * t,
                    std::max(0.0f, img->color.a + (target.a - img->color.a) * t)};
      if (img->color.a <= 0) break;
      co_await eng::NextFrame();
    }
    img->enabled = false;
  }
  // The game-service set-up starts here once the services can sign in.
  isFading = false;
  StartSequence(TitleSlide(Timing::kTitleSlideWait));
}

eng::Sequence Title::TitleSlide(double waitTime) {
  if (backgroundPanel) eng::CurrentScene().Destroy(backgroundPanel);
  backgroundPanel = nullptr;
  if (auto* cam = FindComponent<eng::Camera>("Main Camera"))
    cam->backgroundColor = {0, 0.53725f, 0.48235f, 0};
  co_await eng::Seconds(waitTime);

  PyramidManager* pm = nullptr;
  co_await eng::Until([this, &pm] {
    pm = FindComponent<PyramidManager>("PyramidManager");
    return isLoadSaveEnd && pm && pm->IsStartEnd && eng::CurrentScene().Find("UIController");
  });
  eng::ObjectRef pmRef = pm->gameObject;
  if (saveData && saveData->IsPlaying) {
    pm->OnMemorySaveData = saveData;
    pm->IsSaveStart = true;
    co_await eng::Until([pmRef] { return !pmRef || pmRef->GetComponent<PyramidManager>()->IsLoadEnd; });
    if (!pmRef) co_return;
  }
  auto bg = Define::GetBackColor(settingState->BackColor);
  if (auto* cam = FindComponent<eng::Camera>("Main Camera")) cam->backgroundColor = {bg.r, bg.g, bg.b, 1};
  if (pm->menuManager && pm->menuManager->OnMemorySettingState)
    pm->SetCoin(pm->menuManager->OnMemorySettingState->Coin, true);
  pm->CheckDailyBounus();
  AdManager::NetworkReachability() = AdManager::DeviceReachability();
  AdManager::RequestRewardVideo();
  co_await eng::NextFrame();

  if (titlePanel) {
    eng::Vec3 p = titlePanel->transform.position();
    motion::MoveDef def;
    def.endPosition = {p.x - 2.01f * p.x, p.y, p.z};
    def.time = Timing::kMove;
    def.curve = pm->MovingCurve;
    co_await motion::MoveObject(titlePanel, def);
  }
  if (!pmRef) co_return;
  pm->IsCanStart = true;
  UIController::SetSceneDiv(Define::UIScene::Board);
  co_await eng::Seconds(Timing::kTitleUnload);
  if (unloadTitle) unloadTitle();
}
