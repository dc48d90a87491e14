// libFuzzer target for the save-file reader: every record type is decoded from the same input. A
// decoded record must survive validation and re-encode to bytes that decode to the same bytes again. A
// game record that passes validation is played on by the rules (every move taken back, then moves from
// the hints), which must keep the open cards on their piles; the sanitizers catch any overflow.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/board_rules.h"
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

// The board as a restore lays it out.
BoardState BoardOf(const SaveData& r) {
  BoardState b;
  b.Score = r.Score;
  b.Draws = r.Draws;
  b.DeelRefresh = r.DeelRefresh;
  b.UndoCountDeal = r.UndoCountDeal;
  b.MaxComboCount = r.MaxComboCount;
  b.DrawCountDeal = r.DrawCountDeal;
  b.DeckOpenCardID = r.DeckOpenCardID.value_or("");
  b.AltDeckOpenCardID = r.AltDeckOpenCardID.value_or("");
  for (auto& [key, s] : r.DeckCards) {
    DeckCard d(s.Sort, s.DeckIndex, s.Surface);
    d.IsRemoved = s.IsRemoved;
    d.IsTrashed = s.IsTrashed;
    d.Area = s.IsTrashed ? Define::CardArea::AltDeck : Define::CardArea::Deck;
    b.DeckCards[key] = d;
  }
  for (auto& [key, s] : r.LayoutCards) {
    LayoutCard l(s.Sort, s.XIndex, s.YIndex, s.Surface);
    l.IsRemoved = s.IsRemoved;
    b.LayoutCards[key] = l;
  }
  for (auto& h : r.Historys) {
    auto state = [](const std::optional<CardStateSave>& s) -> std::shared_ptr<CardState> {
      if (!s) return nullptr;
      auto st = std::make_shared<CardState>(s->Surface, s->Area, s->Sort);
      st->IsRemoved = s->IsRemoved;
      return st;
    };
    auto s1 = state(h.BackupState1), s2 = state(h.BackupState2);
    History e(h.Action, h.Score, s1 ? h.BackupID1 : std::nullopt, s1, s2 ? h.BackupID2 : std::nullopt, s2);
    e.SetGUID(h.GUID.value_or(""));
    b.Historys.push_back(std::move(e));
  }
  for (auto& [k, v] : r.ExScoreHistorys) b.ExScoreHistorys[k] = v;
  b.ComboCountsDeal = r.ComboCountsDeal;
  return b;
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
  BoardState b = BoardOf(r);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);

  auto game = DecodeSaveData(bytes);
  if (game && ValidateSaveData(*game) && game->IsPlaying) PlayOn(*game);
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
