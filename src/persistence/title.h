// The title: reads the settings and the game in progress, fades its cover, hands the records to the
// board's managers and slides away. Owns the title's records until the hand-over.
#pragma once
#include <functional>
#include <memory>

#include "common/define.h"
#include "common/setting_state.h"
#include "engine/engine.h"
#include "savefmt/save_records.h"

class Title : public eng::Behaviour {
 public:
  // Set with the scene.
  eng::GameObject* titlePanel = nullptr;  // the title's own panel, slid off to the mirror side
  Define::Language deviceLanguage = Define::Language::English;
  std::function<void()> unloadTitle;  // removes the title's objects

  // Found by name when the title starts.
  eng::GameObject* dummyPanel = nullptr;
  eng::GameObject* backgroundPanel = nullptr;
  std::shared_ptr<SaveData> saveData;
  std::shared_ptr<SettingState> settingState;
  bool isLoadSaveEnd = false;
  bool isFading = true;

  void Start() override;
  void OnTitleStopPush() {}
  eng::Sequence LoadSaveData();
  eng::Sequence Fade();
  eng::Sequence TitleSlide(double waitTime);
};
