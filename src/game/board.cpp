// Board positions, the 52 card objects and the dummy card; card drawing order and faces.
#include "art/art.h"
#include "rules/board_geometry.h"
#include "game/pyramid_manager.h"
#include "ui/menu_manager.h"

using eng::Vec3;

namespace {
// Card parts take their sizes from the card size; halos are larger than the card.
void ApplyCardSize(Card* c, eng::Vec2 size) {
  auto set = [&](const char* part, float scale) {
    if (auto* sr = c->PartRenderer(part); sr && sr->sprite) sr->sprite->size = size * scale;
  };
  set("CardImage", 1);
  set("CardBackImage", 1);
  set("CardShadow", art::kHaloScale);
  set("CardSelectLine", art::kHaloScale);
  set("CardLine", art::kHaloScale);
  if (auto* box = c->collider()) box->size = size;
}
}  // namespace

// ---- Card ----

eng::GameObject* Card::Part(const char* name) const {
  auto* t = gameObject->transform.Find(name);
  return t ? t->gameObject() : nullptr;
}

eng::SpriteRenderer* Card::PartRenderer(const char* name) const {
  auto* go = Part(name);
  return go ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
}

bool Card::IsRendered() const {
  auto* r = gameObject->GetComponent<eng::Rendered>();
  return r && r->IsRendered;
}

bool Card::IsBack() const {
  auto* b = Part("CardBackImage");
  return b && b->activeSelf();
}

void Card::Init(int number, Define::CardMark mark) {
  if (auto* go = eng::CurrentScene().Find("PyramidManager")) pm = go->GetComponent<PyramidManager>();
  Number = number;
  Mark = mark;
  ID = CardID(number, mark);
  eng::Vec2 size = pm ? pm->CardSize : eng::Vec2{0.75f, 1.06f};
  if (auto* img = PartRenderer("CardImage")) {
    img->sprite = eng::MakeSprite(ID, size);
    img->sprite->occluder = true;
  }
  if (auto* back = PartRenderer("CardBackImage"); back && back->sprite) back->sprite->occluder = true;
  if (auto* box = collider()) box->size = size;
}

// ---- positions ----

void PyramidManager::SetCardLocationInfo() {
  if (!mainCamera) return;
  Vec3 bl = mainCamera->ViewportToWorldPoint({0, 0, 0});
  Vec3 tr = mainCamera->ViewportToWorldPoint({1, 1, 0});
  bool bottom = SettingsLoaded() && menuManager->OnMemorySettingState->LayoutType == Define::LayoutType::Bottom;
  BoardGeometry::Fill(CardLocationInfo, bl.x, bl.y, tr.x, tr.y, bottom);
  CardSize = BoardGeometry::CardSize(CardLocationInfo);
}

void PyramidManager::ReSetCardLocationInfo() {
  CardLocationInfo = LocationTable{};
  SetCardLocationInfo();
  for (auto& [id, lc] : LayoutCards) {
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
  OrderedMap<std::string, Card*> table;
  Vec3 deck = Location("DECK", 0);
  for (int rank = 1; rank <= 13; ++rank) {
    for (auto mark : {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia}) {
      eng::GameObject* go = CurrentSceneInstantiate(card, deck);
      if (!go) continue;
      Card* c = go->GetComponent<Card>();
      if (!c) c = go->AddComponent<Card>();
      c->Init(rank, mark);
      ApplyCardSize(c, CardSize);
      go->name = c->ID;
      table[c->ID] = c;
    }
  }
  return table;
}

eng::GameObject* PyramidManager::CurrentSceneInstantiate(const eng::Template& t, Vec3 pos) {
  return eng::CurrentScene().Instantiate(t, pos, eng::Quat::Identity());
}

void PyramidManager::ResizeCards() {
  for (auto& [id, c] : Cards) ApplyCardSize(c, CardSize);
}

void PyramidManager::SetDummyCard() {
  if (eng::CurrentScene().Find("DummyCard")) return;
  Vec3 deck = Location("DECK", -1);
  eng::GameObject* go = CurrentSceneInstantiate(DummyCard, deck);
  if (!go) return;
  go->name = "DummyCard";
  if (auto* t = go->transform.Find("CardImage"))
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) {
      sr->sortingOrder = 3999;
      if (sr->sprite) sr->sprite->size = CardSize;
    }
}

void PyramidManager::SwitchCardBack(eng::GameObject* go, bool isBack) {
  if (!go) return;
  if (auto* t = go->transform.Find("CardImage")) t->gameObject()->SetActive(!isBack);
  if (auto* t = go->transform.Find("CardBackImage")) t->gameObject()->SetActive(isBack);
}

void PyramidManager::SetCardSortingOrder(eng::GameObject* go, int sortIndex, bool isSetDeckCardShadow, bool isSetInit) {
  if (!go) return;
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex;
  for (const char* part : {"CardImage", "CardBackImage"})
    if (auto* t = go->transform.Find(part))
      if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex;
  // The hint outline sits just above its own card.
  if (auto* t = go->transform.Find("CardLine"))
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex + 1;
  eng::GameObject* shadow = nullptr;
  if (auto* t = go->transform.Find("CardShadow")) {
    shadow = t->gameObject();
    if (auto* sr = shadow->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex - 2;
  }
  if (isSetDeckCardShadow) {
    eng::StartSequence(SetDeckCardShadowEnable());
  } else if (shadow) {
    shadow->SetActive(!isSetInit);
  }
}

void PyramidManager::ResetCardRigid(Card* c) {
  if (auto* rb = c->rigid()) {
    rb->gravityScale = 0;
    rb->angularVelocity = 0;
    rb->rotation = 0;
    rb->velocity = {};
    rb->pendingForce = {};
  }
  c->gameObject->transform.SetRotation(eng::Quat::Identity());
}

// ---- resize ----

void PyramidManager::OnScreenResized() {
  if (!relayout_.IsDone()) return;  // one pending relayout covers every resize until it runs
  relayout_ = eng::StartSequence(RelayoutWhenStill());
}

eng::Sequence PyramidManager::RelayoutWhenStill() {
  co_await eng::Until([] { return MovingCount == 0; });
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
    if (LayoutCards.Contains(id)) continue;
    const DeckCard* d = DeckCards.Find(id);
    place(c, d && d->IsTrashed ? "ALTDECK" : "DECK");
  }
  if (underDeckMark) {
    underDeckMark->gameObject->transform.SetPosition(Location("DECK", 0));
    underDeckMark->sprite = eng::MakeSprite(underDeckMark->sprite ? underDeckMark->sprite->name : "DeckRefresh_w",
                                            {CardSize.x * 0.55f, CardSize.x * 0.55f});
  }
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) {
    dummy->transform.SetPosition(Location("DECK", -1));
    if (auto* t = dummy->transform.Find("CardImage"))
      if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite) sr->sprite->size = CardSize;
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
