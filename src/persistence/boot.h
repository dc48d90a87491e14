// Start-up records: reading the game in progress and the settings for the title, which hands them to
// the board.
#pragma once
#include <memory>
#include <string>

#include "common/define.h"
#include "common/setting_state.h"
#include "savefmt/save_records.h"

struct BootRecords {
  std::shared_ptr<SaveData> saveData;          // null when no file; IsPlaying false when unreadable
  std::shared_ptr<SettingState> settingState;  // never null after ReadBootRecords
};

// The device's language name (as the platform reports it) as the game's language; English otherwise.
Define::Language LanguageFromName(const std::string& name);
// The first-start settings: the device's language and a daily-bonus time two days back.
std::shared_ptr<SettingState> FirstStartSettings(Define::Language deviceLanguage);
// Reads "State" and "Setting" from SaveManager::FilePath().
BootRecords ReadBootRecords(Define::Language deviceLanguage);
