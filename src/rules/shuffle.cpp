// Shuffle keys and the game's random source.
#include "rules/shuffle.h"

#include <algorithm>
#include <unordered_set>

#include "rules/history.h"

std::mt19937& ShuffleRandom() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

std::mt19937& MotionRandom() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

void SeedShuffleRandom(uint32_t seed) {
  ShuffleRandom().seed(seed);
  // Streams of their own, so a removal's push never changes the next deal.
  MotionRandom().seed(seed ^ 0x9e3779b9u);
  SeedGUIDRandom(seed ^ 0x85ebca6bu);
}

std::vector<std::pair<int, std::string>> Shuffle::Keys(const std::vector<std::string>& ids,
                                                       std::mt19937& rng) {
  std::uniform_int_distribution<int> dist(0, 9999);
  std::unordered_set<int> used;
  std::vector<std::pair<int, std::string>> out;
  out.reserve(ids.size());
  for (auto& id : ids) {
    int k;
    do {
      k = dist(rng);
    } while (!used.insert(k).second);
    out.emplace_back(k, id);
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}
