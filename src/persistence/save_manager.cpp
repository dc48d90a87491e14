// The save files: two copies per record, written second copy first, read main file first.
#include "persistence/save_manager.h"

#include <optional>
#include <vector>

#include "savefmt/file_store.h"
#include "savefmt/save_codec.h"
#include "savefmt/save_validation.h"
#include "services/analytics.h"
#include "services/android_util.h"
#include "services/app_context.h"

namespace {

const char* FileName(Define::SaveDiv saveDiv) {
  switch (saveDiv) {
    case Define::SaveDiv::State:
      return "State";
    case Define::SaveDiv::Score:
      return "Score";
    case Define::SaveDiv::Setting:
      return "Setting";
  }
  return "State";
}

std::optional<SaveData> DecodeValidSaveData(std::span<const uint8_t> bytes) {
  auto r = DecodeSaveData(bytes);
  if (r && !ValidateSaveData(*r)) r.reset();
  return r;
}

std::optional<ScoreState> DecodeValidScoreState(std::span<const uint8_t> bytes) {
  auto r = DecodeScoreState(bytes);
  if (r && !ValidateScoreState(*r)) r.reset();
  return r;
}

// One reading of one path: true with null for no file, true with the record, false on any fault.
template <class T>
bool ReadOne(const std::string& path, std::optional<T> (*decode)(std::span<const uint8_t>),
             std::shared_ptr<T>& out) {
  std::vector<uint8_t> bytes;
  switch (ReadWholeFile(path, bytes)) {
    case ReadResult::Missing:
      out = nullptr;
      return true;
    case ReadResult::Error:
      return false;
    case ReadResult::Ok:
      break;
  }
  auto record = decode(bytes);
  if (!record) return false;
  out = std::make_shared<T>(std::move(*record));
  return true;
}

template <class T>
bool LoadWithFallback(std::shared_ptr<T>& data, Define::SaveDiv saveDiv,
                      std::optional<T> (*decode)(std::span<const uint8_t>)) {
  const std::string full = SaveManager::FileFullPath(saveDiv);
  const std::string sub = SaveManager::FileSubFullPath(saveDiv);
  std::shared_ptr<T> got;
  if (ReadOne(full, decode, got) || ReadOne(full, decode, got)) {
    data = std::move(got);
    return true;
  }
  Analytics::LogEvent("SvLoadException");
  if (ReadOne(sub, decode, got) || ReadOne(sub, decode, got)) {
    data = std::move(got);
    return true;
  }
  Analytics::LogEvent("SvLoadException");
  return false;
}

}  // namespace

const std::string& SaveManager::FilePath() { return AppContext::Current().saves.filePath; }
void SaveManager::SetFilePath(std::string folder) {
  AppContext::Current().saves.filePath = std::move(folder);
}

void SaveManager::UseInternalFilesFolder() { SetFilePath(AndroidUtil::internalFilesPath()); }

std::string SaveManager::FileFullPath(Define::SaveDiv saveDiv) {
  return FilePath() + "/" + FileName(saveDiv);
}
std::string SaveManager::FileSubFullPath(Define::SaveDiv saveDiv) { return FileFullPath(saveDiv) + "Sub"; }

void SaveManager::SetFileWriter(FileWriter writer) {
  AppContext::Current().saves.fileWriter = std::move(writer);
}

bool SaveManager::SaveBytes(std::span<const uint8_t> bytes, Define::SaveDiv saveDiv) {
  // Each copy is replaced whole; both renames reach the device with one flush of the folder at the end.
  // The main copy's data is on the device before its rename, so after a power cut it holds the old or
  // the new record, whole. The second copy, read only when the main one is damaged, is left to the
  // system's write-back (a device flush fewer per save): a crash of the game still finds it whole.
  const FileWriter& writer = AppContext::Current().saves.fileWriter;
  auto write = [&](const std::string& path, bool flushData) {
    return writer ? writer(path, bytes) : ReplaceFile(path, bytes, flushData);
  };
  const std::string full = FileFullPath(saveDiv);
  const std::string sub = FileSubFullPath(saveDiv);
  if (!write(sub, false) && !write(sub, false)) {
    Analytics::LogEvent("SvSaveException");
    return false;
  }
  if (!write(full, true) && !write(full, true)) {
    Analytics::LogEvent("SvSaveException");
    return false;
  }
  if (!writer && !FlushFolderOf(full) && !FlushFolderOf(full)) {
    Analytics::LogEvent("SvSaveException");
    return false;
  }
  return true;
}

bool SaveManager::Save(const SaveData& data, Define::SaveDiv saveDiv) {
  return SaveBytes(EncodeSaveData(data), saveDiv);
}
bool SaveManager::Save(const ScoreState& data, Define::SaveDiv saveDiv) {
  return SaveBytes(EncodeScoreState(data), saveDiv);
}
bool SaveManager::Save(const SettingState& data, Define::SaveDiv saveDiv) {
  return SaveBytes(EncodeSettingState(data), saveDiv);
}

bool SaveManager::Load(std::shared_ptr<SaveData>& data, Define::SaveDiv saveDiv) {
  return LoadWithFallback(data, saveDiv, &DecodeValidSaveData);
}
bool SaveManager::Load(std::shared_ptr<ScoreState>& data, Define::SaveDiv saveDiv) {
  return LoadWithFallback(data, saveDiv, &DecodeValidScoreState);
}
bool SaveManager::Load(std::shared_ptr<SettingState>& data, Define::SaveDiv saveDiv) {
  return LoadWithFallback(data, saveDiv, &DecodeSettingState);
}
