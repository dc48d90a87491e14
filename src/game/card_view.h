// The card objects of the board: making the 52 and the dummy card, their parts and sizes, face or back,
// drawing orders and bodies. Stateless helpers over scene objects; the game manager forwards to them.
#pragma once
#include <string>

#include "common/ordered_map.h"
#include "engine/engine.h"
#include "game/card.h"
#include "savefmt/resting_record.h"

class CardView {
 public:
  // Drawing orders: pyramid cards by place (a lower row above), stock cards by depth (the top highest),
  // a card dropped on a pile just above that pile's top, a removed card above everything while it falls.
  // The orders a card rests at, as the saved record keeps them.
  static int LayoutOrder(int yIndex, int xIndex) { return RestingOrder::Layout(yIndex, xIndex); }
  static int DeckOrder(int deckIndex) { return RestingOrder::Deck(deckIndex); }
  static int OrderOf(const Card* c);
  static int OrderAbove(const Card* under) { return under ? OrderOf(under) + 1 : 0; }
  static constexpr int kFallingLift = 1000;
  static constexpr int kDummyOrder = 3999;

  // Builds the 52 card objects from `card` at `at`, named by their identifiers, in rank-then-suit order.
  static OrderedMap<std::string, Card*> MakeCards(const eng::Template& card, eng::Vec3 at, eng::Vec2 size);
  // The face-down card that stands for the stock while the cards are gathered; none when it exists.
  static eng::GameObject* MakeDummyCard(const eng::Template& dummy, eng::Vec3 at, eng::Vec2 size);
  // Card parts take their sizes from the card size; halos are larger than the card.
  static void ApplyCardSize(Card* c, eng::Vec2 size);
  static void SwitchCardBack(eng::GameObject* go, bool isBack);
  // The card's order, its faces' and its outline's just above; the shadow's below.
  static void SetPartsOrder(eng::GameObject* go, int sortIndex);
  // Back at rest: no gravity, spin or pending push, upright, taking touches again.
  static void ResetCardRigid(Card* c);
};
