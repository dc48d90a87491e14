// Stock and waste: the mark under the stock, the shadow tidy-up and the Draw/Deal/End button swaps.
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "rules/board_rules.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

using eng::Sequence;

void PyramidManager::UpdateUnderDeckMark() {
  std::string name;
  bool anyOpen = !DeckOpenCardID.empty() || !AltDeckOpenCardID.empty();
  if (DeelRefresh == 0 && (Draws == 0 || !anyOpen))
    name = "DeelRefresh_w_Donot";
  else if (Draws != 0 && anyOpen)
    name = "DeckRefresh_w";
  else
    name = "DeelRefresh_w";
  if (!underDeckMark) return;
  if (!underDeckMark->sprite || underDeckMark->sprite->name != name) {
    eng::Vec2 size = underDeckMark->sprite ? underDeckMark->sprite->size : eng::Vec2{0.5f, 0.5f};
    underDeckMark->sprite = eng::MakeSprite(name, size);
  }
}

Sequence PyramidManager::SetDeckCardShadowEnable() {
  co_await eng::Seconds(Timing::kShadowTidy);
  for (bool trashed : {false, true}) {
    std::vector<Card*> group;
    for (auto& [id, dc] : DeckCards)
      if (!dc.IsRemoved && dc.IsTrashed == trashed)
        if (Card** c = Cards.Find(id)) group.push_back(*c);
    for (size_t i = 0; i < group.size(); ++i)
      if (auto* s = group[i]->Part("CardShadow")) s->SetActive(i == 0 || i + 1 == group.size());
  }
}

Sequence PyramidManager::SwitchDealButtonMove(bool isDsip) { co_await SwitchButtonMove(DealButton, DealButtonPosition, isDsip); }

Sequence PyramidManager::SwitchEndButtonMove(bool isDsip) { co_await SwitchButtonMove(EndButton, EndButtonPosition, isDsip); }

namespace {
void DestroyRipple(eng::GameObject* button) {
  if (auto* r = eng::FindChild(button, "ButtonWaku/Ripple")) eng::CurrentScene().Destroy(r);
}
}  // namespace

Sequence PyramidManager::SwitchButtonMove(eng::GameObject* other, eng::Vec3 otherHome, bool isDsip) {
  if (!other || !DrawButton) co_return;
  if (isDsip && !other->activeSelf()) {
    other->SetActive(true);
    float width = GetRectObjectWidth(eng::FindChild(other, "ButtonWaku"));
    eng::Vec3 from = GetYokoOutsidePosi(otherHome, width);
    other->transform.SetPosition(from);
    float height = GetRectObjectHeight(eng::FindChild(DrawButton, "ButtonWaku"));
    eng::Vec3 out = GetTateOutsidePosi(DrawButtonPosition, height);
    {
      eng::CountGuard moving(MovingCount);
      eng::StartSequence(MoveObject(DrawButton, out, Timing::kMove, 0, true, false, 0, nullptr));
      co_await MoveObject(other, otherHome, Timing::kMove, 0, true, false, 0, nullptr);
    }
    DestroyRipple(DrawButton);
  } else if (!isDsip && other->activeSelf()) {
    float height = GetRectObjectHeight(eng::FindChild(DrawButton, "ButtonWaku"));
    DrawButton->transform.SetPosition(GetTateOutsidePosi(DrawButtonPosition, height));
    float width = GetRectObjectWidth(eng::FindChild(other, "ButtonWaku"));
    eng::Vec3 out = GetYokoOutsidePosi(otherHome, width);
    {
      eng::CountGuard moving(MovingCount);
      eng::StartSequence(MoveObject(DrawButton, DrawButtonPosition, Timing::kMove, 0, true, false, 0, nullptr));
      co_await MoveObject(other, out, Timing::kMove, 0, true, false, 0, nullptr);
      if (auto* line = eng::FindChild(other, "ButtonLine")) line->SetActive(false);
      other->SetActive(false);
      other->transform.SetPosition(otherHome);
    }
    DestroyRipple(other);
  } else {
    co_return;
  }
  UIController::ActionDiv = Define::GUIAction::None;
}

