// History entries and their identities.
#include "rules/history.h"

#include <random>

History::History(Define::Action action, int score, std::optional<std::string> id1,
                 std::shared_ptr<CardState> state1, std::optional<std::string> id2,
                 std::shared_ptr<CardState> state2)
    : Action(action),
      BackupID1(std::move(id1)),
      BackupState1(std::move(state1)),
      BackupID2(std::move(id2)),
      BackupState2(std::move(state2)),
      GUID(NewGUID()),
      Score(score) {}

namespace {
std::mt19937_64& GUIDRandom() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
}  // namespace

void SeedGUIDRandom(uint64_t seed) { GUIDRandom().seed(seed); }

void MixIntoGUIDRandom(uint64_t runSalt) {
  std::mt19937_64& gen = GUIDRandom();
  // A split-mix step spreads the salt over the whole word before it meets the stream's own next value.
  uint64_t z = runSalt + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  gen.seed(gen() ^ z ^ (z >> 31));
}

std::string NewGUID() {
  std::mt19937_64& gen = GUIDRandom();
  static const char kHex[] = "0123456789abcdef";
  std::string s(32, '0');
  uint64_t a = gen(), b = gen();
  for (int i = 0; i < 16; ++i) {
    s[i] = kHex[(a >> (i * 4)) & 0xF];
    s[16 + i] = kHex[(b >> (i * 4)) & 0xF];
  }
  return s;
}
