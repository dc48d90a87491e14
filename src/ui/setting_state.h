// The settings record the menu owns for the whole run.
#pragma once
#include <string>

#include "game/define.h"

struct SettingState {
  int BootCount = 0;
  bool IsPlayBGM = true;
  bool IsPlaySoundEffect = true;
  Define::Language Language = Define::Language::English;
  int Coin = 0;
  int ScreenRotate = 0;
  Define::LayoutType LayoutType = Define::LayoutType::Normal;
  int RightLeftLayoutType = 0;
  std::string DailyBounusGetTime;
  bool IsReviewOK = false;
  bool IsVideoAdLoadOnlyWifi = false;
  int BackColor = 0;
};
