// Board positions and what follows a resize; the card objects themselves are the card view's.
#include "game/card_view.h"
#include "game/pyramid_manager.h"
#include "rules/board_geometry.h"
#include "ui/menu_manager.h"

using eng::Vec3;

// ---- positions ----

void PyramidManager::SetCardLocationInfo() {
  if (!mainCamera) return;
  Vec3 bl = mainCamera->ViewportToWorldPoint({0, 0, 0});
  Vec3 tr = mainCamera->ViewportToWorldPoint({1, 1, 0});
  bool bottom =
      SettingsLoaded() && menuManager->OnMemorySettingState->LayoutType == Define::LayoutType::Bottom;
  bool mirrored = SettingsLoaded() && menuManager->OnMemorySettingState->RightLeftLayoutType == 1;
  BoardGeometry::Fill(CardLocationInfo, bl.x, bl.y, tr.x, tr.y, bottom, mirrored);
  CardSize = BoardGeometry::CardSize(CardLocationInfo);
}

void PyramidManager::ReSetCardLocationInfo() {
  CardLocationInfo = LocationTable{};
  SetCardLocationInfo();
  for (auto& [id, lc] : board_.LayoutCards) {
    if (lc.IsRemoved) continue;
    Card** c = Cards.Find(id);
    if (!c) continue;
    auto& t = (*c)->gameObject->transform;
    eng::Vec2 p = CardLocationInfo.at(LayoutKey(lc.YIndex, lc.XIndex));
    t.SetPosition({p.x, p.y, t.position().z});
  }
}

Vec3 PyramidManager::Location(const std::string& key, float z) const {
  const eng::Vec2* p = CardLocationInfo.Find(key);
  return p ? Vec3{p->x, p->y, z} : Vec3{0, 0, z};
}

// ---- cards ----

OrderedMap<std::string, Card*> PyramidManager::MakeCards() {
  return CardView::MakeCards(card, Location("DECK", 0), CardSize);
}

void PyramidManager::ResizeCards() {
  for (auto& [id, c] : Cards) CardView::ApplyCardSize(c, CardSize);
}

void PyramidManager::SetDummyCard() { CardView::MakeDummyCard(DummyCard, Location("DECK", -1), CardSize); }

void PyramidManager::SwitchCardBack(eng::GameObject* go, bool isBack) {
  CardView::SwitchCardBack(go, isBack);
}

void PyramidManager::SetCardSortingOrder(eng::GameObject* go, int sortIndex, bool isSetDeckCardShadow,
                                         bool isSetInit) {
  if (!go) return;
  CardView::SetPartsOrder(go, sortIndex);
  if (isSetDeckCardShadow) {
    StartSequence(SetDeckCardShadowEnable());
  } else if (auto* shadow = eng::FindChild(go, "CardShadow")) {
    shadow->SetActive(!isSetInit);
  }
}

void PyramidManager::ResetCardRigid(Card* c) { CardView::ResetCardRigid(c); }

// ---- resize ----

void PyramidManager::OnScreenResized() {
  if (!relayout_.IsDone()) return;  // one pending relayout covers every resize until it runs
  relayout_ = StartSequence(RelayoutWhenStill());
}

eng::Sequence PyramidManager::RelayoutWhenStill() {
  co_await eng::Until([] { return !IsMoving(); });
  Relayout();
}

void PyramidManager::Relayout() {
  ReSetCardLocationInfo();
  ResizeCards();
  auto place = [&](Card* c, const char* key) {
    auto& t = c->gameObject->transform;
    Vec3 p = t.position();
    eng::Vec2 q = CardLocationInfo.at(key);
    t.SetPosition({q.x, p.y == -7 ? -7.0f : q.y, p.z});
  };
  for (auto& [id, c] : Cards) {
    if (board_.LayoutCards.Contains(id)) continue;
    const DeckCard* d = board_.DeckCards.Find(id);
    place(c, d && d->IsTrashed ? "ALTDECK" : "DECK");
  }
  if (underDeckMark) {
    underDeckMark->gameObject->transform.SetPosition(Location("DECK", 0));
    underDeckMark->sprite =
        eng::MakeSprite(underDeckMark->sprite ? underDeckMark->sprite->name : "DeckRefresh_w",
                        {CardSize.x * 0.55f, CardSize.x * 0.55f});
  }
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) {
    dummy->transform.SetPosition(Location("DECK", -1));
    if (auto* t = dummy->transform.Find("CardImage"))
      if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite)
        sr->sprite->size = CardSize;
  }
  // The board controls go to their new homes; a button swapped out stays out.
  if (PlaceControls) PlaceControls();
  if (DrawButton) DrawButtonPosition = DrawButton->transform.position();
  if (DealButton) DealButtonPosition = DealButton->transform.position();
  if (EndButton) EndButtonPosition = EndButton->transform.position();
  bool swapped = (DealButton && DealButton->activeSelf()) || (EndButton && EndButton->activeSelf());
  if (swapped && DrawButton) {
    auto* waku = DrawButton->transform.Find("ButtonWaku");
    DrawButton->transform.SetPosition(
        GetTateOutsidePosi(DrawButtonPosition, waku ? GetRectObjectHeight(waku->gameObject()) : 0));
  }
}
