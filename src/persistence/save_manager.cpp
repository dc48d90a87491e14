// The save files: two copies per record, written second copy first, read main file first.
#include "persistence/save_manager.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "savefmt/file_store.h"
#include "savefmt/record_sum.h"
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

// One reading of one path: Ok with null for no file, Ok with the record, Fault when it cannot be read or
// decoded, SumDiffers when it decodes but its side check says it is not the bytes that were written
// (the record is then in out all the same, for when no copy is better).
enum class Read { Ok, Fault, SumDiffers };

template <class T>
Read ReadOne(const std::string& path, std::optional<T> (*decode)(std::span<const uint8_t>),
             std::shared_ptr<T>& out) {
  std::vector<uint8_t> bytes;
  switch (ReadWholeFile(path, bytes)) {
    case ReadResult::Missing:
      out = nullptr;
      return Read::Ok;
    case ReadResult::Error:
      return Read::Fault;
    case ReadResult::Ok:
      break;
  }
  auto record = decode(bytes);
  if (!record) return Read::Fault;
  out = std::make_shared<T>(std::move(*record));
  std::vector<uint8_t> sum;
  if (ReadWholeFile(SaveManager::SumPathOf(path), sum) == ReadResult::Ok &&
      CheckRecordSum(bytes, sum) == SumCheck::Differs)
    return Read::SumDiffers;
  return Read::Ok;
}

template <class T>
bool LoadWithFallback(std::shared_ptr<T>& data, Define::SaveDiv saveDiv,
                      std::optional<T> (*decode)(std::span<const uint8_t>)) {
  const std::string full = SaveManager::FileFullPath(saveDiv);
  const std::string sub = SaveManager::FileSubFullPath(saveDiv);
  // Each copy is read twice at most; a main copy that decodes against its check is kept in hand for
  // when the second copy is no better (a side file left stale by an older version of the game).
  std::shared_ptr<T> got, decodedMain;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Read r = ReadOne(full, decode, got);
    if (r == Read::Ok) {
      data = std::move(got);
      return true;
    }
    if (r == Read::SumDiffers) {
      decodedMain = std::move(got);
      break;
    }
  }
  Analytics::LogEvent("SvLoadException");
  for (int attempt = 0; attempt < 2; ++attempt) {
    Read r = ReadOne(sub, decode, got);
    if (r == Read::Ok) {
      data = got || !decodedMain ? std::move(got) : std::move(decodedMain);
      return true;
    }
    if (r == Read::SumDiffers) break;
  }
  if (decodedMain) {
    data = std::move(decodedMain);
    return true;
  }
  Analytics::LogEvent("SvLoadException");
  return false;
}

// After a failed write: when the folder itself is gone (deleted under the running game), makes it again
// and says true, so the write is tried once more. Says once on stderr when it cannot be made.
bool RemakeLostFolder() {
  const std::string& folder = SaveManager::FilePath();
  if (IsFolder(folder)) return false;
  std::string why;
  if (MakeFolders(folder, &why)) return true;
  bool& told = AppContext::Current().saves.toldFolderLost;
  if (!told) {
    told = true;
    std::fprintf(stderr,
                 "kelbrin: the data folder %s is gone and cannot be made again (%s): nothing is saved\n",
                 folder.c_str(), why.c_str());
  }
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
std::string SaveManager::SumPathOf(const std::string& path) { return path + ".sum"; }

void SaveManager::SetFileWriter(FileWriter writer) {
  AppContext::Current().saves.fileWriter = std::move(writer);
}

bool SaveManager::SaveBytes(std::span<const uint8_t> bytes, Define::SaveDiv saveDiv) {
  // Each copy is replaced whole; both renames reach the device with one flush of the folder at the end.
  // The main copy's data is on the device before its rename, so after a power cut it holds the old or
  // the new record, whole. The second copy, read only when the main one is damaged, is left to the
  // system's write-back (a device flush fewer per save): a crash of the game still finds it whole.
  // Each copy's side check goes right after it, flushed alike: a cut between the two leaves a check that
  // differs, and the read takes the other copy.
  const FileWriter& writer = AppContext::Current().saves.fileWriter;
  const auto sum = MakeRecordSum(bytes);
  auto writeOne = [&](const std::string& path, std::span<const uint8_t> b, bool flushData) {
    return writer ? writer(path, b) : ReplaceFile(path, b, flushData);
  };
  auto write = [&](const std::string& path, bool flushData) {
    return writeOne(path, bytes, flushData) && writeOne(SumPathOf(path), sum, flushData);
  };
  const std::string full = FileFullPath(saveDiv);
  const std::string sub = FileSubFullPath(saveDiv);
  if (!write(sub, false) && !(RemakeLostFolder() && write(sub, false)) && !write(sub, false)) {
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
