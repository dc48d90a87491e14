// Start-up records.
#include "persistence/boot.h"

#include <chrono>
#include <ctime>

#include "persistence/save_manager.h"
#include "rules/daily_bonus.h"
#include "savefmt/save_validation.h"
#include "ui/messages.h"

Define::Language LanguageFromName(const std::string& name) { return Messages::LanguageFromSystemName(name); }

std::shared_ptr<SettingState> FirstStartSettings(Define::Language deviceLanguage) {
  auto s = std::make_shared<SettingState>();
  s->Language = deviceLanguage;
  s->DailyBounusGetTime = rules::FormatBonusTime(rules::LocalTimeOf(std::time(nullptr) - 2 * 24 * 3600));
  return s;
}

BootRecords ReadBootRecords(Define::Language deviceLanguage) {
  BootRecords r;
  r.saveData = std::make_shared<SaveData>();
  SaveManager::Load(r.saveData, Define::SaveDiv::State);
  SaveManager::Load(r.settingState, Define::SaveDiv::Setting);
  if (!r.settingState)
    r.settingState = FirstStartSettings(deviceLanguage);
  else
    SanitizeSettingState(*r.settingState, deviceLanguage);
  return r;
}
