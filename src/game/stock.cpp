// Stock and waste: draw, re-deck and re-deal as the player makes them, the end of a game, the shadow
// tidy-up; the button swaps and the mark are the stock buttons' part.
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "game/stock_buttons.h"
#include "rules/board_rules.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

using eng::Sequence;

void PyramidManager::UpdateUnderDeckMark() {
  if (!underDeckMark) return;
  std::string name = StockButtons::UnderDeckMarkName(board_);
  if (!underDeckMark->sprite || underDeckMark->sprite->name != name) {
    eng::Vec2 size = underDeckMark->sprite ? underDeckMark->sprite->size : eng::Vec2{0.5f, 0.5f};
    underDeckMark->sprite = eng::MakeSprite(name, size);
  }
}

namespace {
// The Draw button's icon and caption fade when a tap can neither draw nor turn the waste over (its
// plate keeps its colour: the coin button takes its normal look from it).
void ShowDrawAvailable(eng::GameObject* draw, bool available) {
  const float alpha = available ? 1.0f : 0.38f;
  for (const char* part : {"Icon", "Label"}) {
    eng::GameObject* go = eng::FindChild(draw, part);
    if (!go) continue;
    if (auto* img = go->GetComponent<eng::Image>()) img->color.a = alpha;
    if (auto* text = go->GetComponent<eng::Text>()) text->color.a = alpha;
  }
}
}  // namespace

void PyramidManager::UpdateStockCount() {
  ShowDrawAvailable(DrawButton.Get(), !board_.DeckOpenCardID.empty() || rules::CanReDeck(board_));
  if (!stockCounter || !stockCountText) return;
  bool show = !board_.DeckCards.empty();
  if (stockCounter->activeSelf() != show) stockCounter->SetActive(show);
  std::string text = std::to_string(board_.StockCount());
  if (stockCountText->text != text) stockCountText->text = text;
}

Sequence PyramidManager::SetDeckCardShadowEnable() {
  co_await eng::Seconds(Timing::kShadowTidy);
  for (bool trashed : {false, true}) {
    std::vector<Card*> group;
    for (auto& [id, dc] : board_.DeckCards)
      if (!dc.IsRemoved && dc.IsTrashed == trashed)
        if (Card** c = Cards.Find(id)) group.push_back(*c);
    for (size_t i = 0; i < group.size(); ++i)
      if (auto* s = group[i]->Part("CardShadow")) s->SetActive(i == 0 || i + 1 == group.size());
  }
}

Sequence PyramidManager::SwitchDealButtonMove(bool isDsip) {
  co_await SwitchButtonMove(DealButton.Get(), DealButtonPosition, isDsip);
}

Sequence PyramidManager::SwitchEndButtonMove(bool isDsip) {
  co_await SwitchButtonMove(EndButton.Get(), EndButtonPosition, isDsip);
}

Sequence PyramidManager::SwitchButtonMove(eng::GameObject* other, eng::Vec3 otherHome, bool isDsip) {
  if (!DrawButton || !StockButtons::NeedsSwap(other, isDsip)) co_return;
  co_await StockButtons::Swap(DrawButton.Get(), DrawButtonPosition, other, otherHome, isDsip, mainCamera,
                              MovingCurve, MovingCount());
  UIController::ActionDiv() = Define::GUIAction::None;
}

// ---- draw, re-deck, re-deal, end ----

bool PyramidManager::IsGameOver() const { return board_.IsGameOverState(); }

bool PyramidManager::SwitchDealButton() {
  bool show = board_.ShouldShowDealButton();
  StartSequence(SwitchDealButtonMove(show));
  return show;
}

void PyramidManager::ShowDeckOpenCard(const std::string& id) {
  if (id.empty()) return;
  eng::GameObject* go = Cards.at(id)->gameObject;
  StartSequence(RoutateObjectY(go, 0, Timing::kMove, 0, [this, go] { SwitchCardBack(go, false); }));
}

void PyramidManager::DrawDeckCard() { ShowDeckOpenCard(rules::TurnUpNextStockCard(board_)); }

void PyramidManager::ReverseAltDeckCard() { rules::UncoverWasteCard(board_); }

void PyramidManager::DrawCard() {
  if (IsMoving()) return;
  CancelHint();
  if (SelectedCard && !board_.LayoutCards.Contains(SelectedCard->ID)) CancelSelected();
  if (auto r = rules::Draw(board_)) {
    StartSequence(DrawMove(r->drawn, r->prevAltOpen));
    ShowDeckOpenCard(r->newDeckOpen);
    UpdateUnderDeckMark();
    PlaySoundEffect(Define::SoundEffect::Draw);
    SaveMove("draw");
    if (IsGameOver())
      StartSequence(SwitchEndButtonMove(true));
    else
      SwitchDealButton();
    return;
  }
  if (IsGameOver()) {
    StartSequence(SwitchEndButtonMove(true));
    return;
  }
  if (!rules::CanReDeck(board_)) {
    PlaySoundEffect(Define::SoundEffect::Cancel);
    CantDrawCount += 1;
    if (CantDrawCount > 2) {
      Hint();
      CantDrawCount = 0;
    }
    Analytics::LogEvent("CantDraw");
    return;
  }
  auto r = rules::ReDeck(board_);
  if (!r) return;
  for (size_t i = 0; i < r->cards.size(); ++i)
    StartSequence(
        ReDeckMove(r->cards[i].first, r->cards[i].second, static_cast<float>(i) * Timing::kReDeckStagger));
  eng::GameObject* top = Cards.at(r->newDeckOpen)->gameObject;
  StartSequence(RoutateObjectY(top, 0, Timing::kMove, Timing::kReDeckFlip,
                               [this, top] { SwitchCardBack(top, false); }));
  StartSequence(TextSetAnimate(drawsText, FormatCount(board_.Draws, Define::MaxDraws)));
  PlaySoundEffect(Define::SoundEffect::ReDeck);
  SaveMove("redeck");
}

void PyramidManager::DealCard() {
  if (IsMoving() || !rules::ReDeal(board_)) return;
  IsWillShowInterstitial = false;
  StartSequence(TextSetAnimate(deelRefreshText, FormatCount(board_.DeelRefresh, Define::MaxDeelRefresh)));
  ScheduleNextDeal();
  SaveMove("redeal");
  StartSequence(WaitAnimateAndDoNext([this] { return NewDeel(false); }));
}

void PyramidManager::End() {
  if (IsMoving()) return;
  StartSequence(EndCroutine());
}

Sequence PyramidManager::EndCroutine() {
  eng::CountGuard moving(MovingCount());
  co_await WaitAnimateAndDoNext([this] { return GameOver(); });
  co_await eng::Seconds(Timing::kEndHold);
}
