// Both face styles and the three backs, looked at as pictures: every card inked in each quadrant,
// nothing outside the rounded card, the corner index the same in both styles, the pips counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"

namespace {

uint32_t At(const eng::Bitmap& b, int x, int y) { return b.pixels[static_cast<size_t>(y) * b.width + x]; }
uint32_t Alpha(uint32_t p) { return p >> 24; }
// Ink: an opaque pixel well away from the white card and its light grey border.
bool Ink(uint32_t p, uint32_t below = 128) {
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return Alpha(p) > 128 && std::min({r, g, b}) < below;
}
// Ink for telling shapes apart: lighter, so that a club's fine stem still joins its foot to its leaves,
// and still darker than the card's grey border.
bool ShapeInk(uint32_t p) { return Ink(p, 176); }

// How far the pixel's centre lies outside the rounded card rectangle (negative inside), in pixels.
double OutsideCard(int x, int y, int w, int h) {
  const double r = w * 0.07;
  const double px = x + 0.5, py = y + 0.5;
  const double cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
  const double dx = px - cx, dy = py - cy;
  if (dx == 0 && dy == 0) return -std::min({px, py, w - px, h - py});
  return std::hypot(dx, dy) - r;
}

class Styles : public ::testing::Test {
 protected:
  void TearDown() override {
    art::SetFaceStyle(0);
    art::SetCardBack(0);
    art::SetFourColourSuits(false);
  }
};

// The card's own checks, shared by faces and backs.
void ExpectInsideAndInked(const eng::Bitmap& b, const std::string& what) {
  const int w = b.width, h = b.height;
  int stray = 0, holes = 0;
  int quadrant[4] = {0, 0, 0, 0};
  const int band = std::max(2, w / 25);  // the border and its anti-aliasing
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = At(b, x, y);
      const double out = OutsideCard(x, y, w, h);
      if (out > 1.0 && Alpha(p) != 0) ++stray;
      if (out < -1.5 && Alpha(p) != 255) ++holes;
      if (out < -band && Ink(p)) ++quadrant[(x < w / 2 ? 0 : 1) + (y < h / 2 ? 0 : 2)];
    }
  EXPECT_EQ(stray, 0) << what << ": drawn outside the rounded card";
  EXPECT_EQ(holes, 0) << what << ": see-through inside the card";
  const int least = std::max(3, w * h / 2000);
  for (int q = 0; q < 4; ++q) EXPECT_GE(quadrant[q], least) << what << ": quadrant " << q << " is blank";
}

// Connected ink blobs (8-neighbours).
int Blobs(const eng::Bitmap& b) {
  const int w = b.width, h = b.height;
  std::vector<char> seen(b.pixels.size(), 0);
  int count = 0;
  std::vector<int> stack;
  for (int i = 0; i < w * h; ++i) {
    if (seen[i] || !ShapeInk(b.pixels[i])) continue;
    ++count;
    stack.assign(1, i);
    seen[i] = 1;
    while (!stack.empty()) {
      const int j = stack.back();
      stack.pop_back();
      const int x = j % w, y = j / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int k = ny * w + nx;
          if (!seen[k] && ShapeInk(b.pixels[k])) {
            seen[k] = 1;
            stack.push_back(k);
          }
        }
    }
  }
  return count;
}

struct Size {
  int w, h;
};
// The smallest cards of a phone's pyramid, the default headless board's, and a large window's.
constexpr Size kSizes[] = {{52, 74}, {146, 207}, {300, 424}};

TEST_F(Styles, EveryFaceOfEveryStyleIsInkedInsideTheCardAtEachSize) {
  for (int style = 0; style < art::kFaceStyleCount; ++style) {
    art::SetFaceStyle(style);
    for (Size s : kSizes)
      for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
          const eng::Bitmap b = art::CardFace(rank, suit, s.w, s.h);
          ASSERT_EQ(b.width, s.w);
          ExpectInsideAndInked(b, "style " + std::to_string(style) + " " + std::to_string(rank) + "/" +
                                      std::to_string(suit) + " at " + std::to_string(s.w));
        }
  }
}

