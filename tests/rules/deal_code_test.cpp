// Deal codes: they round-trip, wrong ones are refused, and a code deals the same pyramid every time.
#include "rules/deal_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "rules/board_rules.h"

namespace {

TEST(DealCode, RoundTripsAtTheEdgesOfBothLengths) {
  const struct {
    uint64_t seed;
    size_t length;  // with the dashes
  } cases[] = {
      {0, 9},
      {1, 9},
      {(uint64_t{1} << 35) - 1, 9},
      {uint64_t{1} << 35, 17},
      {0x0123456789abcdefull, 17},
      {UINT64_MAX, 17},
  };
  for (auto& c : cases) {
    std::string code = rules::EncodeDealCode(c.seed);
    EXPECT_EQ(code.size(), c.length) << code;
    EXPECT_EQ(rules::DecodeDealCode(code), c.seed) << code;
  }
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i) {
    uint64_t seed = i % 2 ? rules::NewDealSeed(rng) : (uint64_t{rng()} << 32 | rng());
    EXPECT_EQ(rules::DecodeDealCode(rules::EncodeDealCode(seed)), seed);
  }
}

TEST(DealCode, ShortCodesLookAsShown) {
  std::string code = rules::EncodeDealCode(123456789);
  ASSERT_EQ(code.size(), 9u);
  EXPECT_EQ(code[4], '-');
  for (char c : code) EXPECT_EQ(std::string("01IO").find(c), std::string::npos) << code;
  // Typing is forgiving about case, dashes and spaces.
  std::string typed;
  for (char c : code)
    if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  typed.insert(3, " ");
  EXPECT_EQ(rules::DecodeDealCode(typed), 123456789u);
}

TEST(DealCode, WrongCodesAreRefused) {
  std::string good = rules::EncodeDealCode(987654321);
  const char* bad[] = {
      "",          "-",         "K7QF",      "K7QF-2M9",  "K7QF-2M9DX",       "K7QF-2M9D-2222-222",
      "K7QF-2M0D", "K7QF-2M1D", "K7QO-2M9D", "K7QF_2M9D", "ZZZZ-ZZZZ-ZZZZ-ZZ"};
  for (const char* c : bad) EXPECT_FALSE(rules::DecodeDealCode(c).has_value()) << c;
  // Every single wrong character is caught by the check character.
  const std::string alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  for (size_t i = 0; i < good.size(); ++i) {
    if (good[i] == '-') continue;
    for (char c : alphabet) {
      if (c == good[i]) continue;
      std::string typo = good;
      typo[i] = c;
      EXPECT_FALSE(rules::DecodeDealCode(typo).has_value()) << typo;
    }
  }
}

BoardState DealtFrom(const std::string& code) {
  BoardState b;
  rules::ResetDeal(b);
  rules::Deal(b, rules::DealOrderFromSeed(*rules::DecodeDealCode(code)));
  return b;
}

std::string Layout(const BoardState& b) {
  std::string s;
  for (auto& [id, lc] : b.LayoutCards)
    s += id + "@" + std::to_string(lc.YIndex) + std::to_string(lc.XIndex) + " ";
  for (auto& [id, dc] : b.DeckCards) s += id + "#" + std::to_string(dc.DeckIndex) + " ";
  return s;
}

TEST(DealCode, SameCodeDealsTheSamePyramid) {
  std::string code = rules::EncodeDealCode(4242);
  EXPECT_EQ(Layout(DealtFrom(code)), Layout(DealtFrom(code)));
  EXPECT_NE(Layout(DealtFrom(code)), Layout(DealtFrom(rules::EncodeDealCode(4243))));
  // A code keeps its pyramid across builds: the generator is the game's own, pinned here.
  auto order = rules::DealOrderFromSeed(4242);
  std::string first;
  for (int i = 0; i < 3; ++i) first += order[i].second + " ";
  EXPECT_EQ(first, "d_7 c_11 d_4 ");
}

TEST(DealCode, EachSeedDealsAllFiftyTwoCardsInKeyOrder) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{7}, UINT64_MAX}) {
    auto order = rules::DealOrderFromSeed(seed);
    ASSERT_EQ(order.size(), 52u);
    std::set<std::string> ids;
    for (auto& [key, id] : order) ids.insert(id);
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_TRUE(
        std::is_sorted(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; }));
    EXPECT_TRUE(std::adjacent_find(order.begin(), order.end(),
                                   [](auto& a, auto& b) { return a.first == b.first; }) == order.end());
  }
}

}  // namespace
