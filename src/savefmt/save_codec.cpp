// Top-level encode and decode of each save file's record; the field tables are in the header.
#include "savefmt/save_codec.h"

std::vector<uint8_t> EncodeSaveData(const SaveData& r) { return EncodeTopRecord(r); }
std::vector<uint8_t> EncodeScoreState(const ScoreState& r) { return EncodeTopRecord(r); }
std::vector<uint8_t> EncodeSettingState(const SettingState& r) { return EncodeTopRecord(r); }

std::optional<SaveData> DecodeSaveData(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<SaveData>(bytes);
}
std::optional<ScoreState> DecodeScoreState(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<ScoreState>(bytes);
}
std::optional<SettingState> DecodeSettingState(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<SettingState>(bytes);
}
