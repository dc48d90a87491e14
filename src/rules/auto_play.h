// Engine-free play of whole pyramids with the game's own rule changes: deal, then take the hinted pair or
// King, else draw or re-deck, until the pyramid is cleared or nothing is left. For benchmarks and tools.
#pragma once
#include <random>

#include "rules/board_state.h"

struct AutoPlayResult {
  bool cleared = false;
  int removals = 0, draws = 0, redecks = 0;
};

// Deals a fresh pyramid and stock into `b` (tables replaced, counters of a new deal; the game's score and
// re-deals are left as they are).
void DealBoard(BoardState& b, std::mt19937& rng);
// Plays the dealt pyramid to its end.
AutoPlayResult PlayPyramid(BoardState& b);
