#include "art/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }
uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t Blue(uint32_t p) { return p & 0xFF; }
uint32_t At(const eng::Bitmap& b, int x, int y) { return b.pixels[static_cast<size_t>(y) * b.width + x]; }

bool AllTransparent(const eng::Bitmap& b) {
  for (uint32_t p : b.pixels)
    if (Alpha(p) != 0) return false;
  return true;
}

bool IsRed(uint32_t p) { return Alpha(p) > 200 && Red(p) > 150 && Green(p) < 90 && Blue(p) < 90; }
bool IsDark(uint32_t p) { return Alpha(p) > 200 && Red(p) < 60 && Green(p) < 60 && Blue(p) < 60; }

TEST(ArtTest, BitmapsHaveTheAskedSizeClampedTo4096) {
  struct Case {
    std::string name;  // empty: a card face
    int w, h, wantW, wantH;
  };
  const Case cases[] = {
      {"", 146, 211, 146, 211},           {"", 1, 1, 1, 1},
      {"", 5000, 20, 4096, 20},           {"CardBack", 73, 105, 73, 105},
      {"Menu_w", 48, 30, 48, 30},         {"BarWaku", 9000, 4, 4096, 4},
      {"CardShadow", 169, 245, 169, 245}, {"NoSuchPicture", 7, 3, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const eng::Bitmap b = c.name.empty() ? art::CardFace(12, 1, c.w, c.h) : art::Draw(c.name, c.w, c.h);
    EXPECT_EQ(b.width, c.wantW);
    EXPECT_EQ(b.height, c.wantH);
    EXPECT_EQ(b.pixels.size(), static_cast<size_t>(c.wantW) * c.wantH);
  }
}

TEST(ArtTest, NonPositiveSizesGiveEmptyBitmaps) {
  const std::pair<int, int> sizes[] = {{0, 0}, {0, 50}, {50, 0}, {-3, 40}, {40, -1}, {INT_MIN, INT_MIN}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::vector<eng::Bitmap> all = {art::CardFace(1, 0, w, h), art::Draw("NoSuchPicture", w, h)};
    for (const std::string& n : art::Names()) all.push_back(art::Draw(n, w, h));
    for (const eng::Bitmap& b : all) {
      EXPECT_EQ(b.width, 0);
      EXPECT_EQ(b.height, 0);
      EXPECT_TRUE(b.pixels.empty());
    }
  }
}

TEST(ArtTest, UnknownPicturesAndCardsAreTransparent) {
  for (const std::string name : {"", "cardback", "Menu", "CardBack ", "Coin_w"}) {
    SCOPED_TRACE("name '" + name + "'");
    EXPECT_TRUE(AllTransparent(art::Draw(name, 40, 60)));
  }
  const std::pair<int, int> badCards[] = {{0, 0}, {14, 1}, {-1, 2}, {5, 4}, {5, -1}, {INT_MAX, INT_MIN}};
  for (auto [rank, suit] : badCards) {
    SCOPED_TRACE("rank " + std::to_string(rank) + " suit " + std::to_string(suit));
    const eng::Bitmap b = art::CardFace(rank, suit, 40, 60);
    EXPECT_EQ(b.pixels.size(), 40u * 60u);
    EXPECT_TRUE(AllTransparent(b));
  }
}

TEST(ArtTest, EveryFaceIsDifferent) {
  std::set<std::vector<uint32_t>> seen;
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank) seen.insert(art::CardFace(rank, suit, 73, 105).pixels);
  EXPECT_EQ(seen.size(), 52u);
}

TEST(ArtTest, HeartsAndDiamondsAreRedSpadesAndClubsAreDark) {
  for (int suit = 0; suit < 4; ++suit) {
    const bool red = suit == 1 || suit == 3;
    for (int rank : {1, 7, 10, 11, 12, 13}) {
      SCOPED_TRACE("rank " + std::to_string(rank) + " suit " + std::to_string(suit));
      const eng::Bitmap b = art::CardFace(rank, suit, 146, 211);
      int reds = 0, darks = 0;
      for (uint32_t p : b.pixels) {
        reds += IsRed(p);
        darks += IsDark(p);
      }
      const int enough = static_cast<int>(b.pixels.size() / 50);
      if (red) {
        EXPECT_GT(reds, enough);
        EXPECT_EQ(darks, 0);
      } else {
        EXPECT_EQ(reds, 0);
        EXPECT_GT(darks, enough);
      }
    }
  }
}

