// Deal codes and the deal of a seed; see deal_code.h.
#include "rules/deal_code.h"

#include "rules/card_state.h"

namespace rules {

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kBase = 32;
constexpr int kShortDigits = 7;  // 35 bits
constexpr int kLongDigits = 13;  // 64 bits, the first digit below 16

int ValueOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  size_t i = kAlphabet.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// Luhn mod 32: catches every single wrong character and most swaps of neighbours.
int CheckDigit(const std::vector<int>& digits) {
  int sum = 0, factor = 2;
  for (size_t i = digits.size(); i-- > 0;) {
    int addend = factor * digits[i];
    factor = factor == 2 ? 1 : 2;
    sum += addend / kBase + addend % kBase;
  }
  return (kBase - sum % kBase) % kBase;
}

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Uniform in [0, n) without modulo bias.
uint64_t Below(uint64_t& state, uint64_t n) {
  uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  for (;;) {
    uint64_t x = SplitMix64(state);
    if (x < limit) return x % n;
  }
}

}  // namespace

std::string EncodeDealCode(uint64_t seed) {
  int n = seed >> kShortSeedBits ? kLongDigits : kShortDigits;
  std::vector<int> digits(n);
  for (int i = n - 1; i >= 0; --i, seed >>= 5) digits[i] = static_cast<int>(seed & 31);
  digits.push_back(CheckDigit(digits));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += '-';
    out += kAlphabet[digits[i]];
  }
  return out;
}

std::optional<uint64_t> DecodeDealCode(std::string_view code) {
  std::vector<int> digits;
  for (char c : code) {
    if (c == '-' || c == ' ') continue;
    int v = ValueOf(c);
    if (v < 0 || digits.size() > kLongDigits) return std::nullopt;
    digits.push_back(v);
  }
  if (digits.size() != kShortDigits + 1 && digits.size() != kLongDigits + 1) return std::nullopt;
  int check = digits.back();
  digits.pop_back();
  if (CheckDigit(digits) != check) return std::nullopt;
  if (digits.size() == kLongDigits && digits.front() > 15) return std::nullopt;  // past 64 bits
  uint64_t seed = 0;
  for (int d : digits) seed = (seed << 5) | static_cast<uint64_t>(d);
  return seed;
}

std::vector<std::pair<int, std::string>> DealOrderFromSeed(uint64_t seed) {
  std::vector<std::string> ids;
  for (int n = 1; n <= 13; ++n)
    for (auto m :
         {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia})
      ids.push_back(CardID(n, m));
  uint64_t state = seed;
  for (size_t i = ids.size() - 1; i > 0; --i) std::swap(ids[i], ids[Below(state, i + 1)]);
  std::vector<std::pair<int, std::string>> out;
  out.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) out.emplace_back(static_cast<int>(i) * 100, std::move(ids[i]));
  return out;
}

uint64_t NewDealSeed(std::mt19937& rng) {
  uint64_t hi = rng(), lo = rng();
  return ((hi << 32) | lo) & ((uint64_t{1} << kShortSeedBits) - 1);
}

}  // namespace rules
