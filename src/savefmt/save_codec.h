// Field tables of the saved records and the top-level encode and decode of each file's record.
// Decoding never throws: a damaged buffer gives nullopt, never a half-read record.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "savefmt/record_io.h"
#include "savefmt/save_records.h"
#include "common/setting_state.h"

void WriteRecord(RecordWriter& w, const CardStateSave& r);
void WriteRecord(RecordWriter& w, const HistorySave& r);
void WriteRecord(RecordWriter& w, const SaveData& r);
void WriteRecord(RecordWriter& w, const GameScore& r);
void WriteRecord(RecordWriter& w, const ScoreState& r);
void WriteRecord(RecordWriter& w, const SettingState& r);

void ReadRecord(RecordReader& rd, CardStateSave& r);
void ReadRecord(RecordReader& rd, HistorySave& r);
void ReadRecord(RecordReader& rd, SaveData& r);
void ReadRecord(RecordReader& rd, GameScore& r);
void ReadRecord(RecordReader& rd, ScoreState& r);
void ReadRecord(RecordReader& rd, SettingState& r);

std::vector<uint8_t> EncodeSaveData(const SaveData& r);
std::vector<uint8_t> EncodeScoreState(const ScoreState& r);
std::vector<uint8_t> EncodeSettingState(const SettingState& r);

std::optional<SaveData> DecodeSaveData(std::span<const uint8_t> bytes);
std::optional<ScoreState> DecodeScoreState(std::span<const uint8_t> bytes);
std::optional<SettingState> DecodeSettingState(std::span<const uint8_t> bytes);
