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

namespace {
// One pyramid; `removed` hears of each removal with its move's index and history entry.
template <class OnRemoval>
AutoPlayResult Play(BoardState& b, OnRemoval removed) {
  AutoPlayResult r;
  for (int move = 0; move < 1000; ++move) {
    if (!b.AnyPyramidCardLeft()) {
      r.cleared = true;
      return r;
    }
    auto hint = b.SearchHintIds();
    if (!hint.empty()) {
      auto done = hint.size() > 1 ? rules::Remove(b, hint[1], hint[0]) : rules::Remove(b, hint[0]);
      if (done) {
        ++r.removals;
        removed(move, done->guid);
        continue;
      }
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
}  // namespace

AutoPlayResult PlayPyramid(BoardState& b) {
  return Play(b, [](int, const std::string&) {});
}

AutoPlayResult PlayPyramid(BoardState& b, rules::ComboChain& chain,
                           const std::function<double(int)>& moveTime) {
  AutoPlayResult r =
      Play(b, [&](int move, const std::string& guid) { chain.OnRemoval(b, moveTime(move), guid); });
  if (auto due = chain.DueAt()) chain.Settle(b, *due);
  return r;
}
