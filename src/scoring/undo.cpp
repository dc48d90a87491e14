// Undo of single moves and of a whole deal.
#include <algorithm>

#include "game/pyramid_manager.h"
#include "ui/menu_manager.h"

using eng::Sequence;

void PyramidManager::TurnOpenStockCardDown() {
  if (DeckOpenCardID.empty()) return;
  Card** open = Cards.Find(DeckOpenCardID);
  if (!open) return;
  eng::GameObject* go = (*open)->gameObject;
  eng::StartSequence(RoutateObjectY(go, 180, 0.2f, 0, nullptr));
  SwitchCardBack(go, true);
}

std::optional<std::vector<eng::SequenceHandle>> PyramidManager::Undo(bool isAllUndo) {
  if (!isAllUndo && MovingCount > 0) return std::nullopt;
  std::vector<eng::SequenceHandle> list;
  int befCount = MovingCount;
  CancelHint();
  CancelSelected();
  if (Historys.empty()) return list;
  History h = Historys.back();
  switch (h.Action) {
    case Define::Action::Draw: {
      if (h.BackupID1 && Cards.Contains(*h.BackupID1) && DeckCards.Contains(*h.BackupID1))
        list.push_back(eng::StartSequence(DrawCancelMove(Cards.at(*h.BackupID1), h.BackupState1, *h.BackupID1, isAllUndo)));
      DrawCountDeal -= 1;
      if (!isAllUndo) PlaySoundEffect(Define::SoundEffect::Cancel);
      break;
    }
    case Define::Action::ReDeck: {
      std::vector<std::string> inStock;
      for (auto& [id, dc] : DeckCards)
        if (!dc.IsRemoved && !dc.IsTrashed) inStock.push_back(id);
      if (!inStock.empty()) {
        DeckOpenCardID.clear();
        for (size_t i = 0; i < inStock.size(); ++i) {
          list.push_back(eng::StartSequence(
              ReDeckCancelMove(inStock[i], isAllUndo ? 0.0f : static_cast<float>(i) * 0.01f, isAllUndo)));
          DeckCard& dc = DeckCards.at(inStock[i]);
          dc.IsTrashed = true;
          dc.Area = Define::CardArea::AltDeck;
        }
        Draws = Draws + 1;
        if (drawsText) drawsText->text = FormatCount(Draws, Define::MaxDraws);
      }
      if (!isAllUndo) PlaySoundEffect(Define::SoundEffect::ReDeck);
      break;
    }
    case Define::Action::Remove: {
      auto one = [&](const std::optional<std::string>& id, const std::shared_ptr<CardState>& backup) {
        if (!id || id->empty() || !backup || !Cards.Contains(*id)) return;
        list.push_back(eng::StartSequence(RemoveCancelMove(Cards.at(*id), backup, *id, isAllUndo)));
      };
      one(h.BackupID1, h.BackupState1);
      one(h.BackupID2, h.BackupState2);
      ComboCount = 0;
      if (!isAllUndo) PlaySoundEffect(Define::SoundEffect::Cancel);
      break;
    }
  }
  UpdateUnderDeckMark();
  int x = 0;
  if (const int* bonus = ExScoreHistorys.Find(h.GUID + "_C")) {
    x = *bonus;
    ExScoreHistorys.Erase(h.GUID + "_C");
    if (!ComboCountsDeal.empty()) {
      int c = ComboCountsDeal.back();
      ComboCountsDeal.pop_back();
      if (c == MaxComboCount)
        MaxComboCount = ComboCountsDeal.empty() ? 0 : *std::max_element(ComboCountsDeal.begin(), ComboCountsDeal.end());
    }
    MaxComboCount = std::max(MaxComboCount, ComboCount);
  }
  Score -= x + h.Score;
  if (scoreText) scoreText->text = std::to_string(Score);
  UndoCountDeal = UndoCountDeal + 1;
  Historys.pop_back();
  if (!isAllUndo) {
    SwitchDealButton();
    eng::StartSequence(SwitchEndButtonMove(false));
    list.push_back(eng::StartSequence(WaitMovingCount(befCount)));
    eng::StartSequence(WaitSequencesAndDoSave(list));
  }
  return list;
}

void PyramidManager::AllUndo() {
  if (MovingCount > 0 || IsShowDialog || !SettingsLoaded()) return;
  ShowTwoChoiceDialog("Q_002", [this] { eng::StartSequence(AllUndoSequence()); });
}

