// Validation of decoded save records.
#include "savefmt/save_validation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "rules/board_rules.h"
#include "rules/board_state.h"
#include "rules/card_state.h"
#include "savefmt/utf8.h"

namespace {

constexpr size_t kLayoutCards = 28;
constexpr size_t kDeckCards = 24;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool ValidText(const NullableString& s) { return !s || IsValidUtf8(*s); }

// What one removal can score: the apex row's bonus and the removal itself.
constexpr int kMaxRemovalScore = 1000 + 5;

// A place on the table: the view is 10 world units high, so anything this far out is no card's.
bool ValidPosition(float v) { return std::isfinite(v) && std::fabs(v) <= SaveLimits::kMaxPosition; }

bool ValidCardState(const CardStateSave& s) {
  return s.ID && ParseCardID(*s.ID, nullptr, nullptr) && InRange(static_cast<int>(s.Surface), 0, 1) &&
         InRange(static_cast<int>(s.Area), 0, 2) && ValidPosition(s.PosiX) && ValidPosition(s.PosiY) &&
         ValidPosition(s.PosiZ);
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

// The stock and the waste as the rules keep them: DeckIndex a permutation of 1..24 in table order, each
// card's area matching its pile, the stock's open card its lowest card left and the waste's top its
// highest (both empty exactly when the pile is).
bool ValidPiles(const SaveData& save) {
  int expected = 1;
  const std::string* lowestStock = nullptr;
  const std::string* highestWaste = nullptr;
  for (const auto& [key, s] : save.DeckCards) {
    if (s.DeckIndex != expected++) return false;
    if (s.Area != (s.IsTrashed ? Define::CardArea::AltDeck : Define::CardArea::Deck)) return false;
    if (s.IsRemoved) continue;
    if (!s.IsTrashed && !lowestStock) lowestStock = &key;
    if (s.IsTrashed) highestWaste = &key;
  }
  auto names = [](const NullableString& open, const std::string* want) {
    if (!open || open->empty()) return want == nullptr;
    return want && *open == *want;
  };
  return names(save.DeckOpenCardID, lowestStock) && names(save.AltDeckOpenCardID, highestWaste);
}

// No removed pyramid card lies under a card still in place.
bool ValidPyramid(const SaveData& save) {
  bool inPlace[Define::LayoutLevel + 2][Define::LayoutLevel + 2] = {};
  for (const auto& [key, s] : save.LayoutCards) {
    if (s.Area != Define::CardArea::Layout) return false;
    if (!s.IsRemoved) inPlace[s.YIndex][s.XIndex] = true;
  }
  for (const auto& [key, s] : save.LayoutCards)
    if (s.IsRemoved && (inPlace[s.YIndex + 1][s.XIndex] || inPlace[s.YIndex + 1][s.XIndex + 1])) return false;
  return true;
}

// The counters within what play can reach, so that nothing the game adds to them can overflow.
bool ValidCounters(const SaveData& save) {
  using L = SaveLimits;
  for (int c : {save.Continues, save.Pyramids, save.UndoCountDeal, save.HintCountDeal, save.MaxComboCount,
                save.DrawCountDeal, save.UndoCount, save.HintCount, save.ComboCountGame, save.DrawCount})
    if (!InRange(c, 0, L::kMaxCount)) return false;
  if (!InRange(save.Score, 0, L::kMaxScore)) return false;
  if (!InRange(save.Draws, 0, Define::MaxDraws) || !InRange(save.DeelRefresh, 0, Define::MaxDeelRefresh))
    return false;
  if (save.ComboCountsDeal.size() > L::kMaxChains) return false;
  for (int c : save.ComboCountsDeal)
    if (!InRange(c, 0, L::kMaxCount)) return false;
  for (const auto& [key, bonus] : save.ExScoreHistorys)
    if (!IsValidUtf8(key) || !InRange(bonus, 0, L::kMaxBonus)) return false;
  return true;
}

// The pyramid cards the history removes are exactly the removed ones, each by one move: a card gone
// without its move would be lost for good, as undo could never bring it back.
bool EveryRemovedPyramidCardHasItsMove(const SaveData& save) {
  std::set<std::string> removed, moved;
  for (const auto& [key, s] : save.LayoutCards)
    if (s.IsRemoved) removed.insert(key);
  for (const HistorySave& h : save.Historys) {
    if (h.Action != Define::Action::Remove) continue;
    for (const NullableString* id : {&h.BackupID1, &h.BackupID2})
      if (*id && save.LayoutCards.Contains(**id) && !moved.insert(**id).second) return false;
  }
  return removed == moved;
}

// The history is one deal's moves: its removals still removed, its re-decks those spent, its draws at
// most one pass of the stock per re-deck.
bool ValidHistoryCounts(const SaveData& save) {
  int removedCards = 0, removalCards = 0, redecks = 0, draws = 0;
  for (const auto* table : {&save.LayoutCards, &save.DeckCards})
    for (const auto& [key, s] : *table) removedCards += s.IsRemoved;
  for (const HistorySave& h : save.Historys) {
    if (!InRange(h.Score, 0, h.Action == Define::Action::Remove ? kMaxRemovalScore : 0)) return false;
    switch (h.Action) {
      case Define::Action::Remove:
        if (!h.BackupID1) return false;
        removalCards += 1 + (h.BackupID2 ? 1 : 0);
        break;
      case Define::Action::Draw:
        if (!h.BackupID1 || h.BackupID2 || !save.DeckCards.Contains(*h.BackupID1)) return false;
        ++draws;
        break;
      case Define::Action::ReDeck:
        if (h.BackupID1 || h.BackupID2) return false;
        ++redecks;
        break;
    }
  }
  if (!EveryRemovedPyramidCardHasItsMove(save)) return false;
  return removalCards <= removedCards && redecks + save.Draws <= Define::MaxDraws &&
         draws <= static_cast<int>(kDeckCards) * (redecks + 1);
}

bool SortedHighestFirst(const std::vector<GameScore>& list, int GameScore::*key) {
  if (list.size() > ScoreState::MaxTops) return false;
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i - 1].*key < list[i].*key) return false;
  }
  return true;
}

