// Undo of single moves and of a whole deal: rules::UndoLast restores the records, the cards are moved
// back to the places they give. Redo: rules::RedoLast puts an undone move back, and the cards make the
// move's own motions again.
#include <algorithm>

#include "common/saturate.h"
#include "common/timing.h"
#include "game/card_view.h"
#include "game/pyramid_manager.h"
#include "rules/board_rules.h"
#include "ui/menu_manager.h"

using eng::Sequence;

void PyramidManager::TurnStockCardDown(const std::string& id) {
  if (id.empty()) return;
  Card** open = Cards.Find(id);
  if (!open) return;
  eng::GameObject* go = (*open)->gameObject;
  StartSequence(RoutateObjectY(go, 180, Timing::kMove, 0, nullptr));
  SwitchCardBack(go, true);
}

std::optional<std::vector<eng::SequenceHandle>> PyramidManager::Undo(bool isAllUndo) {
  if (!isAllUndo && IsMoving()) return std::nullopt;
  std::vector<eng::SequenceHandle> list;
  CancelHint();
  CancelSelected();
  auto r = rules::UndoLast(board_, redo_);
  if (!r) return list;
  if (Moves > 0) Moves -= 1;
  for (size_t i = 0; i < r->cards.size(); ++i) {
    const rules::UndoCard& u = r->cards[i];
    Card** c = Cards.Find(u.id);
    if (!c) continue;
    switch (r->action) {
      case Define::Action::Draw:
        list.push_back(StartSequence(DrawCancelMove(*c, u, isAllUndo)));
        break;
      case Define::Action::ReDeck:
        list.push_back(StartSequence(ReDeckCancelMove(
            u.id, isAllUndo ? 0.0f : static_cast<float>(i) * Timing::kReDeckStagger, isAllUndo)));
        break;
      case Define::Action::Remove:
        list.push_back(StartSequence(RemoveCancelMove(*c, u, isAllUndo)));
        break;
    }
  }
  if (r->redeckRestored && drawsText) drawsText->text = FormatCount(board_.Draws, Define::MaxDraws);
  if (!isAllUndo)
    PlaySoundEffect(r->action == Define::Action::ReDeck ? Define::SoundEffect::ReDeck
                                                        : Define::SoundEffect::Cancel);
  UpdateUnderDeckMark();
  if (scoreText) scoreText->text = std::to_string(ShownScore());
  if (!isAllUndo) {
    SwitchDealButton();
    StartSequence(SwitchEndButtonMove(false));
    SaveMove("undo");
  }
  return list;
}

void PyramidManager::AllUndo() {
  if (IsMoving() || IsShowDialog || !SettingsLoaded()) return;
  ShowTwoChoiceDialog("Q_002", [this] { StartSequence(AllUndoSequence()); });
}

Sequence PyramidManager::AllUndoSequence() {
  eng::CountGuard moving(MovingCount());
  std::vector<eng::SequenceHandle> all;
  size_t k = board_.Historys.size();
  for (size_t i = 0; i < k; ++i)
    if (auto l = Undo(true)) all.insert(all.end(), l->begin(), l->end());
  SwitchDealButton();
  StartSequence(SwitchEndButtonMove(false));
  PlaySoundEffect(Define::SoundEffect::ReDeck);
  SaveMove("undoall");
  co_await eng::Seconds(Timing::kAllUndoHold);
}

Sequence PyramidManager::DrawCancelMove(Card* c, rules::UndoCard u, bool isAllUndo) {
  eng::CountGuard moving(MovingCount());
  TurnStockCardDown(u.prevDeckOpen);
  const DeckCard& dc = board_.DeckCards.at(u.id);
  StartSequence(MoveObject(c->gameObject, Location("DECK", dc.DeckIndex * 0.001f), Timing::kMove, 0, true,
                           false, 0, nullptr));
  SetCardSortingOrder(c->gameObject, CardView::DeckOrder(dc.DeckIndex), true, false);
  if (!isAllUndo) co_await eng::Seconds(Timing::kHold);
}

