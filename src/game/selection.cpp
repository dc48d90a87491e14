// Selection and removal: which card may be picked, the tap on a card, the removal of a pair or a King.
#include <cstdint>

#include "common/saturate.h"
#include "game/pyramid_manager.h"
#include "rules/board_rules.h"
#include "services/service_ids.h"
#include "services/social_wrap.h"

using eng::Sequence;

bool PyramidManager::IsCanSelect(Card* c) const { return c && board_.IsCanSelect(c->ID); }

bool PyramidManager::SelectCard(Card* c) {
  if (IsMoving() || !IsCanSelect(c)) return false;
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
  auto r = rules::Remove(board_, c1->ID, c2 ? c2->ID : std::string());
  if (!r) return;  // not a removable King or pair: nothing changes
  // A clear's bonuses are in board_.Score already; the score text leaves them out until their banners show
  // them.
  UnshownBonus += r->noUndoBonus + r->noHintBonus;
  if (r->bothFromStock) SocialWrap::SetAchievementUnlock(ServiceIds::achievement_hardships);
  int b = r->rowBonus;
  StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
  std::string guid = r->guid;
  StartSequence(RemoveMove(c1));
  if (c2) StartSequence(RemoveMove(c2));
  ShowDeckOpenCard(r->newDeckOpen);
  if (board_.DeckOpenCardID.empty() && board_.AltDeckOpenCardID.empty())
    SocialWrap::SetAchievementUnlock(ServiceIds::achievement_clean_up);

  StartSequence(SetCombo(1.1f * Location("LAYOUT_1_1", 0).y, guid));
  bool rowCleared = !r->clearedRows.empty();
  for (const rules::ClearedRow& row : r->clearedRows)
    StartSequence(SetLineScore(Location(LayoutKey(row.YIndex, row.XIndex), 0).y, row.YIndex, b));
  if (rowCleared) SocialWrap::SetAchievementUnlock(ServiceIds::achievement_first_step);

  if (!r->pyramidCleared) {
    if (rowCleared) {
      PlaySoundEffect(Define::SoundEffect::LineClear);
    } else {
      int n = std::clamp(board_.ComboCount, 1, 8);
      PlaySoundEffect(
          static_cast<Define::SoundEffect>(static_cast<int>(Define::SoundEffect::Remove_1) + n - 1));
    }
    UpdateUnderDeckMark();
    if (IsGameOver())
      StartSequence(SwitchEndButtonMove(true));
    else
      SwitchDealButton();
    SaveMove("remove");
    return;
  }
  PlaySoundEffect(Define::SoundEffect::DeelClear);
  UpdateUnderDeckMark();
  SocialWrap::SetAchievementUnlock(ServiceIds::achievement_first_pyramid);
  if (board_.DeckOpenCardID.empty() && board_.AltDeckOpenCardID.empty())
    SocialWrap::SetAchievementUnlock(ServiceIds::achievement_liberator);
  if (int points = r->noUndoBonus) {
    StartSequence(WaitAnimateAndDoNext([this, points] { return SetBonusScore(0, points, "Undo_w", 0); }));
    SocialWrap::SetAchievementUnlock(ServiceIds::achievement_seize_the_day);
  }
  if (int points = r->noHintBonus) {
    StartSequence(WaitAnimateAndDoNext([this, points] { return SetBonusScore(0, points, "Hint_w", 0); }));
    SocialWrap::SetAchievementUnlock(ServiceIds::achievement_independence_day);
  }
  SatAddTo(Pyramids, 1);
  StartSequence(TextSetAnimate(pyramidsText, std::to_string(Pyramids)));
  IsWillShowInterstitial = false;
  // The next pyramid is decided now and is what the file holds from here on.
  ScheduleNextDeal();
  SaveMove("clear");
  StartSequence(WaitAnimateAndDoNext([this] { return NewDeel(false); }));
}