// The piles and the pyramid of a board as ValidPiles and ValidPyramid want them.
bool ConsistentBoard(const BoardState& b) {
  const std::string* lowestStock = nullptr;
  const std::string* highestWaste = nullptr;
  int lowest = 0, highest = 0;
  for (const auto& [key, d] : b.DeckCards) {
    if (d.IsRemoved) continue;
    if (!d.IsTrashed && (!lowestStock || d.DeckIndex < lowest)) lowestStock = &key, lowest = d.DeckIndex;
    if (d.IsTrashed && (!highestWaste || d.DeckIndex > highest)) highestWaste = &key, highest = d.DeckIndex;
  }
  auto names = [](const std::string& open, const std::string* want) {
    return open.empty() ? want == nullptr : want && open == *want;
  };
  if (!names(b.DeckOpenCardID, lowestStock) || !names(b.AltDeckOpenCardID, highestWaste)) return false;
  if (!InRange(b.Draws, 0, Define::MaxDraws)) return false;
  bool inPlace[Define::LayoutLevel + 2][Define::LayoutLevel + 2] = {};
  for (const auto& [key, l] : b.LayoutCards)
    if (!l.IsRemoved) inPlace[l.YIndex][l.XIndex] = true;
  for (const auto& [key, l] : b.LayoutCards)
    if (l.IsRemoved && (inPlace[l.YIndex + 1][l.XIndex] || inPlace[l.YIndex + 1][l.XIndex + 1])) return false;
  return true;
}

