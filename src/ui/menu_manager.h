// The menu manager: owns the in-memory settings record for the run. The menu screens come later.
#pragma once
#include <memory>

#include "common/setting_state.h"
#include "engine/engine.h"

class MenuManager : public eng::Behaviour {
 public:
  std::shared_ptr<SettingState> OnMemorySettingState;  // null until the settings are loaded
  // Opens the store page of the game; a platform that cannot open it does nothing.
  void Review();
};
