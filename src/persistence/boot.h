// Start-up: reading the game in progress and the settings, and handing them to the board, as the
// title screen will do once it lands.
#pragma once
#include <memory>
#include <string>

#include "common/define.h"
#include "savefmt/save_records.h"
#include "common/setting_state.h"

class PyramidManager;
class MenuManager;

struct BootRecords {
  std::shared_ptr<SaveData> saveData;         // null when no file; IsPlaying false when unreadable
  std::shared_ptr<SettingState> settingState;  // never null after ReadBootRecords
};

// The device's language name (as the platform reports it) as the game's language; English otherwise.
Define::Language LanguageFromName(const std::string& name);
// The first-start settings: the device's language and a daily-bonus time two days back.
std::shared_ptr<SettingState> FirstStartSettings(Define::Language deviceLanguage);
// Reads "State" and "Setting" from SaveManager::FilePath().
BootRecords ReadBootRecords(Define::Language deviceLanguage);
// Counts the start, hands the settings to the menu and a game in progress to the game manager, writes
// the settings file, and sets up the coins and the daily bonus.
void HandOver(BootRecords& records, PyramidManager& pm, MenuManager& menu);
