// The winnable-only deals' search and its worker.
#include "game/winnable_dealer.h"

#include <limits>

#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "rules/solver.h"

WinnableDealer::~WinnableDealer() {
  cancel_ = true;
  if (next_.valid()) next_.wait();
}

uint64_t WinnableDealer::Search(uint64_t first, uint32_t rngSeed, const std::atomic<bool>* cancel) {
  std::mt19937 rng(rngSeed);
  uint64_t seed = first;
  // About one pyramid in a few is clearable; the bound only keeps a broken solver from spinning.
  for (int tries = 0; tries < 100000; ++tries) {
    BoardState b;
    rules::ResetDeal(b);
    rules::Deal(b, rules::DealOrderFromSeed(seed));
    rules::SolveLimits limits;
    limits.maxNodes = std::numeric_limits<uint64_t>::max();
    limits.cancel = cancel;
    const rules::SolveVerdict v = rules::Solve(b, limits).verdict;
    if (v == rules::SolveVerdict::Winnable) return seed;
    if (v == rules::SolveVerdict::Unknown) return first;  // cancelled
    seed = rules::NewDealSeed(rng);
  }
  return first;
}

void WinnableDealer::Prepare(std::mt19937& rng) {
  const uint64_t first = rules::NewDealSeed(rng);
  const uint32_t rngSeed = static_cast<uint32_t>(rng());
  next_ = std::async(std::launch::async, Search, first, rngSeed, &cancel_);
}

uint64_t WinnableDealer::Take(std::mt19937& rng) {
  if (!next_.valid()) Prepare(rng);
  const uint64_t seed = next_.get();
  Prepare(rng);
  return seed;
}