Sequence PyramidManager::AllUndoSequence() {
  ++MovingCount;
  int bef = MovingCount;
  std::vector<eng::SequenceHandle> all;
  size_t k = Historys.size();
  for (size_t i = 0; i < k; ++i)
    if (auto l = Undo(true)) all.insert(all.end(), l->begin(), l->end());
  SwitchDealButton();
  eng::StartSequence(SwitchEndButtonMove(false));
  PlaySoundEffect(Define::SoundEffect::ReDeck);
  all.push_back(eng::StartSequence(WaitMovingCount(bef)));
  eng::StartSequence(WaitSequencesAndDoSave(all));
  co_await eng::Seconds(0.3);
  --MovingCount;
}

Sequence PyramidManager::DrawCancelMove(Card* c, std::shared_ptr<CardState> backup, std::string id, bool isAllUndo) {
  ++MovingCount;
  TurnOpenStockCardDown();
  DeckCard& dc = DeckCards.at(id);
  eng::StartSequence(MoveObject(c->gameObject, Location("DECK", dc.DeckIndex * 0.001f), 0.2f, 0, true, false, 0, nullptr));
  SetCardSortingOrder(c->gameObject, dc.DeckIndex * -10, true, false);
  dc.Area = backup ? backup->Area : Define::CardArea::Deck;
  dc.IsTrashed = false;
  DeckOpenCardID = id;
  ReverseAltDeckCard();
  if (!isAllUndo) co_await eng::Seconds(0.1);
  --MovingCount;
}

Sequence PyramidManager::RemoveCancelMove(Card* c, std::shared_ptr<CardState> backup, std::string id, bool isAllUndo) {
  ++MovingCount;
  eng::GameObject* go = c->gameObject;
  float z = go->transform.position().z;
  CardState* state = nullptr;
  switch (backup->Area) {
    case Define::CardArea::Deck: {
      DeckCard* dc = DeckCards.Find(id);
      if (!dc) break;
      state = dc;
      TurnOpenStockCardDown();
      ResetCardRigid(c);
      eng::StartSequence(MoveObject(go, Location("DECK", z), 0.2f, 0, true, false, 0, nullptr));
      SetCardSortingOrder(go, dc->DeckIndex * -10, true, false);
      DeckOpenCardID = id;
      break;
    }
    case Define::CardArea::AltDeck: {
      DeckCard* dc = DeckCards.Find(id);
      if (!dc) break;
      state = dc;
      ResetCardRigid(c);
      eng::StartSequence(MoveObject(go, Location("ALTDECK", z), 0.2f, 0, true, false, 0, nullptr));
      int order = 0;
      if (!AltDeckOpenCardID.empty())
        if (Card** top = Cards.Find(AltDeckOpenCardID))
          if (auto* sr = (*top)->gameObject->GetComponent<eng::SpriteRenderer>()) order = sr->sortingOrder + 1;
      SetCardSortingOrder(go, order, true, false);
      AltDeckOpenCardID = id;
      break;
    }
    case Define::CardArea::Layout: {
      LayoutCard* lc = LayoutCards.Find(id);
      if (!lc) break;
      state = lc;
      ResetCardRigid(c);
      eng::StartSequence(
          MoveObject(go, Location(LayoutKey(lc->YIndex, lc->XIndex), z), 0.2f, 0, true, false, 0, nullptr));
      SetCardSortingOrder(go, lc->YIndex * 100 + lc->XIndex * 10, false, false);
      break;
    }
  }
  if (!state) {
    --MovingCount;
    co_return;
  }
  state->IsRemoved = backup->IsRemoved;
  if (!isAllUndo) co_await eng::Seconds(0.1);
  --MovingCount;
}

Sequence PyramidManager::ReDeckCancelMove(std::string id, float waitTime, bool isAllUndo) {
  ++MovingCount;
  AltDeckOpenCardID = id;
  Card* c = Cards.at(id);
  eng::GameObject* go = c->gameObject;
  float z = go->transform.position().z;
  co_await MoveObject(go, Location("ALTDECK", -z), 0.2f, waitTime, true, true, 0, nullptr);
  SwitchCardBack(go, false);
  int order = 0;
  if (isAllUndo) {
    order = DeckCards.at(id).DeckIndex * -10;
  } else if (!AltDeckOpenCardID.empty()) {
    if (auto* sr = Cards.at(AltDeckOpenCardID)->gameObject->GetComponent<eng::SpriteRenderer>()) order = sr->sortingOrder + 1;
  }
  SetCardSortingOrder(go, order, true, false);
  if (isAllUndo) {
    --MovingCount;
    co_return;
  }
  co_await eng::Seconds(waitTime + 0.1);
  --MovingCount;
}
