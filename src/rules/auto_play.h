// Engine-free play of whole pyramids with the game's own rule changes: deal, then take the hinted pair or
// King, else draw or re-deck, until the pyramid is cleared or nothing is left. A hinted pair is taken as
// the game's auto-play taps it (its second card is the one tapped last). For benchmarks, tools and tests.
#pragma once
#include <functional>
#include <random>

#include "rules/board_state.h"
#include "rules/combo_chain.h"

struct AutoPlayResult {
  bool cleared = false;
  int removals = 0, draws = 0, redecks = 0;
};

// Deals a fresh pyramid and stock into `b` (tables replaced, counters of a new deal; the game's score and
// re-deals are left as they are).
void DealBoard(BoardState& b, std::mt19937& rng);
// Plays the dealt pyramid to its end, with no time between the moves and no combos.
AutoPlayResult PlayPyramid(BoardState& b);
// Plays it with move i (from 0, removals, draws and re-decks alike) made at scene time moveTime(i): the
// removals' chains go through `chain` as in the game, which scores the same given the same times. The
// chain still open after the last move is settled at its end.
AutoPlayResult PlayPyramid(BoardState& b, rules::ComboChain& chain,
                           const std::function<double(int)>& moveTime);