TEST(ArtTest, CardsHaveRoundedTransparentCornersAndOpaqueBodies) {
  const std::pair<int, int> sizes[] = {{146, 211}, {73, 105}, {300, 433}};
  for (auto [w, h] : sizes) {
    std::vector<std::pair<std::string, eng::Bitmap>> cards = {{"CardBack", art::Draw("CardBack", w, h)}};
    for (int rank : {1, 5, 10, 11, 12, 13})
      cards.push_back({"rank " + std::to_string(rank), art::CardFace(rank, rank % 4, w, h)});
    for (const auto& [what, b] : cards) {
      SCOPED_TRACE(what + " at " + std::to_string(w) + "x" + std::to_string(h));
      for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(Alpha(At(b, x, y)), 0u);
      for (auto [x, y] : {std::pair{w / 2, h / 2}, {w / 2, 1}, {1, h / 2}, {w / 4, h / 4}})
        EXPECT_EQ(Alpha(At(b, x, y)), 255u);
    }
  }
}

TEST(ArtTest, EveryNameDrawsSomething) {
  std::set<std::string> unique(art::Names().begin(), art::Names().end());
  EXPECT_EQ(unique.size(), art::Names().size());
  for (const std::string& name : art::Names()) {
    for (auto [w, h] : {std::pair{146, 211}, {64, 64}, {12, 12}}) {
      SCOPED_TRACE(name + " at " + std::to_string(w) + "x" + std::to_string(h));
      const eng::Bitmap b = art::Draw(name, w, h);
      ASSERT_EQ(b.pixels.size(), static_cast<size_t>(w) * h);
      EXPECT_FALSE(AllTransparent(b));
    }
  }
}

// The halo pictures leave the card (the centre 1 / kHaloScale) clear and draw around its edge.
TEST(ArtTest, HalosSurroundTheCentredCardRectangle) {
  const int w = 190, h = 274;
  const double cw = w / art::kHaloScale, ch = h / art::kHaloScale;
  const int left = static_cast<int>(std::lround((w - cw) / 2)),
            top = static_cast<int>(std::lround((h - ch) / 2));
  for (const std::string name : {"CardSelectLine", "CardLine", "ButtonLine"}) {
    SCOPED_TRACE(name);
    const eng::Bitmap b = art::Draw(name, w, h);
    EXPECT_EQ(Alpha(At(b, w / 2, h / 2)), 0u);
    EXPECT_EQ(Alpha(At(b, w / 2, h / 4)), 0u);
    EXPECT_EQ(Alpha(At(b, 0, 0)), 0u);
    // Just outside the card's left and top edges, halfway along them.
    EXPECT_GT(Alpha(At(b, left - 2, h / 2)), 128u);
    EXPECT_GT(Alpha(At(b, w / 2, top - 2)), 128u);
  }
  const eng::Bitmap shadow = art::Draw("CardShadow", w, h);
  // The card covers the centre, which is left empty; the shadow shows around the card's edge.
  EXPECT_EQ(Alpha(At(shadow, w / 2, h / 2)), 0u);
  EXPECT_EQ(Alpha(At(shadow, 0, 0)), 0u);
  const uint32_t bottom = Alpha(At(shadow, w / 2, h - top));  // just below the card: the drop shows
  EXPECT_GT(bottom, 40u);
  EXPECT_LT(bottom, 0.4 * 255);
  // Soft: fading outwards from the card's edge.
  const uint32_t edge = Alpha(At(shadow, left - 1, h / 2)), outside = Alpha(At(shadow, left / 3, h / 2));
  EXPECT_GT(edge, outside);
  for (uint32_t p : shadow.pixels) {
    if (Alpha(p) == 0) continue;
    ASSERT_LT(Red(p) + Green(p) + Blue(p), 90u) << "shadow colour should stay dark in straight alpha";
  }
}

// White icons must come out white in straight alpha, whatever their coverage.
TEST(ArtTest, LineIconsAreStraightAlphaWhite) {
  struct Case {
    std::string name;
    uint32_t maxAlphaLo, maxAlphaHi;
  };
  const Case cases[] = {
      {"Menu_w", 250, 255},        {"Undo_w", 250, 255},        {"Hint_w", 250, 255},
      {"DeckRefresh_w", 165, 190}, {"DeelRefresh_w", 165, 190}, {"DeelRefresh_w_Donot", 165, 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Bitmap b = art::Draw(c.name, 96, 96);
    uint32_t maxAlpha = 0;
    for (uint32_t p : b.pixels) {
      if (Alpha(p) == 0) continue;
      maxAlpha = std::max(maxAlpha, Alpha(p));
      ASSERT_GE(std::min({Red(p), Green(p), Blue(p)}), 250u);
    }
    EXPECT_GE(maxAlpha, c.maxAlphaLo);
    EXPECT_LE(maxAlpha, c.maxAlphaHi);
  }
}

}  // namespace
