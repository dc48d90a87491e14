// The shuffle: a distinct key 0..9999 per card, drawn uniformly; sorted by key it is the dealt order.
// The random source is process-wide; play never seeds it (tests and demos may).
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

std::mt19937& ShuffleRandom();
// The push a removed card gets as it falls.
std::mt19937& MotionRandom();
// Seeds every random choice of the game: the shuffle, the falling cards and the identifiers.
void SeedShuffleRandom(uint32_t seed);

struct Shuffle {
  // (key, identifier) pairs sorted by key ascending.
  static std::vector<std::pair<int, std::string>> Keys(const std::vector<std::string>& ids,
                                                       std::mt19937& rng);
};
