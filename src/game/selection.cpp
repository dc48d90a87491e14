// Selection and removal: which card may be picked, the tap on a card, the removal of a pair or a King.
#include "game/pyramid_manager.h"
#include "services/social_wrap.h"

using eng::Sequence;

bool PyramidManager::IsCanSelect(Card* c) const { return c && BoardState::IsCanSelect(c->ID); }

bool PyramidManager::SelectCard(Card* c) {
  if (MovingCount > 0 || !IsCanSelect(c)) return false;
  CancelHint();
  if (c->Number == 13) {
    CancelSelected();
    Remove(c, nullptr);
    return true;
  }
  if (!SelectedCard || c->Number + SelectedCard->Number != 13) {
    if (SelectedCard && SelectedCard->ID == c->ID) {
      CancelSelected();
      PlaySoundEffect(Define::SoundEffect::Cancel);
      return true;
    }
    CancelSelected();
    SelectedCard = c;
    if (auto* line = c->Part("CardSelectLine")) line->SetActive(true);
    c->SwitchImageSort(true);
    PlaySoundEffect(Define::SoundEffect::Select);
    c->SelectAnimate(true);
    return true;
  }
  Card* other = SelectedCard;
  CancelSelected();
  Remove(c, other);
  return true;
}

void PyramidManager::CancelSelected() {
  if (!SelectedCard) return;
  Card* c = SelectedCard;
  if (Card** found = Cards.Find(c->gameObject->name)) c = *found;
  if (auto* line = c->Part("CardSelectLine")) line->SetActive(false);
  c->SwitchImageSort(false);
  c->SelectAnimate(false);
  SelectedCard = nullptr;
}

void PyramidManager::SetDragSelected(Card* c, bool isSelect) {
  if (!c) return;
  if (auto* line = c->Part("CardSelectLine")) line->SetActive(isSelect);
  c->SwitchImageSort2(isSelect);
  c->SelectAnimate(isSelect);
}

void PyramidManager::Remove(Card* c1, Card* c2) {
  DeckCard* d1 = DeckCards.Find(c1->ID);
  DeckCard* d2 = c2 ? DeckCards.Find(c2->ID) : nullptr;
  if (d1 && d2) SocialWrap::UnlockAchievement("achievement_hardships");
  LayoutCard* l1 = d1 ? nullptr : LayoutCards.Find(c1->ID);
  LayoutCard* l2 = (c2 && !d2) ? LayoutCards.Find(c2->ID) : nullptr;
  CardState* s1 = d1 ? static_cast<CardState*>(d1) : l1;
  CardState* s2 = c2 ? (d2 ? static_cast<CardState*>(d2) : l2) : nullptr;
  if (!s1 || (c2 && !s2)) return;  // a card outside the deal: nothing to remove

  int b = CalcRemoveScore(l1, l2);
  Score = Score + b + 5;
  eng::StartSequence(TextSetAnimate(scoreText, std::to_string(Score)));

  auto copy = [](CardState* s) -> std::shared_ptr<CardState> {
    if (auto* d = dynamic_cast<DeckCard*>(s)) return std::make_shared<DeckCard>(*d);
    if (auto* l = dynamic_cast<LayoutCard*>(s)) return std::make_shared<LayoutCard>(*l);
    return std::make_shared<CardState>(*s);
  };
  History h(Define::Action::Remove, b + 5, c1->ID, copy(s1), c2 ? std::optional<std::string>(c2->ID) : std::nullopt,
            s2 ? copy(s2) : nullptr);
  std::string guid = h.GUID;
  Historys.push_back(std::move(h));

  eng::StartSequence(RemoveMove(c1));
  if (c2) eng::StartSequence(RemoveMove(c2));
  s1->IsRemoved = true;
  if (s2) s2->IsRemoved = true;
  bool fromDeck = s1->Area == Define::CardArea::Deck || (s2 && s2->Area == Define::CardArea::Deck);
  bool fromAlt = s1->Area == Define::CardArea::AltDeck || (s2 && s2->Area == Define::CardArea::AltDeck);
  if (fromDeck) DrawDeckCard();
  if (fromAlt) ReverseAltDeckCard();
  if (DeckOpenCardID.empty() && AltDeckOpenCardID.empty()) SocialWrap::UnlockAchievement("achievement_clean_up");

  std::vector<eng::SequenceHandle> waits;
  waits.push_back(eng::StartSequence(SetCombo(1.1f * Location("LAYOUT_1_1", 0).y, guid)));
  bool rowCleared = false;
  for (LayoutCard* l : {l1, l2}) {
    if (!l || !IsRowCleared(l->YIndex)) continue;
    rowCleared = true;
    waits.push_back(eng::StartSequence(SetLineScore(Location(LayoutKey(l->YIndex, l->XIndex), 0).y, l->YIndex, b)));
  }
  if (rowCleared) SocialWrap::UnlockAchievement("achievement_first_step");

  if (AnyPyramidCardLeft()) {
    if (rowCleared) {
      PlaySoundEffect(Define::SoundEffect::LineClear);
    } else {
      int n = std::clamp(ComboCount, 1, 8);
      PlaySoundEffect(static_cast<Define::SoundEffect>(static_cast<int>(Define::SoundEffect::Remove_1) + n - 1));
    }
    UpdateUnderDeckMark();
    if (IsGameOver())
      eng::StartSequence(SwitchEndButtonMove(true));
    else
      SwitchDealButton();
    eng::StartSequence(WaitSequencesAndDoSave(std::move(waits)));
    return;
  }
  PlaySoundEffect(Define::SoundEffect::DeelClear);
  UpdateUnderDeckMark();
  SocialWrap::UnlockAchievement("achievement_first_pyramid");
  if (DeckOpenCardID.empty() && AltDeckOpenCardID.empty()) SocialWrap::UnlockAchievement("achievement_liberator");
  if (UndoCountDeal == 0) {
    eng::StartSequence(WaitAnimateAndDoNext([this] { return SetBonusScore(0, 1000, "Undo_w", 0); }));
    SocialWrap::UnlockAchievement("achievement_seize_the_day");
  }
  if (HintCountDeal == 0) {
    eng::StartSequence(WaitAnimateAndDoNext([this] { return SetBonusScore(0, 500, "Hint_w", 0); }));
    SocialWrap::UnlockAchievement("achievement_independence_day");
  }
  Pyramids = Pyramids + 1;
  eng::StartSequence(TextSetAnimate(pyramidsText, std::to_string(Pyramids)));
  IsWillShowInterstitial = false;
  eng::StartSequence(WaitAnimateAndDoNext([this] { return NewDeel(false); }));
}
