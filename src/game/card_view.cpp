// The card objects: parts, faces, drawing orders and bodies.
#include "game/card_view.h"

#include "art/art.h"
#include "game/pyramid_manager.h"

using eng::Vec3;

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

// ---- CardView ----

int CardView::OrderOf(const Card* c) {
  auto* sr = c ? c->gameObject->GetComponent<eng::SpriteRenderer>() : nullptr;
  return sr ? sr->sortingOrder : 0;
}

void CardView::ApplyCardSize(Card* c, eng::Vec2 size) {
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

OrderedMap<std::string, Card*> CardView::MakeCards(const eng::Template& card, Vec3 at, eng::Vec2 size) {
  OrderedMap<std::string, Card*> table;
  for (int rank = 1; rank <= 13; ++rank) {
    for (auto mark :
         {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia}) {
      eng::GameObject* go = eng::CurrentScene().Instantiate(card, at, eng::Quat::Identity());
      if (!go) continue;
      Card* c = go->GetComponent<Card>();
      if (!c) c = go->AddComponent<Card>();
      c->Init(rank, mark);
      ApplyCardSize(c, size);
      go->name = c->ID;
      table[c->ID] = c;
    }
  }
  return table;
}

eng::GameObject* CardView::MakeDummyCard(const eng::Template& dummy, Vec3 at, eng::Vec2 size) {
  if (eng::CurrentScene().Find("DummyCard")) return nullptr;
  eng::GameObject* go = eng::CurrentScene().Instantiate(dummy, at, eng::Quat::Identity());
  if (!go) return nullptr;
  go->name = "DummyCard";
  if (auto* t = go->transform.Find("CardImage"))
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) {
      sr->sortingOrder = kDummyOrder;
      if (sr->sprite) sr->sprite->size = size;
    }
  return go;
}

void CardView::SwitchCardBack(eng::GameObject* go, bool isBack) {
  if (!go) return;
  if (auto* t = go->transform.Find("CardImage")) t->gameObject()->SetActive(!isBack);
  if (auto* t = go->transform.Find("CardBackImage")) t->gameObject()->SetActive(isBack);
}

void CardView::SetPartsOrder(eng::GameObject* go, int sortIndex) {
  if (!go) return;
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex;
  for (const char* part : {"CardImage", "CardBackImage"})
    if (auto* t = go->transform.Find(part))
      if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex;
  // The hint outline sits just above its own card.
  if (auto* t = go->transform.Find("CardLine"))
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex + 1;
  if (auto* t = go->transform.Find("CardShadow"))
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = sortIndex - 2;
}

void CardView::ResetCardRigid(Card* c) {
  if (auto* box = c->collider()) box->enabled = true;
  if (auto* rb = c->rigid()) {
    rb->gravityScale = 0;
    rb->angularVelocity = 0;
    rb->rotation = 0;
    rb->velocity = {};
    rb->pendingForce = {};
  }
  c->gameObject->transform.SetRotation(eng::Quat::Identity());
}
