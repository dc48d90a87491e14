// The save files' side checks.
#include "savefmt/record_sum.h"

#include <algorithm>

namespace {

constexpr uint8_t kMagic[4] = {'K', 'S', 'M', '1'};

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace

std::array<uint8_t, kRecordSumBytes> MakeRecordSum(std::span<const uint8_t> record) {
  std::array<uint8_t, kRecordSumBytes> out{};
  std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
  const uint32_t length = static_cast<uint32_t>(record.size());
  const uint64_t hash = Fnv1a(record);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
  for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<uint8_t>(hash >> (8 * i));
  return out;
}

SumCheck CheckRecordSum(std::span<const uint8_t> record, std::span<const uint8_t> sumFile) {
  if (sumFile.size() != kRecordSumBytes || !std::equal(std::begin(kMagic), std::end(kMagic), sumFile.begin()))
    return SumCheck::Unknown;
  const auto want = MakeRecordSum(record);
  return std::equal(want.begin(), want.end(), sumFile.begin()) ? SumCheck::Matches : SumCheck::Differs;
}
