// A chain of quick removals and its bonus, on explicit scene times (seconds). The game feeds it the
// moment of each removal and calls Settle as time goes on; engine-free auto-play feeds it the times of
// its moves, so both score the same chains. It alone adds to ComboCount, ComboCountsDeal and
// MaxComboCount, writes a chain's "<guid>_C" entry in ExScoreHistorys and adds the chain's bonus to
// Score; the other rules only clear them (a new game or deal, rules::UndoLast taking a move back).
//
// A removal starts a chain of one, which stays open for Timing::kComboWindow. A removal while the chain
// runs makes it n >= 2: its banner comes in (Timing::kMove) and rests (Timing::kComboHold), and unless
// another removal comes first the chain then settles for ComboBonus(n). A removal made while a hint is
// fresh (IsUseHintInCombo) does not extend a running chain. A chain whose last removal was undone ends
// without a bonus.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "rules/board_state.h"

namespace rules {

// The bonus of a settled chain of n removals.
int ComboBonus(int n);

// What a settled chain earned.
struct ComboAward {
  std::string guid;  // of the chain's last removal; the bonus is kept under "<guid>_C"
  int count = 0;     // the chain's length
  int bonus = 0;     // added to Score
};

// What one removal did to the chain.
struct ComboStep {
  std::optional<ComboAward> settled;  // an earlier chain that was due by the removal's time
  bool counted = false;               // the removal joined or started a chain (not with a fresh hint)
  int count = 0;                      // the chain's length after it (ComboCount)
  bool banner = false;                // a chain of two or more: its banner shows `count`
};

class ComboChain {
 public:
  // A removal at `now` whose history entry has `guid`. Settles a chain that was due by then first.
  ComboStep OnRemoval(BoardState& b, double now, const std::string& guid, bool hintInCombo = false);
  // Ends the chain when its time is up (at or before `now`); the award when it earned one.
  std::optional<ComboAward> Settle(BoardState& b, double now);
  // No chain pending (a new game).
  void Reset() { pending_.reset(); }
  bool Pending() const { return pending_.has_value(); }
  // When the pending chain ends, in seconds (no value when none is pending).
  std::optional<double> DueAt() const;

 private:
  struct Open {
    std::string guid;   // the chain's last removal
    int count = 0;      // its length then
    int64_t dueUs = 0;  // microseconds
  };
  std::optional<Open> pending_;
};

}  // namespace rules