// Taking back every move of the history, as undo does, passes through sound boards only.
bool HistoryUndoesCleanly(const SaveData& save) {
  BoardState b;
  b.Draws = save.Draws;
  b.DeckOpenCardID = save.DeckOpenCardID.value_or("");
  b.AltDeckOpenCardID = save.AltDeckOpenCardID.value_or("");
  for (const auto& [key, s] : save.DeckCards) {
    DeckCard d(s.Sort, s.DeckIndex, s.Surface);
    d.IsRemoved = s.IsRemoved;
    d.IsTrashed = s.IsTrashed;
    d.Area = s.Area;
    b.DeckCards[key] = d;
  }
  for (const auto& [key, s] : save.LayoutCards) {
    LayoutCard l(s.Sort, s.XIndex, s.YIndex, s.Surface);
    l.IsRemoved = s.IsRemoved;
    b.LayoutCards[key] = l;
  }
  auto state = [](const std::optional<CardStateSave>& s) -> std::shared_ptr<CardState> {
    if (!s) return nullptr;
    auto st = std::make_shared<CardState>(s->Surface, s->Area, s->Sort);
    st->IsRemoved = s->IsRemoved;
    return st;
  };
  for (const HistorySave& h : save.Historys) {
    auto s1 = state(h.BackupState1), s2 = state(h.BackupState2);
    b.Historys.emplace_back(h.Action, 0, s1 ? h.BackupID1 : std::nullopt, s1, s2 ? h.BackupID2 : std::nullopt,
                            s2);
  }
  auto removed = [&](const std::optional<std::string>& id) {
    if (!id) return true;
    if (const DeckCard* d = b.DeckCards.Find(*id)) return d->IsRemoved;
    const LayoutCard* l = b.LayoutCards.Find(*id);
    return l && l->IsRemoved;
  };
  while (!b.Historys.empty()) {
    // The move taken back is the one that made the board: its cards are where it left them.
    const History& h = b.Historys.back();
    switch (h.Action) {
      case Define::Action::Remove:
        if (!removed(h.BackupID1) || !removed(h.BackupID2)) return false;
        break;
      case Define::Action::Draw:
        if (!h.BackupID1 || b.AltDeckOpenCardID != *h.BackupID1) return false;
        break;
      case Define::Action::ReDeck:
        if (!b.AltDeckOpenCardID.empty()) return false;
        break;
    }
    rules::UndoLast(b);
    if (!ConsistentBoard(b)) return false;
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
    if (!ValidText(h.GUID)) return false;
    if (h.GUID && !guids.insert(*h.GUID).second) return false;
  }

  return ValidText(save.ScoreGUID) && ValidCounters(save) && ValidPiles(save) && ValidPyramid(save) &&
         ValidHistoryCounts(save) && HistoryUndoesCleanly(save);
}

bool ValidateScoreState(const ScoreState& score) {
  if (!SortedHighestFirst(score.ScoreTops, &GameScore::Score) ||
      !SortedHighestFirst(score.MaxCombosTops, &GameScore::MaxCombos) ||
      !SortedHighestFirst(score.PyramidsTops, &GameScore::Pyramids) || score.GameCount < 0)
    return false;
  // A game's figures and the totals are sums of counts: none below zero. (What the last addition
  // added may be, for a continued game whose figure fell.)
  auto counts = [](const GameScore& g) {
    for (int v : {g.Continues, g.Score, g.MaxCombos, g.Pyramids, g.Undos, g.Hints, g.Combos, g.DrawCount})
      if (v < 0) return false;
    return ValidText(g.GUID);
  };
  for (const std::optional<GameScore>* g : {&score.Total, &score.Last})
    if (*g && !counts(**g)) return false;
  for (const auto* list : {&score.ScoreTops, &score.MaxCombosTops, &score.PyramidsTops})
    for (const GameScore& g : *list)
      if (!counts(g)) return false;
  // Each best is one game's figure, and the total holds that game's figure among others.
  if (score.Total) {
    const GameScore& t = *score.Total;
    auto within = [](const std::vector<GameScore>& list, int GameScore::*key, int total) {
      return list.empty() || list.front().*key <= total;
    };
    if (!within(score.ScoreTops, &GameScore::Score, t.Score) ||
        !within(score.MaxCombosTops, &GameScore::MaxCombos, t.MaxCombos) ||
        !within(score.PyramidsTops, &GameScore::Pyramids, t.Pyramids))
      return false;
  }
  return true;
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
  // Kept at what the game writes: no rotation, and the left-handed board (1) or not (0).
  if (setting.ScreenRotate != 0) {
    setting.ScreenRotate = 0;
    changed = true;
  }
  if (!InRange(setting.RightLeftLayoutType, 0, 1)) {
    setting.RightLeftLayoutType = 0;
    changed = true;
  }
  if (!InRange(setting.BackColor, 0, 11)) {
    setting.BackColor = static_cast<int>(Define::BackColor::C00);
    changed = true;
  }
  for (int* count : {&setting.BootCount, &setting.Coin}) {
    int clamped = std::clamp(*count, 0, SaveLimits::kMaxCount);
    if (clamped != *count) {
      *count = clamped;
      changed = true;
    }
  }
  return changed;
}
