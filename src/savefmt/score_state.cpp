// The statistics arithmetic: totals with additions that stop at the int range, the continuation of
// the game added last, and the three top lists.
#include <algorithm>
#include <array>

#include "common/saturate.h"
#include "savefmt/save_records.h"

namespace {

using Field = int GameScore::*;
constexpr std::array<Field, 8> kCounts = {&GameScore::Continues, &GameScore::Score,    &GameScore::MaxCombos,
                                          &GameScore::Pyramids,  &GameScore::Undos,    &GameScore::Hints,
                                          &GameScore::Combos,    &GameScore::DrawCount};

void AddToTop(std::vector<GameScore>& list, const GameScore& g, Field key) {
  list.push_back(g);
  // Stable: an entry equal to older ones goes after them.
  std::stable_sort(list.begin(), list.end(),
                   [key](const GameScore& a, const GameScore& b) { return a.*key > b.*key; });
  if (list.size() > ScoreState::MaxTops) list.resize(ScoreState::MaxTops);
}

int First(const std::vector<GameScore>& list, Field key) { return list.empty() ? 0 : list.front().*key; }

}  // namespace

void ScoreState::AddGameScore(GameScore newOne) {
  if (!Total) Total = GameScore("total");
  if (!Last) Last = GameScore("last");
  if (!LastAdded) LastAdded = GameScore("lastadded");
  const bool same = Last->GUID == newOne.GUID;
  Total->GUID = newOne.GUID;
  for (Field f : kCounts) {
    (*LastAdded).*f = SatAdd(newOne.*f, same ? -static_cast<long long>((*Last).*f) : 0);
    SatAddTo((*Total).*f, (*LastAdded).*f);
  }
  GameCount = SatAdd(GameCount, same ? 0 : 1);
  if (same) {
    auto drop = [&](std::vector<GameScore>& list) {
      std::erase_if(list, [&](const GameScore& g) { return g.GUID == newOne.GUID; });
    };
    drop(ScoreTops);
    drop(MaxCombosTops);
    drop(PyramidsTops);
  }
  AddToTop(ScoreTops, newOne, &GameScore::Score);
  AddToTop(MaxCombosTops, newOne, &GameScore::MaxCombos);
  AddToTop(PyramidsTops, newOne, &GameScore::Pyramids);
  Last = std::move(newOne);
}

int ScoreState::BestScore() const { return First(ScoreTops, &GameScore::Score); }
int ScoreState::BestMaxCombos() const { return First(MaxCombosTops, &GameScore::MaxCombos); }
int ScoreState::BestPyramids() const { return First(PyramidsTops, &GameScore::Pyramids); }
