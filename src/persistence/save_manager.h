// Turns the saved records into files and back, keeping two copies of each file. No state beyond the
// folder (set once at start-up) and the file writer (replaced only by tests), both the app context's.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "common/define.h"
#include "common/setting_state.h"
#include "savefmt/save_records.h"

class SaveManager {
 public:
  using FileWriter = std::function<bool(const std::string& path, std::span<const uint8_t> bytes)>;

  // The private files folder that holds the save files.
  static const std::string& FilePath();
  static void SetFilePath(std::string folder);
  // The folder becomes the application's private files folder as the Android helpers answer it (on the
  // desktop, the platform's data folder).
  static void UseInternalFilesFolder();
  // FilePath + "/" + "State", "Score" or "Setting"; the second copy adds "Sub".
  static std::string FileFullPath(Define::SaveDiv saveDiv);
  static std::string FileSubFullPath(Define::SaveDiv saveDiv);
  // The side file that holds a copy's check ("State.sum", "StateSub.sum"): written with the copy, it
  // tells a copy that still decodes but is not what was written. A copy without one is taken as it is.
  static std::string SumPathOf(const std::string& path);

  // Writes the record to the second copy, then the same bytes to the main file, each replaced whole and
  // tried twice, then flushes the folder once for both. False (and "SvSaveException" logged) when a copy
  // could not be written; a failure at the second copy leaves the main file untouched. A folder deleted
  // under the game is made again (and said once on stderr when it cannot be).
  static bool Save(const SaveData& data, Define::SaveDiv saveDiv);
  static bool Save(const ScoreState& data, Define::SaveDiv saveDiv);
  static bool Save(const SettingState& data, Define::SaveDiv saveDiv);
  static bool SaveBytes(std::span<const uint8_t> bytes, Define::SaveDiv saveDiv);

  // Reads the main file, twice if need be, then the second copy twice ("SvLoadException" logged before
  // the second copy and again when it fails too). True when a read finished; data is then the record,
  // or null when the file read has none (a missing main file: the second copy is not consulted). A copy
  // whose side check differs counts as damaged, unless the second copy is no better: the main one is
  // then taken as it decodes.
  // False leaves data as the caller passed it. A game-in-progress record that fails ValidateSaveData and
  // statistics that fail ValidateScoreState count as unreadable. Settings come back as stored: the caller
  // applies SanitizeSettingState with the device's language.
  static bool Load(std::shared_ptr<SaveData>& data, Define::SaveDiv saveDiv);
  static bool Load(std::shared_ptr<ScoreState>& data, Define::SaveDiv saveDiv);
  static bool Load(std::shared_ptr<SettingState>& data, Define::SaveDiv saveDiv);

  // Replaces how one copy is written; an empty function restores the durable writer.
  static void SetFileWriter(FileWriter writer);
};
