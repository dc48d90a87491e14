// libFuzzer target for the save-file reader: every record type is decoded from the same input. A
// decoded record must survive validation and re-encode to bytes that decode to the same bytes again. A
// game record that passes validation is played on by the rules (every move taken back, then moves from
// the hints), which must keep the open cards on their piles. The board of any decoded game record is
// saved again: the record made from it follows its tables, and the record kept from before, brought up
// to date, is the one made afresh. The sanitizers catch any overflow.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/board_geometry.h"
#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "savefmt/resting_record.h"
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

// The open cards name cards on their piles (or nothing), and the re-decks stay in range.
void CheckOpenCards(const BoardState& b) {
  const DeckCard* open = b.DeckCards.Find(b.DeckOpenCardID);
  const DeckCard* top = b.DeckCards.Find(b.AltDeckOpenCardID);
  if (!b.DeckOpenCardID.empty() && (!open || open->IsRemoved || open->IsTrashed)) __builtin_trap();
  if (!b.AltDeckOpenCardID.empty() && (!top || top->IsRemoved || !top->IsTrashed)) __builtin_trap();
  if (b.Draws < 0 || b.Draws > Define::MaxDraws) __builtin_trap();
}

void PlayOn(const SaveData& r) {
  BoardState b = BoardFromRecord(r);
  CheckOpenCards(b);
  while (rules::UndoLast(b)) CheckOpenCards(b);
  for (int move = 0; move < 200; ++move) {
    auto hint = b.SearchHintIds();
    if (!hint.empty()) {
      if (!rules::Remove(b, hint[0], hint.size() > 1 ? hint[1] : std::string())) __builtin_trap();
    } else if (!b.DeckOpenCardID.empty()) {
      rules::Draw(b);
    } else if (!rules::ReDeck(b)) {
      break;
    }
    CheckOpenCards(b);
  }
}

void CheckRestingRecord(const SaveData& decoded, uint64_t seed) {
  static const LocationTable places = [] {
    LocationTable t;
    BoardGeometry::Fill(t, -2.8125f, -5, 2.8125f, 5, false);
    return t;
  }();
  const BoardState b = BoardFromRecord(decoded);
  const SaveData fresh = RestingRecord(b, places);
  if (fresh.DeckCards.size() != b.DeckCards.size() || fresh.LayoutCards.size() != b.LayoutCards.size() ||
      fresh.Historys.size() > b.Historys.size())
    __builtin_trap();
  auto follows = [](const auto& saved, const auto& board) {
    for (size_t i = 0; i < board.size(); ++i) {
      const auto& [key, save] = saved.At(i);
      if (key != board.At(i).first || save.ID != key || (save.IsRemoved && save.PosiY != -7))
        __builtin_trap();
    }
  };
  follows(fresh.DeckCards, b.DeckCards);
  follows(fresh.LayoutCards, b.LayoutCards);
  const std::vector<uint8_t> bytes = EncodeSaveData(fresh);
  auto again = DecodeSaveData(bytes);
  if (!again || EncodeSaveData(*again) != bytes) __builtin_trap();

  SaveData kept = decoded;
  RestingRecordMaker maker;
  maker.Fill(kept, b, places, {});
  kept.IsPlaying = true;
  kept.IsStartContinue = false;
  if (EncodeSaveData(kept) != bytes) __builtin_trap();

  // With a next deal decided: that deal's full tables and no history.
  maker.Fill(kept, b, places, {}, rules::DealOrderFromSeed(seed));
  if (kept.LayoutCards.size() != 28 || kept.DeckCards.size() != 24 || !kept.Historys.empty())
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);

  auto game = DecodeSaveData(bytes);
  if (game && ValidateSaveData(*game) && game->IsPlaying) PlayOn(*game);
  if (game) {
    uint64_t seed = 0;
    for (size_t i = 0; i < size && i < 8; ++i) seed = seed << 8 | data[i];
    CheckRestingRecord(*game, seed);
  }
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
