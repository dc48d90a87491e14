// The controls beside the stock: Draw, and Deal or End sliding in over it when drawing is over; the
// mark under the stock. Stateless helpers; the game manager keeps the buttons and their home positions.
#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "rules/board_state.h"

struct StockButtons {
  // The sprite of the mark under the stock: re-deck, re-deal, or neither left.
  static std::string UnderDeckMarkName(const BoardState& b);
  // True when `other` (Deal or End) has to move to be shown (`show`) or hidden.
  static bool NeedsSwap(const eng::GameObject* other, bool show) {
    return other && show != other->activeSelf();
  }
  // Shows `other`: it slides in from the left to its home while Draw drops out below; or hides it the
  // other way round. Holds one count of `moving` while the slides run.
  static eng::Sequence Swap(eng::GameObject* draw, eng::Vec3 drawHome, eng::GameObject* other,
                            eng::Vec3 otherHome, bool show, const eng::Camera* cam,
                            std::function<float(float)> curve, std::atomic<int>& moving);
};