TEST_F(Styles, TheCornerIndexIsTheSameInBothStylesAndTurnedInTheOtherCorner) {
  for (Size s : kSizes) {
    // The index's box: the rank over its pip in the top-left corner, clear of the middle of both styles.
    const int bw = static_cast<int>(s.w * 0.25), bh = static_cast<int>(s.h * 0.36);
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 1; rank <= 13; ++rank) {
        SCOPED_TRACE(std::to_string(rank) + "/" + std::to_string(suit) + " at " + std::to_string(s.w));
        art::SetFaceStyle(0);
        const eng::Bitmap large = art::CardFace(rank, suit, s.w, s.h);
        art::SetFaceStyle(1);
        const eng::Bitmap classic = art::CardFace(rank, suit, s.w, s.h);
        int differ = 0, ink = 0, turnedInk = 0;
        for (int y = 0; y < bh; ++y)
          for (int x = 0; x < bw; ++x) {
            differ += At(large, x, y) != At(classic, x, y);
            ink += Ink(At(classic, x, y));
            turnedInk += Ink(At(classic, s.w - 1 - x, s.h - 1 - y));
          }
        EXPECT_EQ(differ, 0) << "the classic middle reaches into the index";
        EXPECT_GE(ink, bw * bh / 12) << "the index is there";
        EXPECT_NEAR(turnedInk, ink, ink / 10 + 2) << "and turned in the bottom-right corner";
      }
  }
}

TEST_F(Styles, ClassicNumberCardsShowAsManySeparatePipsAsTheirRank) {
  art::SetFaceStyle(1);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 2; rank <= 10; ++rank) {
      // Each corner holds the rank glyph ("10" is two) and its pip.
      const int corners = 2 * ((rank == 10 ? 2 : 1) + 1);
      EXPECT_EQ(Blobs(art::CardFace(rank, suit, 300, 424)), rank + corners)
          << rank << "/" << suit << ": pips merged, missing or touching the index";
    }
}

// Court figures and the 2, 4 and 10 read the same either way up: the lower half is the upper turned.
TEST_F(Styles, ClassicCourtCardsAreTheirOwnUpperHalfTurned) {
  art::SetFaceStyle(1);
  auto close = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (std::abs(d) > 24) return false;
    }
    return true;
  };
  for (int suit = 0; suit < 4; ++suit)
    for (int rank : {2, 4, 10, 11, 12, 13}) {
      const eng::Bitmap b = art::CardFace(rank, suit, 146, 207);
      int same = 0;
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          same += close(At(b, x, y), At(b, b.width - 1 - x, b.height - 1 - y));
      EXPECT_GE(same, static_cast<int>(b.pixels.size() * 0.98)) << rank << "/" << suit;
    }
}

TEST_F(Styles, ClassicFacesAreAllDifferentAndFourColourReachesThem) {
  std::set<std::vector<uint32_t>> seen;
  for (int style = 0; style < art::kFaceStyleCount; ++style) {
    art::SetFaceStyle(style);
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 1; rank <= 13; ++rank) seen.insert(art::CardFace(rank, suit, 146, 207).pixels);
  }
  EXPECT_EQ(seen.size(), 2u * 52u) << "every card of both styles is its own picture";

  art::SetFaceStyle(1);
  for (int rank : {1, 7, 11, 12, 13})
    for (int suit : {0, 1, 2, 3}) {
      const auto two = art::CardFace(rank, suit, 146, 207).pixels;
      art::SetFourColourSuits(true);
      const auto four = art::CardFace(rank, suit, 146, 207).pixels;
      art::SetFourColourSuits(false);
      EXPECT_EQ(two != four, suit == 2 || suit == 3) << rank << "/" << suit;
    }
}

TEST_F(Styles, ThreeDifferentBacksEachInsideTheCard) {
  std::set<std::vector<uint32_t>> seen;
  for (int back = 0; back < art::kCardBackCount; ++back) {
    art::SetCardBack(back);
    for (Size s : kSizes) {
      const eng::Bitmap b = art::Draw("CardBack", s.w, s.h);
      ExpectInsideAndInked(b, "back " + std::to_string(back) + " at " + std::to_string(s.w));
      if (s.w == 146) seen.insert(b.pixels);
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  // Out of range: the first back and the first style.
  art::SetCardBack(0);
  const auto first = art::Draw("CardBack", 146, 207).pixels;
  art::SetCardBack(7);
  EXPECT_EQ(art::Draw("CardBack", 146, 207).pixels, first);
  art::SetFaceStyle(0);
  const auto large = art::CardFace(13, 1, 146, 207).pixels;
  art::SetFaceStyle(-2);
  EXPECT_EQ(art::CardFace(13, 1, 146, 207).pixels, large);
}

}  // namespace
