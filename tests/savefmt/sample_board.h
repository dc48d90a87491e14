// A board played a few moves by the rules alone, its layout table and the game's totals: what a record
// is made from, for the tests of the saved record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/board_geometry.h"
#include "rules/board_rules.h"
#include "rules/board_state.h"
#include "rules/deal_code.h"
#include "rules/history.h"

namespace sample {

// The portrait table of a 1080x1920 view (the world is 10 units high).
inline LocationTable PortraitPlaces() {
  LocationTable t;
  BoardGeometry::Fill(t, -2.8125f, -5, 2.8125f, 5, false);
  return t;
}

// FNV-1a of a byte string: a short name for a record's bytes.
inline uint64_t Fnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The deal of seed 7 played on: every removal the hints offer, then draws and re-decks while the stock
// lasts, one move taken back every fifth move, and a combo chain's records. Removed cards, a waste pile
// and a history with states of both kinds.
inline BoardState PlayedBoard(int moves = 40) {
  SeedGUIDRandom(7);
  BoardState b;
  rules::ResetDeal(b);
  rules::Deal(b, rules::DealOrderFromSeed(7));
  for (int i = 0; i < moves; ++i) {
    if (i % 5 == 4) {
      rules::UndoLast(b);
      continue;
    }
    auto hint = b.SearchHintIds();
    if (!hint.empty()) {
      rules::Remove(b, hint[0], hint.size() > 1 ? hint[1] : std::string());
      b.Score += 5;
    } else if (!b.DeckOpenCardID.empty()) {
      rules::Draw(b);
      b.DrawCountDeal += 1;
    } else if (!rules::ReDeck(b)) {
      break;
    }
  }
  b.MaxComboCount = 3;
  b.ComboCountsDeal = {2, 3};
  if (!b.Historys.empty()) b.ExScoreHistorys[b.Historys.back().GUID + "_C"] = 150;
  b.UndoCountDeal = 2;
  return b;
}

}  // namespace sample
