// The check kept beside each save file ("NAME.sum"): the record's length and a 64-bit hash of its bytes,
// so a copy damaged in a way that still decodes is told from a whole one. Pure functions.
#pragma once
#include <array>
#include <cstdint>
#include <span>

constexpr size_t kRecordSumBytes = 16;  // "KSM1", the length (4 bytes), the hash (8 bytes), little-endian

std::array<uint8_t, kRecordSumBytes> MakeRecordSum(std::span<const uint8_t> record);

enum class SumCheck { Matches, Differs, Unknown };
// Unknown when the side file is not one of ours (missing, as from older versions, or cut short): the
// record is then judged on its own.
SumCheck CheckRecordSum(std::span<const uint8_t> record, std::span<const uint8_t> sumFile);
