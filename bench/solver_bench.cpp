// The solver on 10,000 seeded deals from their start: median, mean and longest time per deal, and the
// share of deals it proves clearable (counters; times in milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "rules/auto_play.h"
#include "rules/solver.h"

namespace {

void BM_SolveSeededDeals(benchmark::State& state) {
  constexpr int kDeals = 10'000;
  std::vector<BoardState> boards(kDeals);
  for (int i = 0; i < kDeals; ++i) {
    std::mt19937 rng(static_cast<uint32_t>(i + 1));
    DealBoard(boards[i], rng);
  }
  std::vector<double> ms(kDeals);
  int winnable = 0, unknown = 0;
  uint64_t nodes = 0, maxNodes = 0;
  for (auto _ : state) {
    winnable = unknown = 0;
    nodes = maxNodes = 0;
    for (int i = 0; i < kDeals; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      auto r = rules::Solve(boards[i]);
      auto t1 = std::chrono::steady_clock::now();
      ms[i] = std::chrono::duration<double, std::milli>(t1 - t0).count();
      winnable += r.verdict == rules::SolveVerdict::Winnable;
      unknown += r.verdict == rules::SolveVerdict::Unknown;
      nodes += r.nodes;
      maxNodes = std::max(maxNodes, r.nodes);
      benchmark::DoNotOptimize(r);
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = (sorted[kDeals / 2 - 1] + sorted[kDeals / 2]) / 2;
  state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / kDeals;
  state.counters["max_ms"] = sorted.back();
  state.counters["clearable_pct"] = 100.0 * winnable / kDeals;
  state.counters["unknown"] = unknown;
  state.counters["mean_nodes"] = static_cast<double>(nodes) / kDeals;
  state.counters["max_nodes"] = static_cast<double>(maxNodes);
}
BENCHMARK(BM_SolveSeededDeals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