// ---- draw, re-deck, re-deal, end ----

bool PyramidManager::IsGameOver() const { return IsGameOverState(); }

bool PyramidManager::SwitchDealButton() {
  bool show = ShouldShowDealButton();
  eng::StartSequence(SwitchDealButtonMove(show));
  return show;
}

void PyramidManager::ShowDeckOpenCard(const std::string& id) {
  if (id.empty()) return;
  eng::GameObject* go = Cards.at(id)->gameObject;
  eng::StartSequence(RoutateObjectY(go, 0, Timing::kMove, 0, [this, go] { SwitchCardBack(go, false); }));
}

void PyramidManager::DrawDeckCard() {
  DeckOpenCardID = NextDeckOpenCard();
  ShowDeckOpenCard(DeckOpenCardID);
}

void PyramidManager::ReverseAltDeckCard() { AltDeckOpenCardID = WasteCardBeneath(); }

void PyramidManager::DrawCard() {
  if (MovingCount > 0) return;
  CancelHint();
  if (SelectedCard && !LayoutCards.Contains(SelectedCard->ID)) CancelSelected();
  std::vector<eng::SequenceHandle> waits;
  int start = MovingCount;
  if (auto r = rules::Draw(*this)) {
    waits.push_back(eng::StartSequence(DrawMove(r->drawn, r->prevAltOpen)));
    ShowDeckOpenCard(r->newDeckOpen);
    UpdateUnderDeckMark();
    PlaySoundEffect(Define::SoundEffect::Draw);
    waits.push_back(eng::StartSequence(WaitMovingCount(start)));
    eng::StartSequence(WaitSequencesAndDoSave(std::move(waits)));
    if (IsGameOver())
      eng::StartSequence(SwitchEndButtonMove(true));
    else
      SwitchDealButton();
    return;
  }
  if (IsGameOver()) {
    eng::StartSequence(SwitchEndButtonMove(true));
    return;
  }
  if (!rules::CanReDeck(*this)) {
    PlaySoundEffect(Define::SoundEffect::Cancel);
    CantDrawCount += 1;
    if (CantDrawCount > 2) {
      Hint();
      CantDrawCount = 0;
    }
    Analytics::LogEvent("CantDraw");
    return;
  }
  auto r = rules::ReDeck(*this);
  if (!r) return;
  for (size_t i = 0; i < r->cards.size(); ++i)
    waits.push_back(eng::StartSequence(ReDeckMove(r->cards[i].first, r->cards[i].second, static_cast<float>(i) * Timing::kReDeckStagger)));
  eng::GameObject* top = Cards.at(r->newDeckOpen)->gameObject;
  waits.push_back(eng::StartSequence(RoutateObjectY(top, 0, Timing::kMove, Timing::kReDeckFlip, [this, top] { SwitchCardBack(top, false); })));
  eng::StartSequence(TextSetAnimate(drawsText, FormatCount(Draws, Define::MaxDraws)));
  PlaySoundEffect(Define::SoundEffect::ReDeck);
  waits.push_back(eng::StartSequence(WaitMovingCount(start)));
  eng::StartSequence(WaitSequencesAndDoSave(std::move(waits)));
}

void PyramidManager::DealCard() {
  if (MovingCount > 0 || !rules::ReDeal(*this)) return;
  IsWillShowInterstitial = false;
  eng::StartSequence(TextSetAnimate(deelRefreshText, FormatCount(DeelRefresh, Define::MaxDeelRefresh)));
  eng::StartSequence(WaitAnimateAndDoNext([this] { return NewDeel(false); }));
}

void PyramidManager::End() {
  if (MovingCount > 0) return;
  eng::StartSequence(EndCroutine());
}

Sequence PyramidManager::EndCroutine() {
  eng::CountGuard moving(MovingCount);
  co_await WaitAnimateAndDoNext([this] { return GameOver(); });
  co_await eng::Seconds(Timing::kEndHold);
}
