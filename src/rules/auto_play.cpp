// Engine-free auto-play.
#include "rules/auto_play.h"

#include "rules/shuffle.h"

namespace {
const std::vector<std::string>& AllIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= 13; ++n)
      for (auto m : {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia})
        v.push_back(CardID(n, m));
    return v;
  }();
  return ids;
}
}  // namespace

void DealBoard(BoardState& b, std::mt19937& rng) {
  auto s = Shuffle::Keys(AllIds(), rng);
  b.LayoutCards = LayoutCardTable{};
  b.DeckCards = DeckCardTable{};
  size_t pos = 0;
  for (int y = 1; y <= Define::LayoutLevel; ++y)
    for (int x = 1; x <= y; ++x, ++pos) b.LayoutCards[s[pos].second] = LayoutCard(s[pos].first, x, y, Define::DisplaySurface::Front);
  for (int j = 1; pos < s.size(); ++j, ++pos) b.DeckCards[s[pos].second] = DeckCard(s[pos].first, j, Define::DisplaySurface::Front);
  b.DeckOpenCardID = b.DeckCards.front().first;
  b.AltDeckOpenCardID.clear();
  b.Draws = Define::MaxDraws;
}

AutoPlayResult PlayPyramid(BoardState& b) {
  AutoPlayResult r;
  for (int guard = 0; guard < 1000; ++guard) {
    if (!b.AnyPyramidCardLeft()) {
      r.cleared = true;
      return r;
    }
    auto hint = b.SearchHintIds();
    if (!hint.empty()) {
      bool fromDeck = false, fromAlt = false;
      for (auto& id : hint) {
        if (DeckCard* d = b.DeckCards.Find(id)) {
          (d->IsTrashed ? fromAlt : fromDeck) = true;
          d->IsRemoved = true;
        } else if (LayoutCard* l = b.LayoutCards.Find(id)) {
          l->IsRemoved = true;
        }
      }
      if (fromDeck) b.DeckOpenCardID = b.NextDeckOpenCard();
      if (fromAlt) b.AltDeckOpenCardID = b.WasteCardBeneath();
      ++r.removals;
      continue;
    }
    if (!b.DeckOpenCardID.empty()) {
      std::string id = b.DeckOpenCardID;
      b.DeckOpenCardID = b.NextDeckOpenCard();
      b.PutAltDeckCard(id);
      ++r.draws;
      continue;
    }
    if (b.Draws > 0 && !b.AltDeckOpenCardID.empty()) {
      std::string first;
      for (auto& [id, d] : b.DeckCards)
        if (d.IsTrashed && !d.IsRemoved) {
          d.IsTrashed = false;
          d.Area = Define::CardArea::Deck;
          if (first.empty()) first = id;
        }
      b.DeckOpenCardID = first;
      b.AltDeckOpenCardID.clear();
      b.Draws -= 1;
      ++r.redecks;
      continue;
    }
    return r;  // stuck: only a re-deal would help
  }
  return r;
}
