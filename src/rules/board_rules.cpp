// Rule changes of a deal; see board_rules.h.
#include "rules/board_rules.h"

#include <algorithm>
#include <cstdint>

#include "common/saturate.h"

namespace rules {

namespace {
std::shared_ptr<CardState> Copy(const CardState* s) {
  if (auto* d = dynamic_cast<const DeckCard*>(s)) return std::make_shared<DeckCard>(*d);
  if (auto* l = dynamic_cast<const LayoutCard*>(s)) return std::make_shared<LayoutCard>(*l);
  return std::make_shared<CardState>(*s);
}
}  // namespace

void ResetGame(BoardState& b, ComboChain& chain) {
  b.Score = 0;
  b.DeelRefresh = Define::MaxDeelRefresh;
  b.ComboCount = b.MaxComboCount = 0;
  b.HintCountDeal = 0;
  ForgetDealCounters(b);
  chain.Reset();
}

void ForgetDealCounters(BoardState& b) {
  b.UndoCountDeal = 0;
  b.DrawCountDeal = 0;
  b.ComboCountsDeal.clear();
}

void AddDealToGame(BoardState& b, int& undoCount, int& drawCount, int& comboCountGame) {
  SatAddTo(undoCount, b.UndoCountDeal);
  SatAddTo(drawCount, b.DrawCountDeal);
  long long chained = 0;
  for (int n : b.ComboCountsDeal) chained += n;
  SatAddTo(comboCountGame, chained);
  ForgetDealCounters(b);
}

void GrantContinue(BoardState& b) { b.DeelRefresh = Define::MaxDeelRefresh; }

void ResetDeal(BoardState& b) {
  b.LayoutCards = LayoutCardTable{};
  b.DeckCards = DeckCardTable{};
  b.DeckOpenCardID.clear();
  b.AltDeckOpenCardID.clear();
  b.Historys.clear();
  b.ExScoreHistorys.clear();
  b.UndoCountDeal = 0;
  b.ComboCountsDeal.clear();
  b.DrawCountDeal = 0;
  b.HintCountDeal = 0;
  b.Draws = Define::MaxDraws;
}

void Deal(BoardState& b, const std::vector<std::pair<int, std::string>>& dealt) {
  b.LayoutCards = LayoutCardTable{};
  b.DeckCards = DeckCardTable{};
  size_t pos = 0;
  for (int y = 1; y <= Define::LayoutLevel; ++y)
    for (int x = 1; x <= y && pos < dealt.size(); ++x, ++pos)
      b.LayoutCards[dealt[pos].second] = LayoutCard(dealt[pos].first, x, y, Define::DisplaySurface::Front);
  for (int j = 1; pos < dealt.size(); ++j, ++pos)
    b.DeckCards[dealt[pos].second] = DeckCard(dealt[pos].first, j, Define::DisplaySurface::Front);
  b.DeckOpenCardID = b.DeckCards.empty() ? std::string() : b.DeckCards.front().first;
  b.AltDeckOpenCardID.clear();
}

bool ReDeal(BoardState& b) {
  if (b.DeelRefresh <= 0) return false;
  b.DeelRefresh -= 1;
  return true;
}

const std::string& TurnUpNextStockCard(BoardState& b) {
  b.DeckOpenCardID = b.NextDeckOpenCard();
  return b.DeckOpenCardID;
}

void UncoverWasteCard(BoardState& b) { b.AltDeckOpenCardID = b.WasteCardBeneath(); }

std::optional<DrawResult> Draw(BoardState& b) {
  if (b.DeckOpenCardID.empty() || !b.DeckCards.Contains(b.DeckOpenCardID)) return std::nullopt;
  DrawResult r;
  r.drawn = b.DeckOpenCardID;
  r.prevAltOpen = b.AltDeckOpenCardID;
  b.Historys.emplace_back(Define::Action::Draw, 0, r.drawn,
                          std::make_shared<DeckCard>(b.DeckCards.at(r.drawn)), std::nullopt, nullptr);
  b.PutAltDeckCard(r.drawn);
  // The next stock card after the one just drawn (still named as the open one).
  r.newDeckOpen = TurnUpNextStockCard(b);
  SatAddTo(b.DrawCountDeal, 1);
  return r;
}

bool CanReDeck(const BoardState& b) {
  return b.DeckOpenCardID.empty() && !b.AltDeckOpenCardID.empty() && b.Draws > 0;
}

std::optional<ReDeckResult> ReDeck(BoardState& b) {
  if (!CanReDeck(b)) return std::nullopt;
  ReDeckResult r;
  for (auto& [id, dc] : b.DeckCards)
    if (dc.IsTrashed && !dc.IsRemoved) r.cards.emplace_back(id, dc);
  if (r.cards.empty()) return std::nullopt;
  b.Historys.emplace_back(Define::Action::ReDeck, 0, std::nullopt, nullptr, std::nullopt, nullptr);
  r.newDeckOpen = r.cards.front().first;
  b.DeckOpenCardID = r.newDeckOpen;
  b.AltDeckOpenCardID.clear();
  for (auto& [id, before] : r.cards) {
    DeckCard& dc = b.DeckCards.at(id);
    dc.IsTrashed = false;
    dc.Area = Define::CardArea::Deck;
  }
  b.Draws -= 1;
  return r;
}

std::optional<RemoveResult> Remove(BoardState& b, const std::string& id1, const std::string& id2) {
  bool pair = !id2.empty();
  if (!b.IsCanSelect(id1) || (pair && (id2 == id1 || !b.IsCanSelect(id2)))) return std::nullopt;
  int n1 = BoardState::NumberOf(id1);
  if (pair ? !BoardState::IsCanRemove(n1, BoardState::NumberOf(id2)) : n1 != 13) return std::nullopt;
  DeckCard* d1 = b.DeckCards.Find(id1);
  DeckCard* d2 = pair ? b.DeckCards.Find(id2) : nullptr;
  LayoutCard* l1 = d1 ? nullptr : b.LayoutCards.Find(id1);
  LayoutCard* l2 = (pair && !d2) ? b.LayoutCards.Find(id2) : nullptr;
  CardState* s1 = d1 ? static_cast<CardState*>(d1) : l1;
  CardState* s2 = pair ? (d2 ? static_cast<CardState*>(d2) : l2) : nullptr;
  if (!s1 || (pair && !s2)) return std::nullopt;

  RemoveResult r;
  r.bothFromStock = d1 && d2;
  r.rowBonus = b.CalcRemoveScore(l1, l2);
  int score = r.rowBonus + kRemoveScore;
  SatAddTo(b.Score, score);
  History h(Define::Action::Remove, score, id1, Copy(s1),
            pair ? std::optional<std::string>(id2) : std::nullopt, s2 ? Copy(s2) : nullptr);
  r.guid = h.GUID;
  b.Historys.push_back(std::move(h));

  s1->IsRemoved = true;
  if (s2) s2->IsRemoved = true;
  r.fromDeck = s1->Area == Define::CardArea::Deck || (s2 && s2->Area == Define::CardArea::Deck);
  r.fromAlt = s1->Area == Define::CardArea::AltDeck || (s2 && s2->Area == Define::CardArea::AltDeck);
  if (r.fromDeck) r.newDeckOpen = TurnUpNextStockCard(b);
  if (r.fromAlt) UncoverWasteCard(b);
  for (LayoutCard* l : {l1, l2})
    if (l && b.IsRowCleared(l->YIndex)) r.clearedRows.push_back({l->YIndex, l->XIndex});
  r.pyramidCleared = !b.AnyPyramidCardLeft();
  if (r.pyramidCleared) {
    r.noUndoBonus = b.UndoCountDeal == 0 ? kNoUndoBonus : 0;
    r.noHintBonus = b.HintCountDeal == 0 ? kNoHintBonus : 0;
    SatAddTo(b.Score, r.noUndoBonus);
    SatAddTo(b.Score, r.noHintBonus);
  }
  return r;
}

void UseHint(BoardState& b) { SatAddTo(b.HintCountDeal, 1); }

std::optional<UndoResult> UndoLast(BoardState& b) {
  if (b.Historys.empty()) return std::nullopt;
  const History& h = b.Historys.back();
  UndoResult r;
  r.action = h.Action;
  switch (h.Action) {
    case Define::Action::Draw: {
      if (h.BackupID1 && b.DeckCards.Contains(*h.BackupID1)) {
        const std::string& id = *h.BackupID1;
        UndoCard u{id, Define::CardArea::Deck, b.DeckOpenCardID, b.AltDeckOpenCardID};
        DeckCard& dc = b.DeckCards.at(id);
        dc.Area = h.BackupState1 ? h.BackupState1->Area : Define::CardArea::Deck;
        dc.IsTrashed = false;
        b.DeckOpenCardID = id;
        b.AltDeckOpenCardID = b.WasteCardBeneath();
        r.cards.push_back(std::move(u));
      }
      b.DrawCountDeal -= 1;
      break;
    }
    case Define::Action::ReDeck: {
      std::vector<std::string> inStock;
      for (auto& [id, dc] : b.DeckCards)
        if (!dc.IsRemoved && !dc.IsTrashed) inStock.push_back(id);
      if (!inStock.empty()) {
        b.DeckOpenCardID.clear();
        for (auto& id : inStock) {
          r.cards.push_back({id, Define::CardArea::AltDeck, b.DeckOpenCardID, b.AltDeckOpenCardID});
          b.AltDeckOpenCardID = id;
          DeckCard& dc = b.DeckCards.at(id);
          dc.IsTrashed = true;
          dc.Area = Define::CardArea::AltDeck;
        }
        b.Draws += 1;
        r.redeckRestored = true;
      }
      break;
    }
    case Define::Action::Remove: {
      auto one = [&](const std::optional<std::string>& id, const std::shared_ptr<CardState>& backup) {
        if (!id || id->empty() || !backup) return;
        CardState* state = nullptr;
        UndoCard u{*id, backup->Area, b.DeckOpenCardID, b.AltDeckOpenCardID};
        switch (backup->Area) {
          case Define::CardArea::Deck:
            if ((state = b.DeckCards.Find(*id))) b.DeckOpenCardID = *id;
            break;
          case Define::CardArea::AltDeck:
            if ((state = b.DeckCards.Find(*id))) b.AltDeckOpenCardID = *id;
            break;
          case Define::CardArea::Layout:
            state = b.LayoutCards.Find(*id);
            break;
        }
        if (!state) return;
        state->IsRemoved = backup->IsRemoved;
        r.cards.push_back(std::move(u));
      };
      one(h.BackupID1, h.BackupState1);
      one(h.BackupID2, h.BackupState2);
      b.ComboCount = 0;
      break;
    }
  }
  int bonus = 0;
  if (const int* x = b.ExScoreHistorys.Find(h.GUID + "_C")) {
    bonus = *x;
    b.ExScoreHistorys.Erase(h.GUID + "_C");
    if (!b.ComboCountsDeal.empty()) {
      int c = b.ComboCountsDeal.back();
      b.ComboCountsDeal.pop_back();
      if (c == b.MaxComboCount)
        b.MaxComboCount = b.ComboCountsDeal.empty()
                              ? 0
                              : *std::max_element(b.ComboCountsDeal.begin(), b.ComboCountsDeal.end());
    }
    b.MaxComboCount = std::max(b.MaxComboCount, b.ComboCount);
  }
  r.scoreBack = bonus + h.Score;
  SatAddTo(b.Score, -static_cast<long long>(r.scoreBack));
  SatAddTo(b.UndoCountDeal, 1);
  b.Historys.pop_back();
  return r;
}

std::optional<UndoResult> UndoLast(BoardState& b, RedoList& redo) {
  if (b.Historys.empty()) return std::nullopt;
  redo.boards.push_back(b);
  return UndoLast(b);
}

std::optional<RedoResult> RedoLast(BoardState& b, RedoList& redo) {
  if (redo.empty()) return std::nullopt;
  BoardState next = std::move(redo.boards.back());
  redo.boards.pop_back();
  RedoResult r;
  r.action = next.Historys.empty() ? Define::Action::Draw : next.Historys.back().Action;
  r.scoreGain = next.Score - b.Score;
  switch (r.action) {
    case Define::Action::Draw:
      r.drawn = b.DeckOpenCardID;
      r.prevAltOpen = b.AltDeckOpenCardID;
      break;
    case Define::Action::ReDeck:
      for (auto& [id, dc] : next.DeckCards)
        if (const DeckCard* was = b.DeckCards.Find(id);
            was && was->IsTrashed && !dc.IsTrashed && !dc.IsRemoved)
          r.redecked.emplace_back(id, dc);
      break;
    case Define::Action::Remove:
      for (auto& [id, lc] : next.LayoutCards)
        if (const LayoutCard* was = b.LayoutCards.Find(id); was && !was->IsRemoved && lc.IsRemoved)
          r.removed.push_back(id);
      for (auto& [id, dc] : next.DeckCards)
        if (const DeckCard* was = b.DeckCards.Find(id); was && !was->IsRemoved && dc.IsRemoved)
          r.removed.push_back(id);
      break;
  }
  if (next.DeckOpenCardID != b.DeckOpenCardID) r.newDeckOpen = next.DeckOpenCardID;
  next.UndoCountDeal = b.UndoCountDeal;
  next.HintCountDeal = b.HintCountDeal;
  next.ComboCount = 0;
  b = std::move(next);
  return r;
}

}  // namespace rules
