// Engine-free auto-play.
#include "rules/auto_play.h"

#include "rules/board_rules.h"
#include "rules/shuffle.h"

namespace {
const std::vector<std::string>& AllIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= 13; ++n)
      for (auto m :
           {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia})
        v.push_back(CardID(n, m));
    return v;
  }();
  return ids;
}
}  // namespace

void DealBoard(BoardState& b, std::mt19937& rng) {
  rules::ResetDeal(b);
  rules::Deal(b, Shuffle::Keys(AllIds(), rng));
}

AutoPlayResult PlayPyramid(BoardState& b) {
  AutoPlayResult r;
  for (int guard = 0; guard < 1000; ++guard) {
    if (!b.AnyPyramidCardLeft()) {
      r.cleared = true;
      return r;
    }
    auto hint = b.SearchHintIds();
    if (!hint.empty() && rules::Remove(b, hint[0], hint.size() > 1 ? hint[1] : std::string())) {
      ++r.removals;
      continue;
    }
    if (rules::Draw(b)) {
      ++r.draws;
      continue;
    }
    if (rules::ReDeck(b)) {
      ++r.redecks;
      continue;
    }
    return r;  // stuck: only a re-deal would help
  }
  return r;
}
