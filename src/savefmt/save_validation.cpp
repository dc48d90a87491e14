// Validation of decoded save records.
#include "savefmt/save_validation.h"

#include <set>
#include <string>
#include <utility>

#include "rules/card_state.h"

namespace {

constexpr size_t kLayoutCards = 28;
constexpr size_t kDeckCards = 24;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool ValidCardState(const CardStateSave& s) {
  return s.ID && ParseCardID(*s.ID, nullptr, nullptr) && InRange(static_cast<int>(s.Surface), 0, 1) &&
         InRange(static_cast<int>(s.Area), 0, 2);
}

// Every entry is keyed by its own card identifier.
bool ValidTable(const OrderedMap<std::string, CardStateSave>& table, std::set<std::string>& seen) {
  for (const auto& [key, s] : table) {
    if (!ParseCardID(key, nullptr, nullptr) || !ValidCardState(s) || *s.ID != key) return false;
    if (!seen.insert(key).second) return false;
  }
  return true;
}

// A history card: null identifier with no state, or a known card with its own state.
bool ValidHistoryCard(const NullableString& id, const std::optional<CardStateSave>& state,
                      const std::set<std::string>& cards) {
  if (!id) return !state;
  return state && cards.count(*id) && ValidCardState(*state) && *state->ID == *id;
}

bool ValidOpenCard(const NullableString& id, const SaveData& save) {
  return !id || id->empty() || save.DeckCards.Contains(*id);
}

bool SortedHighestFirst(const std::vector<GameScore>& list, int GameScore::*key) {
  if (list.size() > ScoreState::MaxTops) return false;
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i - 1].*key < list[i].*key) return false;
  }
  return true;
}

}  // namespace

bool ValidateSaveData(const SaveData& save) {
  if (!save.IsPlaying) return true;
  if (save.LayoutCards.size() != kLayoutCards || save.DeckCards.size() != kDeckCards) return false;
  std::set<std::string> cards;
  if (!ValidTable(save.LayoutCards, cards) || !ValidTable(save.DeckCards, cards)) return false;

  std::set<std::pair<int, int>> places;
  for (const auto& [key, s] : save.LayoutCards) {
    if (!InRange(s.YIndex, 1, Define::LayoutLevel) || !InRange(s.XIndex, 1, s.YIndex)) return false;
    if (!places.emplace(s.YIndex, s.XIndex).second) return false;
  }

  std::set<std::string> guids;
  for (const HistorySave& h : save.Historys) {
    if (!InRange(static_cast<int>(h.Action), 0, 2)) return false;
    if (!ValidHistoryCard(h.BackupID1, h.BackupState1, cards)) return false;
    if (!ValidHistoryCard(h.BackupID2, h.BackupState2, cards)) return false;
    if (h.GUID && !guids.insert(*h.GUID).second) return false;
  }

  return ValidOpenCard(save.DeckOpenCardID, save) && ValidOpenCard(save.AltDeckOpenCardID, save);
}

bool ValidateScoreState(const ScoreState& score) {
  return SortedHighestFirst(score.ScoreTops, &GameScore::Score) &&
         SortedHighestFirst(score.MaxCombosTops, &GameScore::MaxCombos) &&
         SortedHighestFirst(score.PyramidsTops, &GameScore::Pyramids);
}

bool SanitizeSettingState(SettingState& setting, Define::Language firstStartLanguage) {
  bool changed = false;
  if (!InRange(static_cast<int>(setting.Language), 0, static_cast<int>(Define::Language::Russian))) {
    setting.Language = firstStartLanguage;
    changed = true;
  }
  if (!InRange(static_cast<int>(setting.LayoutType), 0, static_cast<int>(Define::LayoutType::Bottom))) {
    setting.LayoutType = Define::LayoutType::Normal;
    changed = true;
  }
  if (!InRange(setting.BackColor, 0, 11)) {
    setting.BackColor = static_cast<int>(Define::BackColor::C00);
    changed = true;
  }
  return changed;
}
