// libFuzzer target for the save-file reader: every record type is decoded from the same input. A
// decoded record must survive validation and re-encode to bytes that decode to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "savefmt/save_codec.h"
#include "savefmt/save_validation.h"

namespace {

template <class R>
void CheckStable(const std::optional<R>& r) {
  if (!r) return;
  std::vector<uint8_t> once = EncodeTopRecord(*r);
  auto again = DecodeTopRecord<R>(once);
  if (!again || EncodeTopRecord(*again) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);

  auto game = DecodeSaveData(bytes);
  if (game) (void)ValidateSaveData(*game);
  CheckStable(game);

  auto score = DecodeScoreState(bytes);
  if (score) (void)ValidateScoreState(*score);
  CheckStable(score);

  auto setting = DecodeSettingState(bytes);
  if (setting) (void)SanitizeSettingState(*setting);
  CheckStable(setting);

  CheckStable(DecodeTopRecord<CardStateSave>(bytes));
  CheckStable(DecodeTopRecord<HistorySave>(bytes));
  CheckStable(DecodeTopRecord<GameScore>(bytes));
  return 0;
}
