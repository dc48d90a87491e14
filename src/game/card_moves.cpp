// Card move sequences: dealing onto the pyramid and the stock, the removal fly-off, draw and re-deck.
#include <random>

#include "common/timing.h"
#include "game/card_view.h"
#include "game/pyramid_manager.h"
#include "motion/motion.h"
#include "motion/scene_manager.h"
#include "rules/shuffle.h"

using eng::Sequence;
using eng::Vec3;

namespace {
int RandomRange(int lo, int hiExclusive) {
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(MotionRandom());
}
}  // namespace

Sequence PyramidManager::MoveObject(eng::GameObject* go, Vec3 endPosition, float time, float waitTime,
                                    bool isUseCurve, bool isSetYRotation, float endYRotation,
                                    std::function<void()> act) {
  return motion::MoveObject(go, {endPosition, time, waitTime, isUseCurve, isSetYRotation, endYRotation,
                                 std::move(act), MovingCurve});
}

Sequence PyramidManager::RoutateObjectY(eng::GameObject* go, float endYRotation, float time, float waitTime,
                                        std::function<void()> act) {
  return motion::RoutateObjectY(go, endYRotation, time, waitTime, std::move(act));
}

eng::Vec2 PyramidManager::WorldToScreenPoint(Vec3 w) const {
  return mainCamera ? mainCamera->WorldToScreenPoint(w).xy() : eng::Vec2{};
}
Vec3 PyramidManager::GetYokoOutsidePosi(Vec3 p, float width) const {
  return motion::GetYokoOutsidePosi(mainCamera, p, width);
}
Vec3 PyramidManager::GetTateOutsidePosi(Vec3 p, float height) const {
  return motion::GetTateOutsidePosi(mainCamera, p, height);
}
float PyramidManager::GetRectObjectWidth(eng::GameObject* o) const { return motion::GetRectObjectWidth(o); }
float PyramidManager::GetRectObjectHeight(eng::GameObject* o) const { return motion::GetRectObjectHeight(o); }

Sequence PyramidManager::LayoutSetMove(Card* c, LayoutCard layoutCard, int index) {
  eng::CountGuard moving(MovingCount());
  Vec3 target = Location(LayoutKey(layoutCard.YIndex, layoutCard.XIndex), index * -0.01f);
  eng::GameObject* go = c->gameObject;
  StartSequence(MoveObject(go, target, Timing::kMove, (index + 1) * Timing::kDealStagger, true, true, 0,
                           [this, go] { SwitchCardBack(go, false); }));
  co_await eng::Seconds((index + 1) * Timing::kDealStagger + Timing::kDealSettle);
  SetCardSortingOrder(go, CardView::LayoutOrder(layoutCard.YIndex, layoutCard.XIndex), false, false);
}

Sequence PyramidManager::DeckSetMove(Card* c, DeckCard deckCard, int index) {
  eng::CountGuard moving(MovingCount());
  eng::GameObject* go = c->gameObject;
  go->transform.SetPosition(Location("DECK", deckCard.DeckIndex * 0.001f));
  co_await eng::Seconds(Timing::kStockDealt);
  SetCardSortingOrder(go, CardView::DeckOrder(deckCard.DeckIndex), true, false);
  if (index == 0)
    StartSequence(RoutateObjectY(go, 0, Timing::kMove, 0, [this, go] { SwitchCardBack(go, false); }));
}

Sequence PyramidManager::RemoveMove(Card* c) {
  MySceneManager::ObjectMove falling;
  eng::GameObject* go = c->gameObject;
  eng::Vec2 rest{go->transform.position().x, -7};
  SetCardSortingOrder(go, CardView::OrderOf(c) + CardView::kFallingLift, true, false);
  // A removed card takes no touches while it falls: they go to the card beneath.
  if (auto* box = c->collider()) box->enabled = false;
  if (auto* rb = c->rigid()) {
    rb->gravityScale = 5;
    rb->angularVelocity = 1200;
    rb->AddForce({static_cast<float>(RandomRange(-200, 200)), 400});
  }
  co_await eng::Seconds(Timing::kRemoveFall);
  falling.Release();
  bool removed = false;
  if (auto* d = board_.DeckCards.Find(c->ID)) removed = d->IsRemoved;
  if (auto* l = board_.LayoutCards.Find(c->ID)) removed = l->IsRemoved;
  if (removed && !c->IsRendered()) {
    ResetCardRigid(c);
    if (auto* rb = c->rigid()) rb->MovePosition(rest);
  }
}

Sequence PyramidManager::DrawMove(std::string cardID, std::string prevAltOpen) {
  eng::CountGuard moving(MovingCount());
  Card* c = Cards.at(cardID);
  eng::GameObject* go = c->gameObject;
  Vec3 target = Location("ALTDECK", -go->transform.position().z);
  StartSequence(
      MoveObject(go, target, Timing::kMove, 0, true, true, 0, [this, go] { SwitchCardBack(go, false); }));
  Card** under = prevAltOpen.empty() ? nullptr : Cards.Find(prevAltOpen);
  int order = CardView::OrderAbove(under ? *under : nullptr);
  SetCardSortingOrder(go, order, true, false);
  co_await eng::Seconds(Timing::kHold);
}

Sequence PyramidManager::ReDeckMove(std::string key, DeckCard deckCard, float waitTime) {
  eng::CountGuard moving(MovingCount());
  eng::GameObject* go = Cards.at(key)->gameObject;
  Vec3 target = Location("DECK", deckCard.DeckIndex * 0.001f);
  co_await MoveObject(go, target, Timing::kMove, waitTime, true, true, 180,
                      [this, go] { SwitchCardBack(go, true); });
  SetCardSortingOrder(go, CardView::DeckOrder(deckCard.DeckIndex), true, false);
  co_await eng::Seconds(waitTime + Timing::kHold);
}
