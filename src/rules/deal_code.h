// Deal codes: every pyramid is dealt from a 64-bit seed, shown to the player as a short code such as
// "4XN3-TLFQ". The code's alphabet leaves out the characters that are easily mistaken for others (0, 1,
// I, O); its last character is a check character. Seeds below 2^35 (the ones the game draws) give the
// 8-character code, any other seed a 14-character one ("XXXX-XXXX-XXXX-XX").
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rules {

constexpr int kShortSeedBits = 35;

std::string EncodeDealCode(uint64_t seed);
// The seed of a code; nothing for a code with a wrong character, length or check character. Case, dashes
// and spaces do not matter.
std::optional<uint64_t> DecodeDealCode(std::string_view code);

// The deal of a seed, as rules::Deal lays it out: (sort key, identifier) for all 52 cards, sort keys
// ascending. The same on every platform and build (its own generator and shuffle).
std::vector<std::pair<int, std::string>> DealOrderFromSeed(uint64_t seed);

// A fresh seed with a short code.
uint64_t NewDealSeed(std::mt19937& rng);

}  // namespace rules
