// The combo chain; see combo_chain.h.
#include "rules/combo_chain.h"

#include <algorithm>
#include <cmath>

#include "common/saturate.h"
#include "common/timing.h"

namespace rules {

namespace {
// Times are compared to the microsecond: a removal exactly at the end of a window is judged the same
// whatever the float rounding of the durations (kMove is a float).
int64_t Micros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

int ComboBonus(int n) {
  static constexpr int kBonus[16] = {0,    0,    10,   30,   100,  350,   1000,  2100,
                                     3300, 4600, 6000, 7500, 9100, 10800, 12600, 14500};
  return n >= 1 && n <= 15 ? kBonus[n] : 16500;
}

ComboStep ComboChain::OnRemoval(BoardState& b, double now, const std::string& guid, bool hintInCombo) {
  ComboStep step;
  step.settled = Settle(b, now);
  if (b.ComboCount > 0 && hintInCombo) {
    step.count = b.ComboCount;
    return step;
  }
  SatAddTo(b.ComboCount, 1);
  step.counted = true;
  step.count = b.ComboCount;
  step.banner = step.count >= 2;
  double open = step.banner ? static_cast<double>(Timing::kMove) + Timing::kComboHold : Timing::kComboWindow;
  pending_ = Open{guid, step.count, Micros(now) + Micros(open)};
  return step;
}

std::optional<ComboAward> ComboChain::Settle(BoardState& b, double now) {
  if (!pending_ || Micros(now) < pending_->dueUs) return std::nullopt;
  Open p = std::move(*pending_);
  pending_.reset();
  bool undone =
      std::none_of(b.Historys.begin(), b.Historys.end(), [&](const History& h) { return h.GUID == p.guid; });
  b.ComboCount = 0;
  if (undone || p.count < 2) return std::nullopt;
  ComboAward a{p.guid, p.count, ComboBonus(p.count)};
  b.ComboCountsDeal.push_back(p.count);
  b.MaxComboCount = std::max(b.MaxComboCount, p.count);
  SatAddTo(b.Score, a.bonus);
  b.ExScoreHistorys[p.guid + "_C"] = a.bonus;
  return a;
}

std::optional<double> ComboChain::DueAt() const {
  if (!pending_) return std::nullopt;
  return static_cast<double>(pending_->dueUs) / 1e6;
}

}  // namespace rules