Sequence PyramidManager::RemoveCancelMove(Card* c, rules::UndoCard u, bool isAllUndo) {
  eng::CountGuard moving(MovingCount());
  eng::GameObject* go = c->gameObject;
  float z = go->transform.position().z;
  ResetCardRigid(c);
  switch (u.area) {
    case Define::CardArea::Deck: {
      TurnStockCardDown(u.prevDeckOpen);
      StartSequence(MoveObject(go, Location("DECK", z), Timing::kMove, 0, true, false, 0, nullptr));
      SetCardSortingOrder(go, CardView::DeckOrder(board_.DeckCards.at(u.id).DeckIndex), true, false);
      break;
    }
    case Define::CardArea::AltDeck: {
      StartSequence(MoveObject(go, Location("ALTDECK", z), Timing::kMove, 0, true, false, 0, nullptr));
      Card** top = u.prevAltOpen.empty() ? nullptr : Cards.Find(u.prevAltOpen);
      SetCardSortingOrder(go, CardView::OrderAbove(top ? *top : nullptr), true, false);
      break;
    }
    case Define::CardArea::Layout: {
      const LayoutCard& lc = board_.LayoutCards.at(u.id);
      StartSequence(MoveObject(go, Location(LayoutKey(lc.YIndex, lc.XIndex), z), Timing::kMove, 0, true,
                               false, 0, nullptr));
      SetCardSortingOrder(go, CardView::LayoutOrder(lc.YIndex, lc.XIndex), false, false);
      break;
    }
  }
  if (!isAllUndo) co_await eng::Seconds(Timing::kHold);
}

Sequence PyramidManager::ReDeckCancelMove(std::string id, float waitTime, bool isAllUndo) {
  eng::CountGuard moving(MovingCount());
  Card* c = Cards.at(id);
  eng::GameObject* go = c->gameObject;
  float z = go->transform.position().z;
  co_await MoveObject(go, Location("ALTDECK", -z), Timing::kMove, waitTime, true, true, 0, nullptr);
  // The face the records give it now: an older draw's take-back in the same undo-all may already have
  // put it back on the stock.
  const DeckCard* rec = board_.DeckCards.Find(id);
  SwitchCardBack(go, rec && !rec->IsRemoved && !rec->IsTrashed && id != board_.DeckOpenCardID);
  int order = 0;
  if (isAllUndo) {
    order = CardView::DeckOrder(board_.DeckCards.at(id).DeckIndex);
  } else if (Card** top = board_.AltDeckOpenCardID.empty() ? nullptr : Cards.Find(board_.AltDeckOpenCardID)) {
    order = CardView::OrderAbove(*top);
  }
  SetCardSortingOrder(go, order, true, false);
  if (isAllUndo) {
    co_return;
  }
  co_await eng::Seconds(waitTime + Timing::kHold);
}

bool PyramidManager::Redo() {
  if (IsMoving() || !CanRedo()) return false;
  CancelHint();
  CancelSelected();
  auto r = rules::RedoLast(board_, redo_);
  if (!r) return false;
  SatAddTo(Moves, 1);
  switch (r->action) {
    case Define::Action::Draw:
      if (Cards.Contains(r->drawn)) StartSequence(DrawMove(r->drawn, r->prevAltOpen));
      ShowDeckOpenCard(r->newDeckOpen);
      PlaySoundEffect(Define::SoundEffect::Draw);
      break;
    case Define::Action::ReDeck: {
      for (size_t i = 0; i < r->redecked.size(); ++i)
        StartSequence(ReDeckMove(r->redecked[i].first, r->redecked[i].second,
                                 static_cast<float>(i) * Timing::kReDeckStagger));
      if (Card** top = r->newDeckOpen.empty() ? nullptr : Cards.Find(r->newDeckOpen)) {
        eng::GameObject* go = (*top)->gameObject;
        StartSequence(RoutateObjectY(go, 0, Timing::kMove, Timing::kReDeckFlip,
                                     [this, go] { SwitchCardBack(go, false); }));
      }
      if (drawsText) StartSequence(TextSetAnimate(drawsText, FormatCount(board_.Draws, Define::MaxDraws)));
      PlaySoundEffect(Define::SoundEffect::ReDeck);
      break;
    }
    case Define::Action::Remove:
      for (const std::string& id : r->removed)
        if (Card** c = Cards.Find(id)) StartSequence(RemoveMove(*c));
      ShowDeckOpenCard(r->newDeckOpen);
      PlaySoundEffect(Define::SoundEffect::Remove_1);
      break;
  }
  UpdateUnderDeckMark();
  if (scoreText) StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
  if (IsGameOver())
    StartSequence(SwitchEndButtonMove(true));
  else
    SwitchDealButton();
  SaveMove("redo");
  return true;
}
